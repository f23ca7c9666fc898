/*
 * Checks when a component's coroutine routines start, resume and end, by stepping a world frame by
 * frame and comparing what was logged with the expected order. Small coroutines do the reporting:
 * they log names, read the clocks or count their resumptions. A test starts one through a
 * component, which runs it at once up to its first wait, and then calls Frame or RunFor so that
 * the world resumes it. Expected values such as end@29 count frames from 0, so they rely on the
 * fixture giving every test a new world.
 */
#include "platform/scene/routine.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/log.h"
#include "platform/scene/time.h"
#include "platform/scene/world.h"
#include "support/recorder.h"

namespace platform {
namespace {

using test_support::CallLog;
using test_support::Calls;
using test_support::Recorder;

constexpr float FRAME_SECONDS = 1.0f / 60.0f;

class Host final : public Component {};

// What a test routine reports. Shared with the routine so that a routine
// the world frees after the test body has ended still writes somewhere valid.
struct Probe {
  int resumes = 0;
  bool freed = false;
};

// Marks the probe when the routine's frame is freed, to see that an ended
// routine is really gone and not merely never resumed.
class FreedFlag {
 public:
  explicit FreedFlag(std::shared_ptr<Probe> probe) : probe_(std::move(probe)) {}
  FreedFlag(const FreedFlag&) = delete;
  ~FreedFlag() { probe_->freed = true; }

 private:
  std::shared_ptr<Probe> probe_;
};

// The parameters are taken by value because a coroutine outlives the call that made it: its frame
// keeps the copies, where references to the caller's temporaries would dangle after the first
// wait.
Routine WaitThenLog(Wait wait, std::shared_ptr<CallLog> log, std::string name) {
  log->Add(name + ".start");
  co_await wait;
  log->Add(name + ".end");
}

// Notes the clocks when the wait is over.
Routine WaitThenTime(Wait wait, float* realAt, float* gameAt) {
  // The results go through plain pointers, so the caller's floats must still exist when the wait
  // ends; a value left at -1 shows that it has not ended.
  co_await wait;
  *realAt = Time::RealTime();
  *gameAt = Time::Now();
}

// Waits a frame at a time until stopped, counting its resumptions.
Routine Forever(std::shared_ptr<Probe> probe) {
  // As a local of the coroutine it lives in the routine's frame, so freeing a frame suspended in
  // the loop runs its destructor even though the loop has no exit.
  FreedFlag flag(probe);
  for (;;) {
    co_await NextFrame{};
    // Counting after the wait leaves out the first run inside StartRoutine: after two frames the
    // count is 2, not 3.
    ++probe->resumes;
  }
}

class RoutineTest : public ::testing::Test {
 protected:
  std::shared_ptr<CallLog> log = std::make_shared<CallLog>();
  World world;
  SceneObject& object = world.CreateObject("A");
  Host& host = object.AddComponent<Host>();
};

TEST_F(RoutineTest, RunsAtOnceUpToItsFirstWaitAndEndsWhenItReturns) {
  RoutineHandle h = host.StartRoutine(WaitThenLog(NextFrame{}, log, "R"));
  EXPECT_EQ(log->Entries(), (Calls{"R.start"}));
  EXPECT_TRUE(h.Running());
  world.Frame(FRAME_SECONDS);
  EXPECT_EQ(log->Entries(), (Calls{"R.start", "R.end"}));
  EXPECT_FALSE(h.Running());
}

TEST_F(RoutineTest, GameSecondsStretchUnderTheTimeScale) {
  world.SetTimeScale(0.5f);
  float realAt = -1, gameAt = -1;
  RoutineHandle h = host.StartRoutine(WaitThenTime(WaitSeconds{2}, &realAt, &gameAt));
  // At half scale 2 game seconds take 4 real ones: 3.9 real seconds make 1.95 game seconds, too
  // few, and 0.2 more make 2.05.
  world.RunFor(3.9f);
  EXPECT_TRUE(h.Running()) << "resumed after " << realAt << " s";
  world.RunFor(0.2f);
  EXPECT_FALSE(h.Running());
  EXPECT_NEAR(realAt, 4.0f, FRAME_SECONDS);
  EXPECT_NEAR(gameAt, 2.0f, FRAME_SECONDS);
}

TEST_F(RoutineTest, RealSecondsIgnoreTheTimeScale) {
  world.SetTimeScale(0.5f);
  float realAt = -1, gameAt = -1;
  host.StartRoutine(WaitThenTime(WaitRealSeconds{1}, &realAt, &gameAt));
  world.RunFor(1.5f);
  EXPECT_NEAR(realAt, 1.0f, FRAME_SECONDS);
  EXPECT_NEAR(gameAt, 0.5f, FRAME_SECONDS);
}

TEST_F(RoutineTest, StoppedGameTimeHoldsGameWaitsOnly) {
  world.SetTimeScale(0);
  float realAt = -1, gameAt = -1, unusedReal = -1, unusedGame = -1;
  host.StartRoutine(WaitThenTime(WaitRealSeconds{0.5f}, &realAt, &gameAt));
  RoutineHandle game = host.StartRoutine(WaitThenTime(WaitSeconds{0.1f}, &unusedReal, &unusedGame));
  world.RunFor(2);
  EXPECT_NEAR(realAt, 0.5f, FRAME_SECONDS);
  EXPECT_EQ(gameAt, 0.0f);
  EXPECT_TRUE(game.Running());
  world.SetTimeScale(1);
  world.RunFor(0.2f);
  EXPECT_FALSE(game.Running());
}

TEST_F(RoutineTest, NextFrameResumesAfterTheFrameCallsOfTheNextFrame) {
  bool started = false;
  object.AddComponent<Recorder>(log, "A", [&](Recorder& self, std::string_view call) {
    if (call == "OnFrame" && !started) {
      started = true;
      self.StartRoutine(WaitThenLog(NextFrame{}, self.log, "R"));
    }
  });
  log->Clear();
  world.Frame(FRAME_SECONDS);
  world.Frame(FRAME_SECONDS);
  // Routines resume between OnFrame and OnAfterFrame. The one started in the first OnFrame must
  // skip that point in its own frame, or R.end would come before the first A.OnAfterFrame.
  EXPECT_EQ(log->Except({"OnPhysicsStep"}), (Calls{"A.OnFirstFrame", "A.OnFrame", "R.start", "A.OnAfterFrame",
                                                   "A.OnFrame", "R.end", "A.OnAfterFrame"}));
}

TEST_F(RoutineTest, NextFrameFromBetweenFramesMeansTheComingFrame) {
  // Scene loads run between frames: a routine started from a creation call
  // and waiting a frame resumes in the first frame, not the second.
  world.LoadScene("Level", [&](Scene& s) {
    s.CreateObject("B").AddComponent<Recorder>(log, "B", [](Recorder& self, std::string_view call) {
      if (call == "OnCreated") self.StartRoutine(WaitThenLog(NextFrame{}, self.log, "R"));
    });
  });
  world.Frame(FRAME_SECONDS);
  EXPECT_EQ(log->Except({"OnPhysicsStep"}),
            (Calls{"B.OnCreated", "R.start", "B.OnEnabled", "B.OnFirstFrame", "B.OnFrame", "R.end", "B.OnAfterFrame"}));
}

TEST_F(RoutineTest, EndOfFrameResumesAfterRenderingAndBeforeDestruction) {
  class PhaseLog final : public FrameSystem {
   public:
    explicit PhaseLog(CallLog& log) : log_(log) {}
    void OnPhase(FramePhase phase, float) override {
      if (phase == FramePhase::Render) log_.Add("system.Render");
      if (phase == FramePhase::EndOfFrame) log_.Add("system.EndOfFrame");
    }

   private:
    CallLog& log_;
  };
  PhaseLog phases(*log);
  // The world is given a pointer to a local, so the system has to be removed before the test body
  // ends; the world is a fixture member and lives longer.
  world.AddSystem(&phases);
  SceneObject& doomed = world.CreateObject("Doomed");
  doomed.AddComponent<Recorder>(log);
  object.AddComponent<Recorder>(log, "A", [&](Recorder& self, std::string_view call) {
    // Frames count from 0, so this is the second frame; the first one gets the OnFirstFrame calls
    // out of the log.
    if (call == "OnFrame" && Time::FrameCount() == 1) {
      World::Current().Destroy(doomed);
      self.StartRoutine(WaitThenLog(WaitEndOfFrame{}, self.log, "R"));
    }
  });
  world.Frame(FRAME_SECONDS);
  log->Clear();
  world.Frame(FRAME_SECONDS);
  world.RemoveSystem(&phases);
  // Destroy asked for in OnFrame takes effect after the end-of-frame phase, so Doomed still gets
  // its OnAfterFrame.
  EXPECT_EQ(log->Except({"OnPhysicsStep", "OnFrame"}),
            (Calls{"R.start", "Doomed.OnAfterFrame", "A.OnAfterFrame", "system.Render", "R.end", "system.EndOfFrame",
                   "Doomed.OnDisabled", "Doomed.OnDestroyed"}));
}

// The second wait is begun while end-of-frame routines are being resumed, which is the case of
// interest: it must not be satisfied by the phase already under way.
Routine TwoEndsOfFrame(std::shared_ptr<CallLog> log) {
  co_await WaitEndOfFrame{};
  log->Add("end1@" + std::to_string(Time::FrameCount()));
  co_await WaitEndOfFrame{};
  log->Add("end2@" + std::to_string(Time::FrameCount()));
}

TEST_F(RoutineTest, EndOfFrameWaitedAtTheEndOfAFrameMeansTheNextOne) {
  host.StartRoutine(TwoEndsOfFrame(log));
  world.Frame(FRAME_SECONDS);
  world.Frame(FRAME_SECONDS);
  world.Frame(FRAME_SECONDS);
  EXPECT_EQ(log->Entries(), (Calls{"end1@0", "end2@1"}));
}

TEST_F(RoutineTest, WaitUntilIsPolledOnceAFrameUntilTrue) {
  int polls = 0;
  bool ready = false;
  // The condition captures the test's locals by reference, so they must outlive the routine.
  // Starting does not poll it: three frames give exactly three polls.
  RoutineHandle h = host.StartRoutine(WaitThenLog(WaitUntil{[&] {
                                                    ++polls;
                                                    return ready;
                                                  }},
                                                  log, "R"));
  for (int i = 0; i < 3; ++i) world.Frame(FRAME_SECONDS);
  EXPECT_EQ(polls, 3);
  EXPECT_TRUE(h.Running());
  ready = true;
  world.Frame(FRAME_SECONDS);
  EXPECT_EQ(polls, 4);
  EXPECT_FALSE(h.Running());
  world.Frame(FRAME_SECONDS);
  // The poll that finds it true also ends the routine in that frame, and a further frame adds no
  // poll.
  EXPECT_EQ(polls, 4);
  EXPECT_EQ(log->Count("R.end"), 1);
}

Routine AwaitThenLog(RoutineHandle other, std::shared_ptr<CallLog> log, std::string name) {
  co_await other;
  log->Add(name + ".end@" + std::to_string(Time::FrameCount()));
}

Routine LogFrameAfter(Wait wait, std::shared_ptr<CallLog> log, std::string name) {
  co_await wait;
  log->Add(name + ".end@" + std::to_string(Time::FrameCount()));
}

TEST_F(RoutineTest, AwaitingAnotherRoutineResumesWhenItEnds) {
  // Half a second is 30 frames of 1/60 s, numbered 0 to 29, so First ends in frame 29.
  RoutineHandle first = host.StartRoutine(LogFrameAfter(WaitSeconds{0.5f}, log, "First"));
  RoutineHandle second = host.StartRoutine(AwaitThenLog(first, log, "Second"));
  RoutineHandle endless = host.StartRoutine(Forever(std::make_shared<Probe>()));
  RoutineHandle third = host.StartRoutine(AwaitThenLog(endless, log, "Third"));
  world.RunFor(1);
  ASSERT_EQ(log->Entries().size(), 2u);
  EXPECT_EQ(log->Entries()[0], "First.end@29");
  EXPECT_EQ(log->Entries()[1], "Second.end@29") << "the waiting routine comes after in the same frame";
  EXPECT_FALSE(second.Running());
  EXPECT_TRUE(third.Running());

  // A stopped routine has ended too.
  host.StopRoutine(endless);
  // The stopped routine has ended already, but the one awaiting it resumes with the next frame.
  // RunFor(1) used up frames 0 to 59, so that is frame 60.
  world.Frame(FRAME_SECONDS);
  EXPECT_EQ(log->Count("Third.end@60"), 1);
}

TEST_F(RoutineTest, DestroyingTheComponentEndsItsRoutines) {
  auto probe = std::make_shared<Probe>();
  RoutineHandle h = host.StartRoutine(Forever(probe));
  world.Frame(FRAME_SECONDS);
  EXPECT_EQ(probe->resumes, 1);
  world.Destroy(host);
  world.Frame(FRAME_SECONDS);
  EXPECT_EQ(probe->resumes, 2) << "still running during the frame of the request";
  EXPECT_TRUE(probe->freed);
  EXPECT_FALSE(h.Running());
  world.Frame(FRAME_SECONDS);
  EXPECT_EQ(probe->resumes, 2);
}

TEST_F(RoutineTest, DestroyingTheObjectEndsItsRoutinesAtOnceWhenImmediate) {
  auto probe = std::make_shared<Probe>();
  RoutineHandle h = host.StartRoutine(Forever(probe));
  // This takes effect inside the call, with no frame in between. The fixture's object and host
  // refer to destroyed things from here on and must not be used.
  world.DestroyImmediate(object);
  EXPECT_TRUE(probe->freed);
  EXPECT_FALSE(h.Running());
  world.Frame(FRAME_SECONDS);
  EXPECT_EQ(probe->resumes, 0);
}

TEST_F(RoutineTest, DeactivatingTheObjectOrAnAncestorEndsItsRoutines) {
  SceneObject& child = object.CreateChild("Child");
  Host& childHost = child.AddComponent<Host>();
  auto probe = std::make_shared<Probe>(), childProbe = std::make_shared<Probe>();
  RoutineHandle h = host.StartRoutine(Forever(probe));
  RoutineHandle ch = childHost.StartRoutine(Forever(childProbe));
  world.Frame(FRAME_SECONDS);
  // The child's own flag stays set; it is inactive through its parent, and that alone ends its
  // routines, inside this call.
  object.SetActive(false);
  EXPECT_TRUE(probe->freed);
  EXPECT_TRUE(childProbe->freed);
  EXPECT_FALSE(h.Running());
  EXPECT_FALSE(ch.Running());
  object.SetActive(true);
  world.Frame(FRAME_SECONDS);
  EXPECT_EQ(probe->resumes, 1) << "reactivation does not bring a routine back";
  EXPECT_EQ(childProbe->resumes, 1);
}

TEST_F(RoutineTest, DisablingTheComponentLetsItsRoutinesGoOn) {
  auto probe = std::make_shared<Probe>();
  RoutineHandle h = host.StartRoutine(Forever(probe));
  // Disabling acts on the component alone, while its object stays active; routines depend on the
  // object, so both frames resume this one.
  host.SetEnabled(false);
  world.Frame(FRAME_SECONDS);
  world.Frame(FRAME_SECONDS);
  EXPECT_EQ(probe->resumes, 2);
  EXPECT_TRUE(h.Running());
}

TEST_F(RoutineTest, StopRoutineFromOutsideEndsOnlyThatRoutine) {
  auto stopped = std::make_shared<Probe>(), other = std::make_shared<Probe>();
  RoutineHandle h = host.StartRoutine(Forever(stopped));
  RoutineHandle keep = host.StartRoutine(Forever(other));
  world.Frame(FRAME_SECONDS);
  host.StopRoutine(h);
  EXPECT_FALSE(h.Running());
  EXPECT_TRUE(stopped->freed);
  host.StopRoutine(h);  // stopping an ended routine is harmless
  Host& stranger = world.CreateObject("B").AddComponent<Host>();
  stranger.StopRoutine(keep);  // only the owner stops a routine
  world.Frame(FRAME_SECONDS);
  EXPECT_EQ(stopped->resumes, 1);
  EXPECT_EQ(other->resumes, 2);

  host.StopAllRoutines();
  EXPECT_TRUE(other->freed);
  EXPECT_FALSE(keep.Running());
}

// Carries the routine's own handle to it. The handle exists only once StartRoutine has returned,
// so it is filled in afterwards, and the routine must not read it before its first wait.
struct SelfStop {
  Component* owner = nullptr;
  RoutineHandle self;
  bool all = false;
};

// Stops itself on its first resumption and then runs to its next wait.
Routine StopsItself(SelfStop* stop, std::shared_ptr<CallLog> log, std::shared_ptr<Probe> probe) {
  FreedFlag flag(probe);
  co_await NextFrame{};
  if (stop->all) {
    stop->owner->StopAllRoutines();
  } else {
    stop->owner->StopRoutine(stop->self);
  }
  // The body is running when it is stopped, so its frame cannot be freed yet; it goes on to the
  // next wait and is freed there.
  log->Add("after stop");
  co_await NextFrame{};
  log->Add("never");
}

TEST_F(RoutineTest, RoutineThatStopsItselfEndsAtItsNextWait) {
  for (bool all : {false, true}) {
    log->Clear();
    auto probe = std::make_shared<Probe>();
    SelfStop stop{&host, {}, all};
    stop.self = host.StartRoutine(StopsItself(&stop, log, probe));
    world.Frame(FRAME_SECONDS);
    EXPECT_EQ(log->Entries(), (Calls{"after stop"})) << (all ? "StopAllRoutines" : "StopRoutine");
    EXPECT_TRUE(probe->freed);
    EXPECT_FALSE(stop.self.Running());
    world.Frame(FRAME_SECONDS);
    EXPECT_EQ(log->Count("never"), 0);
  }
}

Routine NoWait(std::shared_ptr<CallLog> log) {
  log->Add("ran");
  // Without a co_await the co_return is what makes this function a coroutine.
  co_return;
}

TEST_F(RoutineTest, RoutineWithoutWaitsEndsInsideStart) {
  RoutineHandle h = host.StartRoutine(NoWait(log));
  EXPECT_EQ(log->Entries(), (Calls{"ran"}));
  EXPECT_FALSE(h.Running());
}

TEST_F(RoutineTest, StartingOnAnInactiveObjectDoesNothing) {
  Log::SetConsoleEnabled(false);
  LogCapture capture;
  object.SetActive(false);
  // The refused start gives back a handle that is not running and logs one warning, which the
  // capture counts although the console is off.
  RoutineHandle h = host.StartRoutine(WaitThenLog(NextFrame{}, log, "R"));
  Log::SetConsoleEnabled(true);
  EXPECT_FALSE(h.Running());
  EXPECT_TRUE(log->Entries().empty()) << "the body must not run";
  EXPECT_EQ(capture.Count(LogLevel::Warning), 1);
}

Routine Parent(Component* owner, std::shared_ptr<CallLog> log) {
  // The inner routine runs to its own wait inside this nested StartRoutine, so inner.start is
  // logged before the outer one waits.
  RoutineHandle inner = owner->StartRoutine(WaitThenLog(NextFrame{}, log, "inner"));
  co_await inner;
  log->Add("outer.end");
}

TEST_F(RoutineTest, RoutineCanStartAndAwaitAnother) {
  host.StartRoutine(Parent(&host, log));
  world.Frame(FRAME_SECONDS);
  world.Frame(FRAME_SECONDS);
  EXPECT_EQ(log->Entries(), (Calls{"inner.start", "inner.end", "outer.end"}));
}

TEST_F(RoutineTest, GameClockFollowsTheTimeScaleAndRealClockDoesNot) {
  world.SetTimeScale(0.5f);
  world.RunFor(1);
  EXPECT_NEAR(Time::Now(), 0.5f, 1e-4);
  EXPECT_NEAR(Time::RealTime(), 1.0f, 1e-4);
  EXPECT_FLOAT_EQ(Time::DeltaTime(), FRAME_SECONDS * 0.5f);
  EXPECT_FLOAT_EQ(Time::UnscaledDeltaTime(), FRAME_SECONDS);
  EXPECT_EQ(Time::FrameCount(), 60);

  Time::SetTimeScale(-2);
  // A negative scale is held at 0, so game time stands still rather than running backwards, and
  // the real clock still gains one frame.
  EXPECT_EQ(Time::TimeScale(), 0.0f);
  world.Frame(FRAME_SECONDS);
  EXPECT_NEAR(Time::Now(), 0.5f, 1e-4);
  EXPECT_NEAR(Time::RealTime(), 1.0f + FRAME_SECONDS, 1e-4);
  EXPECT_EQ(Time::DeltaTime(), 0.0f);
}

}  // namespace
}  // namespace platform
