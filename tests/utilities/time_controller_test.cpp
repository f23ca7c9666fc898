/*
 * Tests the routines that slow or stop game time for a number of frames or real seconds and then
 * set the time scale to 1. A recorder component hosts each routine and notes the game seconds of
 * every frame, while the test drives the world frame by frame with fixed real steps. The time
 * scale is global, so the tests read it directly to see when a freeze starts and ends, including
 * when its host is destroyed, deactivated or stopped.
 */
#include "utilities/time_controller.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/scene/time.h"
#include "platform/scene/world.h"

namespace {

using platform::Time;

// Records the game seconds of every frame and runs `onFrame` in its per-frame call.
class Recorder : public platform::Component {
 public:
  // Optional; runs after the frame's delta is recorded, so a freeze started here shows up in later
  // entries only.
  std::function<void(Recorder&)> onFrame;
  std::vector<float> gameDeltas;

 protected:
  void OnFrame() override {
    gameDeltas.push_back(Time::DeltaTime());
    if (onFrame) onFrame(*this);
  }
};

TEST(TimeControllerTest, FrameFreezeHoldsGameTimeForThatManyFramesThenRunsAtNormalSpeed) {
  struct Case {
    int frames;
    std::vector<float> expectedDeltas;  // game seconds of frames 0..6
  };
  // Real frames of 0.1 s at a time scale of 0.5; the freeze starts during
  // frame 2, whose game time is already counted.
  const std::vector<Case> cases = {
      {3, {0.05f, 0.05f, 0.05f, 0.0f, 0.0f, 0.0f, 0.1f}},
      {1, {0.05f, 0.05f, 0.05f, 0.0f, 0.1f, 0.1f, 0.1f}},
      {0, {0.05f, 0.05f, 0.05f, 0.1f, 0.1f, 0.1f, 0.1f}},
      {-2, {0.05f, 0.05f, 0.05f, 0.1f, 0.1f, 0.1f, 0.1f}},
  };
  // With 3 frames, frames 3 to 5 have no game time and frame 6 runs the full 0.1 s, so the scale
  // ends at 1 and not at the earlier 0.5. Counts of 0 or below hold no frame but still set the
  // scale to 1.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.frames);
    platform::World world;
    Recorder& recorder = world.CreateObject("Recorder").AddComponent<Recorder>();
    recorder.onFrame = [&c](Recorder& self) {
      if (Time::FrameCount() == 2) self.StartRoutine(TimeController::TimeFreezeProcess(0, c.frames));
    };
    Time::SetTimeScale(0.5f);
    for (std::size_t i = 0; i < c.expectedDeltas.size(); ++i) world.Frame(0.1f);
    ASSERT_EQ(recorder.gameDeltas.size(), c.expectedDeltas.size());
    for (std::size_t i = 0; i < c.expectedDeltas.size(); ++i) {
      EXPECT_FLOAT_EQ(recorder.gameDeltas[i], c.expectedDeltas[i]) << "frame " << i;
    }
    EXPECT_EQ(Time::TimeScale(), 1.0f);
  }
}

TEST(TimeControllerTest, SecondsFreezeLastsInRealTimeAndEndsAtNormalSpeed) {
  platform::World world;
  Recorder& recorder = world.CreateObject("Recorder").AddComponent<Recorder>();
  Time::SetTimeScale(0.5f);
  recorder.StartRoutine(TimeController::TimeFreezeProcess(0.2, 1.5));
  // The scale is already changed when StartRoutine returns, before any frame has run.
  EXPECT_FLOAT_EQ(Time::TimeScale(), 0.2f);
  // Eleven frames of 0.125 s, one short of the end. The step is an exact binary fraction, so the
  // real time adds up to 1.5 without rounding and the end falls on a known frame.
  world.RunFor(1.375f, 0.125f);
  EXPECT_FLOAT_EQ(Time::TimeScale(), 0.2f);
  // Game time advances by the slowed rate only: 11 * 0.125 * 0.2 = 0.275 s.
  EXPECT_FLOAT_EQ(Time::Now(), 11 * 0.125f * 0.2f);
  world.Frame(0.125f);  // real time reaches 1.5
  EXPECT_EQ(Time::TimeScale(), 1.0f);
  world.Frame(0.125f);
  EXPECT_FLOAT_EQ(recorder.gameDeltas.back(), 0.125f);
}

TEST(TimeControllerTest, FloatArgumentsPickTheSecondsFormAndIntegersTheFramesForm) {
  platform::World world;
  Recorder& recorder = world.CreateObject("Recorder").AddComponent<Recorder>();
  recorder.StartRoutine(TimeController::TimeFreezeProcess(0.0f, 2.0f));
  world.RunFor(1.0f, 0.25f);  // 4 frames: a 2-frame freeze would be over
  EXPECT_EQ(Time::TimeScale(), 0.0f);
  // Real time now reaches the 2 seconds asked for.
  world.RunFor(1.0f, 0.25f);
  EXPECT_EQ(Time::TimeScale(), 1.0f);

  recorder.StartRoutine(TimeController::TimeFreezeProcess(0.0f, 2));
  // The same four frames outlast a freeze of 2 frames.
  world.RunFor(1.0f, 0.25f);
  EXPECT_EQ(Time::TimeScale(), 1.0f);
}

// A cancelled freeze must not leave the game stopped: it puts the time scale
// back to 1 like one that runs out.
TEST(TimeControllerTest, CancelledFreezePutsNormalSpeedBack) {
  struct Case {
    const char* name;
    // Receives both the object and the component, because deactivation acts on the object and the
    // other cancellations on the component.
    std::function<void(platform::SceneObject&, Recorder&)> cancel;
  };
  const std::vector<Case> cases = {
      {"host component destroyed", [](platform::SceneObject&, Recorder& host) { platform::Destroy(host); }},
      {"host object deactivated", [](platform::SceneObject& object, Recorder&) { object.SetActive(false); }},
      {"stopped", [](platform::SceneObject&, Recorder& host) { host.StopAllRoutines(); }},
  };
  using Factory = std::function<platform::Routine()>;
  // One factory for the frames form and one for the seconds form. Each case calls them again to
  // get a new routine, and both freezes are long enough to be still running when cancelled.
  const Factory freezes[] = {[] { return TimeController::TimeFreezeProcess(0.0f, 100); },
                             [] { return TimeController::TimeFreezeProcess(0.0f, 100.0f); }};
  for (const Case& c : cases) {
    for (const Factory& freeze : freezes) {
      SCOPED_TRACE(c.name);
      platform::World world;
      platform::SceneObject& object = world.CreateObject("Host");
      Recorder& host = object.AddComponent<Recorder>();
      host.StartRoutine(freeze());
      world.RunFor(0.5f);
      ASSERT_EQ(Time::TimeScale(), 0.0f);
      c.cancel(object, host);
      // One frame runs between the cancellation and the check.
      world.Frame(1.0f / 60.0f);
      EXPECT_EQ(Time::TimeScale(), 1.0f);
      const float before = Time::Now();
      // The scale alone could be right while the clock stands still, so game time must also be
      // seen to advance.
      world.RunFor(0.5f);
      EXPECT_GT(Time::Now(), before);
    }
  }
}

}  // namespace
