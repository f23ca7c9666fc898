/*
 * Starts the collection's delayed-call routines on a host component and checks in which frame, or
 * at what real time, the given action runs. The routines make progress only while the world runs
 * frames, so each test builds a world and a host, starts a routine and then steps the world. Calls
 * records when an action ran, and Host lets a test act from inside a frame. Together the cases
 * cover waits in game time and in real time, polled conditions, a wait for the next frame,
 * cancellation along with the host, and the lifetime of what an action captures.
 */
#include "core/coroutine_processors_collection.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/scene/time.h"
#include "platform/scene/world.h"

namespace {

using Hypercasual::Core::CoroutineProcessorsCollection;
using platform::Time;

// Runs `onFrame` in each of its per-frame calls.
class Host : public platform::Component {
 public:
  std::function<void(Host&)> onFrame;

 protected:
  void OnFrame() override {
    // A host without a callback is normal here, and calling an empty std::function would throw.
    if (onFrame) onFrame(*this);
  }
};

struct Calls {
  std::vector<float> realTimes;
  std::vector<int> frames;
  // The returned action keeps a pointer to this object, so the Calls has to stay in place for as
  // long as a routine may still run it.
  std::function<void()> Action() {
    return [this] {
      realTimes.push_back(Time::RealTime());
      frames.push_back(Time::FrameCount());
    };
  }
};

TEST(CoroutineProcessorsCollectionTest, TimedWaitsRunTheActionOnceWhenTheirClockRunsOut) {
  struct Case {
    const char* name;
    std::function<platform::Routine(std::function<void()>)> make;
    float expectedRealTime;
  };
  // At time scale 0.5, 2 game seconds take 4 real seconds.
  const std::vector<Case> cases = {
      {"InvokeAfter(2.0)", [](auto a) { return CoroutineProcessorsCollection::InvokeAfter(2.0, a); }, 4.0f},
      {"InvokeAfter(2)", [](auto a) { return CoroutineProcessorsCollection::InvokeAfter(2, a); }, 4.0f},
      {"InvokeAfter(WaitSeconds)",
       [](auto a) { return CoroutineProcessorsCollection::InvokeAfter(platform::WaitSeconds{2.0f}, a); }, 4.0f},
      {"InvokeAfterInline(WaitSeconds)",
       [](auto a) { return CoroutineProcessorsCollection::InvokeAfterInline(platform::WaitSeconds{2.0f}, a); }, 4.0f},
      {"InvokeAfterRealtime(2.0)", [](auto a) { return CoroutineProcessorsCollection::InvokeAfterRealtime(2.0f, a); },
       2.0f},
      {"InvokeAfter(WaitRealSeconds)",
       [](auto a) { return CoroutineProcessorsCollection::InvokeAfter(platform::WaitRealSeconds{2.0f}, a); }, 2.0f},
  };
  // Each case gets its own world, so its expected time counts from a fresh clock.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    platform::World world;
    Host& host = world.CreateObject("Host").AddComponent<Host>();
    // Half speed tells the two clocks apart: a wait of 2 ends at real second 4 if it follows game
    // time and at real second 2 if it follows real time.
    Time::SetTimeScale(0.5f);
    Calls calls;
    host.StartRoutine(c.make(calls.Action()));
    // Stops one frame short of the deadline, at 3.875 for an expected 4, to show that the action
    // does not come early.
    world.RunFor(c.expectedRealTime - 0.125f, 0.125f);
    EXPECT_TRUE(calls.realTimes.empty());
    // Runs well past the deadline, so a second call would be recorded as well.
    world.RunFor(3.0f, 0.125f);
    ASSERT_EQ(calls.realTimes.size(), 1u);
    EXPECT_FLOAT_EQ(calls.realTimes[0], c.expectedRealTime);
  }
}

TEST(CoroutineProcessorsCollectionTest, CustomConditionRunsTheActionInTheFrameItComesTrue) {
  using Factory = platform::Routine (*)(platform::Wait, std::function<void()>);
  // The pointer type picks the overload that takes a general Wait out of the several InvokeAfter
  // functions.
  const Factory factories[] = {&CoroutineProcessorsCollection::InvokeAfter,
                               &CoroutineProcessorsCollection::InvokeAfterInline};
  for (Factory factory : factories) {
    platform::World world;
    Host& host = world.CreateObject("Host").AddComponent<Host>();
    bool open = false;
    int polls = 0;
    int openedInFrame = -1;
    host.onFrame = [&](Host&) {
      // The condition opens inside the fifth frame, after the four frames that must pass without a
      // call.
      if (Time::FrameCount() == 5) {
        open = true;
        openedInFrame = Time::FrameCount();
      }
    };
    Calls calls;
    host.StartRoutine(factory(platform::WaitUntil{[&] {
                                ++polls;
                                return open;
                              }},
                              calls.Action()));
    world.RunFor(4.0f / 60.0f);
    EXPECT_TRUE(calls.frames.empty());
    const int pollsBefore = polls;
    EXPECT_GT(pollsBefore, 0);
    world.Frame(1.0f / 60.0f);
    EXPECT_EQ(polls, pollsBefore + 1);  // polled once a frame
    world.RunFor(1.0f);
    ASSERT_EQ(calls.frames.size(), 1u);
    // The action shares the frame that set the flag, which needs the host's per-frame call to come
    // before the poll in that frame.
    EXPECT_EQ(calls.frames[0], openedInFrame);
  }
}

TEST(CoroutineProcessorsCollectionTest, NextFrameStartedInAFrameRunsInTheFollowingOne) {
  platform::World world;
  Host& host = world.CreateObject("Host").AddComponent<Host>();
  Calls calls;
  int startedIn = -1;
  host.onFrame = [&](Host& self) {
    // Starts a single routine, in frame 3, so the action is expected in frame 4 and not later in
    // frame 3 itself.
    if (Time::FrameCount() != 3) return;
    startedIn = Time::FrameCount();
    self.StartRoutine(CoroutineProcessorsCollection::InvokeAfter(platform::NextFrame{}, calls.Action()));
  };
  world.RunFor(10.0f / 60.0f);
  ASSERT_EQ(calls.frames.size(), 1u);
  EXPECT_EQ(calls.frames[0], startedIn + 1);
}

TEST(CoroutineProcessorsCollectionTest, PendingCallIsCancelledWithItsHost) {
  struct Case {
    const char* name;
    std::function<void(platform::SceneObject&, Host&)> cancel;
  };
  const std::vector<Case> cases = {
      {"host component destroyed", [](platform::SceneObject&, Host& host) { platform::Destroy(host); }},
      {"host object destroyed", [](platform::SceneObject& object, Host&) { platform::Destroy(object); }},
      {"host object deactivated, then active again",
       [](platform::SceneObject& object, Host&) {
         // Switching the object back on must not revive the routine that was lost when it went
         // off.
         object.SetActive(false);
         object.SetActive(true);
       }},
      {"parent deactivated", [](platform::SceneObject& object, Host&) { object.Parent()->SetActive(false); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    platform::World world;
    platform::SceneObject& parent = world.CreateObject("Parent");
    platform::SceneObject& object = parent.CreateChild("Host");
    Host& host = object.AddComponent<Host>();
    // The witness waits just as long on an object that is left alone. Its call proves that the
    // time did run out, so silence from the host means cancellation.
    Host& witness = world.CreateObject("Witness").AddComponent<Host>();
    Calls cancelled, kept;
    host.StartRoutine(CoroutineProcessorsCollection::InvokeAfter(1.0f, cancelled.Action()));
    witness.StartRoutine(CoroutineProcessorsCollection::InvokeAfter(1.0f, kept.Action()));
    // Half of the one-second wait has passed, so the routine is still pending when the case
    // cancels it.
    world.RunFor(0.5f);
    c.cancel(object, host);
    world.RunFor(2.0f);
    EXPECT_TRUE(cancelled.frames.empty());
    EXPECT_EQ(kept.frames.size(), 1u);
  }
}

TEST(CoroutineProcessorsCollectionTest, ActionCopiedIntoTheRoutineOutlivesTheCaller) {
  platform::World world;
  Host& host = world.CreateObject("Host").AddComponent<Host>();
  std::vector<std::string> log;
  {
    // The word dies with this block, long before the call at 0.25 seconds. The lambda therefore
    // takes it by copy, while the log outlives the run and can be captured by reference.
    std::string word = "later";
    host.StartRoutine(CoroutineProcessorsCollection::InvokeAfter(0.25f, [word, &log] { log.push_back(word); }));
  }
  world.RunFor(0.5f);
  EXPECT_EQ(log, std::vector<std::string>{"later"});
}

}  // namespace
