// Tweens whose targets are destroyed while they play. Run under the asan
// preset these also show that nothing touches freed memory.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tween_test_world.h"

namespace platform::tween_test {
namespace {

// The callbacks of several tweens share one counter, so a test compares totals and cannot tell
// which tween ran.
class TweenTargetTest : public TweenTest {
 protected:
  int callbacks = 0;
  // The closure captures the fixture rather than a local, so it stays valid for as long as the
  // fixture's world can run tweens.
  TweenCallback Count() {
    return [this] { ++callbacks; };
  }
};

TEST_F(TweenTargetTest, ADestroyedObjectsTweensStopSilently) {
  Tween move = Tweens::Move(transform, {5, 0, 0}, 1.0f).OnUpdate(Count()).OnComplete(Count()).OnKill(Count());
  Tween scale = Tweens::Scale(transform, 3, 1.0f).OnComplete(Count()).OnKill(Count());
  Tween punch = Tweens::PunchScale(transform, glm::vec3(0.5f), 1.0f).OnUpdate(Count());
  Tween kept = Tweens::LocalMoveZ(transform, 1, 0.1f).SetAutoKill(false);
  Tween paused = Tweens::LocalMoveY(transform, 1, 1.0f);
  paused.Pause();
  TweenSequence s = Tweens::Sequence();
  s.Append(Tweens::LocalMoveX(transform, 1, 2.0f)).OnUpdate(Count()).OnComplete(Count());
  // Ten frames are about 0.167 s: past the 0.1 s of kept, which stays in existence because auto
  // kill is off, and well short of the tweens of 1 s and 2 s. The destruction below therefore
  // meets running, paused and completed tweens together.
  Frames(10);
  ASSERT_TRUE(kept.IsComplete());
  Destroy(object);
  Frames(1);  // the destruction takes effect at the end of this frame
  // Sampled after the frame in which the object goes, so callbacks during that frame are neither
  // required nor forbidden; only the 120 frames after it must be silent.
  const int before = callbacks;
  Frames(120);
  EXPECT_EQ(callbacks, before) << "no callback once the target is gone";
  for (Tween t : {move, scale, punch, kept, paused, Tween(s)}) EXPECT_FALSE(t);
  EXPECT_EQ(TweenSystem::Current().Count(), 0u);
  // These calls go to handles whose tweens are gone. Nothing is asserted about them: the test
  // passes if they return without touching the dead transform.
  move.Kill(true);
  kept.ChangeValues(0.0f, 2.0f);
  kept.Restart();
}

TEST_F(TweenTargetTest, ACallbackMayDestroyALaterTweensTargetAtOnce) {
  SceneObject& victim = world.CreateObject("Victim");
  Transform* victimTransform = &victim.GetTransform();
  // Made first, so that it runs ahead of the victim's tweens within a frame. 0.1 s is six frames:
  // the move updates in frames 1 to 5, then in frame 6 the call destroys its target before its
  // turn, which gives the 5 expected below.
  Tweens::DelayedCall(0.1f, [&] { world.DestroyImmediate(victim); });
  Tween later = Tweens::Move(*victimTransform, {1, 1, 1}, 1.0f).OnUpdate(Count()).OnComplete(Count());
  TweenSequence s = Tweens::Sequence();
  s.Append(Tweens::LocalMoveX(transform, 1, 1.0f)).Join(Tweens::PunchScale(*victimTransform, glm::vec3(1), 1.0f));
  Frames(60);
  EXPECT_FALSE(later);
  EXPECT_FALSE(s) << "a sequence stops as a whole when one of its targets goes";
  EXPECT_EQ(callbacks, 5) << "updates in the five frames before the destruction only";
  // This transform's object survives, but its move belongs to the stopped sequence and halts after
  // about a tenth of its second.
  EXPECT_LT(transform.LocalPosition().x, 1.0f);
}

TEST_F(TweenTargetTest, ACallInsideASequenceMayDestroyTheTargetOfTheNextItem) {
  SceneObject& victim = world.CreateObject("Victim");
  TweenSequence s = Tweens::Sequence();
  // Join starts an item together with the one before it, so both victim tweens are due at 0.5 s,
  // the same moment as the callback. The sequence loses their target in the middle of its own
  // update, after the first move has reached exactly 1.
  s.Append(Tweens::LocalMoveX(transform, 1, 0.5f))
      .AppendCallback([&] { world.DestroyImmediate(victim); })
      .Join(Tweens::Scale(victim.GetTransform(), 2, 0.5f).OnStart(Count()))
      .Join(Tweens::PunchPosition(victim.GetTransform(), glm::vec3(1), 0.5f))
      .OnComplete(Count());
  Frames(60);
  EXPECT_FALSE(s);
  EXPECT_EQ(transform.LocalPosition().x, 1.0f);
  EXPECT_EQ(callbacks, 0) << "the victim's tween never started";
}

// A component whose field a free value tween writes.
class Gauge final : public Component {
 public:
  float fill = 0;
};

TEST_F(TweenTargetTest, FreeValueTweensAndDelayedCallsStopWithTheTargetTheyAreGiven) {
  Gauge& gauge = object.AddComponent<Gauge>();
  Gauge* g = &gauge;
  // The getter and setter hold a bare pointer that tells the tween nothing about ownership.
  // SetTarget is what ties its life to the component; without it the lambdas would go on using g
  // after the destruction.
  Tween fill = Tweens::To([g] { return g->fill; }, [g](float v) { g->fill = v; }, 1.0f, 1.0f).SetTarget(gauge);
  bool called = false;
  Tweens::DelayedCall(0.5f, [g, &called] {
    g->fill = -1;
    called = true;
  }).SetTarget(gauge);
  Frames(10);
  EXPECT_GT(gauge.fill, 0.0f);
  // Only the component goes, its object stays. About 0.167 s have passed, so the 0.5 s call is
  // still pending and would fall due within the next 60 frames.
  Destroy(gauge);
  Frames(60);
  EXPECT_FALSE(fill);
  EXPECT_FALSE(called);
}

TEST_F(TweenTargetTest, ASequencesOtherTargetsKeepWhereTheSequenceLeftThem) {
  SceneObject& second = world.CreateObject("B");
  TweenSequence s = Tweens::Sequence();
  s.Append(Tweens::LocalMoveX(transform, 1, 0.5f)).Append(Tweens::LocalMoveX(second.GetTransform(), 1, 0.5f));
  s.OnComplete(Count());
  // Still in the first leg of 0.5 s, so the object destroyed next belongs to a leg that has not
  // begun. Its loss must stop the sequence all the same.
  Frames(10);
  Destroy(second);
  Frames(60);
  EXPECT_FALSE(s);
  EXPECT_EQ(callbacks, 0);
  EXPECT_LT(transform.LocalPosition().x, 1.0f) << "stopped in its first leg";
}

// Uses no fixture, because the world has to end in the middle of the test while the handles
// declared outside its scope live on.
TEST(TweenWorldEndTest, HandlesOutliveTheWorldAndItsTweensRunNoCallbacks) {
  // Each callback below holds a copy of this pointer, so a use count of 1 at the end proves that
  // the closures were released as well as not called.
  auto counter = std::make_shared<int>(0);
  Tween move;
  TweenSequence sequence;
  Tween call;
  {
    World world;
    SceneObject& object = world.CreateObject("A");
    move = Tweens::Move(object.GetTransform(), {1, 0, 0}, 5.0f).OnKill([counter] { ++*counter; });
    sequence = Tweens::Sequence();
    sequence.AppendCallback([counter] { ++*counter; }).AppendInterval(4);
    call = Tweens::DelayedCall(3, [counter] { ++*counter; }).OnKill([counter] { ++*counter; });
    // One second runs the sequence's callback, which is due at time 0, but neither the 3 s call
    // nor the end of the 5 s move. Those two are still alive when the world goes, and their OnKill
    // must not count.
    world.RunFor(1.0f);
    EXPECT_EQ(*counter, 1) << "the sequence's first call";
  }
  EXPECT_FALSE(move);
  EXPECT_FALSE(sequence);
  EXPECT_FALSE(call);
  move.Kill(true);
  sequence.Complete();
  call.Restart();
  EXPECT_EQ(*counter, 1);
  EXPECT_EQ(counter.use_count(), 1) << "the callbacks were freed with the world";
}

}  // namespace
}  // namespace platform::tween_test
