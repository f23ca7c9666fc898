/*
 * Checks when tweens begin and end and which values they hold on the way. Tests step the world by
 * sixtieths of a second and look one frame before the expected end as well as on it, so an end
 * that is early or late by a frame is caught. They cover game and real time, delays, eases, loops,
 * relative ends, the value types that can be tweened, and delayed calls. End values are mostly
 * compared exactly, while values on the way get a small tolerance.
 */
#include <gtest/gtest.h>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <vector>

#include "platform/color.h"
#include "platform/scene/routine.h"
#include "platform/scene/time.h"
#include "support/math_expect.h"
#include "tween_test_world.h"

namespace platform::tween_test {
namespace {

using test_support::VecNear;

class TweenTimingTest : public TweenTest {};

TEST_F(TweenTimingTest, AOneSecondMoveReachesItsEndExactlyAtOneSecondAndNotBefore) {
  transform.SetPosition({1, 2, 3});
  Tween move = Tweens::Move(transform, {11, -2, 3.5f}, 1.0f);
  Frames(59);
  EXPECT_LT(transform.Position().x, 11.0f);
  EXPECT_TRUE(move.IsPlaying());
  Frames(1);
  EXPECT_EQ(transform.Position(), glm::vec3(11, -2, 3.5f));
  EXPECT_FALSE(move) << "removed once complete";
}

// Frames needed by a one-second tween under a time scale, game or real time.
struct ClockCase {
  // Factor on game time. A game-time tween of one second needs 60 frames divided by this.
  float timeScale;
  // Passed to SetUpdate; when true, the tween ignores the time scale.
  bool unscaled;
  int frames;
};

TEST_F(TweenTimingTest, GameTimeStretchesUnderTheTimeScaleAndRealTimeIgnoresIt) {
  // At scale 0.5 a frame adds 1/120 s of game time, hence 120 frames; at 2 it adds 1/30 s, hence
  // 30. The real-time cases need 60 whatever the scale, even at 0.
  const ClockCase cases[] = {{0.5f, false, 120}, {2.0f, false, 30}, {0.5f, true, 60}, {0.0f, true, 60}};
  for (const ClockCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "scale " << c.timeScale << (c.unscaled ? " real time" : " game time"));
    // The case before left x at 4. Without this reset the tween would start on its end and the
    // check for less than 4 would fail.
    transform.SetLocalPosition({0, 0, 0});
    world.SetTimeScale(c.timeScale);
    Tween move = Tweens::LocalMoveX(transform, 4, 1.0f).SetUpdate(c.unscaled);
    Frames(c.frames - 1);
    EXPECT_LT(transform.LocalPosition().x, 4.0f);
    Frames(1);
    EXPECT_EQ(transform.LocalPosition().x, 4.0f);
    EXPECT_FALSE(move);
  }
}

TEST_F(TweenTimingTest, StoppedGameTimeHoldsGameTimeTweens) {
  world.SetTimeScale(0);
  Tween move = Tweens::LocalMoveX(transform, 4, 0.5f);
  // At scale 0 these frames add no game time, so the tween still needs its full 30 frames once the
  // scale is back at 1.
  Frames(120);
  EXPECT_EQ(transform.LocalPosition().x, 0.0f);
  EXPECT_TRUE(move.IsPlaying());
  world.SetTimeScale(1);
  Frames(30);
  EXPECT_EQ(transform.LocalPosition().x, 4.0f);
}

// Starts a one-second tween and a one-second routine wait in the same frame
// call, and notes the clock when each ends.
class StartsBoth final : public Component {
 public:
  // The value -1 stands for not happened yet, which lets the test tell a missed start from a real
  // clock reading.
  float startedAt = -1, tweenEndedAt = -1, waitEndedAt = -1;

 protected:
  void OnFrame() override {
    // An exact match lets the tween and the wait start just once, in a frame where the clock is
    // already past zero.
    if (Time::FrameCount() != 3) return;
    startedAt = Time::Now();
    Tweens::LocalMoveY(GetTransform(), 1, 1.0f).OnComplete([this] { tweenEndedAt = Time::Now(); });
    StartRoutine(Wait());
  }

 private:
  Routine Wait() {
    co_await WaitSeconds{1};
    waitEndedAt = Time::Now();
  }
};

TEST_F(TweenTimingTest, ATweenMadeDuringAFrameCountsFromThatFramesClockLikeARoutineWait) {
  auto& starter = object.AddComponent<StartsBoth>();
  // Three frames to reach the start and 60 for the second that follows, with some to spare.
  Frames(80);
  ASSERT_GT(starter.startedAt, 0.0f);
  EXPECT_NEAR(starter.tweenEndedAt - starter.startedAt, 1.0f, 1e-4f);
  // Exact equality means that the tween and the wait ended in the same frame, on the same clock
  // reading.
  EXPECT_EQ(starter.tweenEndedAt, starter.waitEndedAt);
}

TEST_F(TweenTimingTest, ADelayWaitsBeforeTheStartValuesAreRead) {
  Tween move = Tweens::LocalMoveX(transform, 10, 1.0f).SetDelay(0.5f).SetEase(Ease::Linear);
  Frames(15);
  // Moved by something else during the delay: the tween starts from there.
  transform.SetLocalPosition({6, 0, 0});
  Frames(15);
  EXPECT_NEAR(transform.LocalPosition().x, 6.0f, 1e-4f);
  EXPECT_TRUE(move.IsPlaying());
  // Half way from 6 to 10 is 8. A start read when the tween was made would have been 0 and would
  // give 5 here.
  Frames(30);
  EXPECT_NEAR(transform.LocalPosition().x, 8.0f, 1e-3f);
  Frames(29);
  EXPECT_LT(transform.LocalPosition().x, 10.0f);
  Frames(1);
  EXPECT_EQ(transform.LocalPosition().x, 10.0f);
  EXPECT_FALSE(move);
}

TEST_F(TweenTimingTest, TheDefaultEaseShapesTweensThatSetNone) {
  EXPECT_EQ(Tweens::DefaultEase(), Ease::OutQuad);
  Tweens::LocalMoveX(transform, 1, 1.0f);
  Frames(30);
  // The move runs from 0 to 1, so the position equals the eased value itself: 0.75 for OutQuad at
  // half time.
  EXPECT_NEAR(transform.LocalPosition().x, EaseValue(Ease::OutQuad, 0.5f), 1e-4f);

  // A new default applies to tweens made afterwards, not to running ones.
  Tween before = Tweens::LocalMoveY(transform, 1, 1.0f);
  Tweens::SetDefaultEase(Ease::InCubic);
  Tween after = Tweens::LocalMoveZ(transform, 1, 1.0f);
  Frames(30);
  EXPECT_NEAR(transform.LocalPosition().y, EaseValue(Ease::OutQuad, 0.5f), 1e-4f);
  // InCubic gives 0.125 at half time, far from the 0.75 of OutQuad, so the two defaults cannot be
  // mistaken for each other.
  EXPECT_NEAR(transform.LocalPosition().z, EaseValue(Ease::InCubic, 0.5f), 1e-4f);
}

TEST(TweenDefaultEaseTest, BelongsToItsWorld) {
  {
    // The inner scope ends this world before the second one is made, so the static Tweens calls
    // act on one world at a time.
    World first;
    Tweens::SetDefaultEase(Ease::Linear);
    EXPECT_EQ(Tweens::DefaultEase(), Ease::Linear);
  }
  World second;
  EXPECT_EQ(Tweens::DefaultEase(), Ease::OutQuad);
}

TEST_F(TweenTimingTest, RestartLoopsReplayFromTheStartAndYoyoLoopsComeBack) {
  int steps = 0;
  Tween restart =
      Tweens::LocalMoveX(transform, 2, 1.0f).SetEase(Ease::Linear).SetLoops(3).OnStepComplete([&] { ++steps; });
  Tween yoyo = Tweens::LocalMoveY(transform, 2, 1.0f).SetEase(Ease::Linear).SetLoops(2, LoopType::Yoyo);
  // After 1.5 s the restarting tween is half way up again and the yoyo half way down, so both read
  // 1. The next 15 frames part them, to 1.5 and 0.5.
  Frames(90);
  EXPECT_NEAR(transform.LocalPosition().x, 1.0f, 1e-3f) << "half way through the second loop";
  EXPECT_NEAR(transform.LocalPosition().y, 1.0f, 1e-3f) << "half way back";
  Frames(15);
  EXPECT_NEAR(transform.LocalPosition().x, 1.5f, 1e-3f);
  EXPECT_NEAR(transform.LocalPosition().y, 0.5f, 1e-3f);
  EXPECT_EQ(steps, 1);
  Frames(15);
  EXPECT_EQ(transform.LocalPosition().y, 0.0f) << "an even yoyo ends at the start, exactly";
  EXPECT_FALSE(yoyo);
  Frames(60);
  EXPECT_EQ(transform.LocalPosition().x, 2.0f);
  // The step callback runs at the end of the last loop too, so three loops give three steps.
  EXPECT_EQ(steps, 3);
  EXPECT_FALSE(restart);
}

TEST_F(TweenTimingTest, EndlessLoopsKeepGoingUntilKilled) {
  Tween spin = Tweens::LocalMoveX(transform, 1, 0.5f).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo);
  // This is 20.25 s, or 40 and a half loops of 0.5 s: 40 are completed and the current one is at
  // its middle.
  Frames(60 * 20 + 15);
  EXPECT_TRUE(spin.IsPlaying());
  EXPECT_NEAR(transform.LocalPosition().x, 0.5f, 1e-3f);
  EXPECT_EQ(spin.CompletedLoops(), 40);
  spin.Kill();
  Frames(10);
  EXPECT_NEAR(transform.LocalPosition().x, 0.5f, 1e-3f);
}

TEST_F(TweenTimingTest, RelativeTweensAddTheirEndToTheStartValue) {
  transform.SetLocalPosition({3, 0, 0});
  Tweens::LocalMoveX(transform, 2, 0.5f).SetRelative();
  // The scale starts at 1 on each axis, so the relative end gives 2, 3 and 4.
  Tweens::Scale(transform, glm::vec3(1, 2, 3), 0.5f).SetRelative();
  Frames(30);
  EXPECT_EQ(transform.LocalPosition().x, 5.0f);
  EXPECT_EQ(transform.LocalScale(), glm::vec3(2, 3, 4));
}

TEST_F(TweenTimingTest, AxisMovesLeaveTheOtherAxesFree) {
  transform.SetPosition({0, 1, 2});
  // The two moves overlap for half a second and end at different times. Each must write its own
  // axis alone, which leaves y at 1.
  Tweens::MoveX(transform, 4, 1.0f);
  Tweens::MoveZ(transform, -2, 0.5f);
  Frames(60);
  EXPECT_EQ(transform.Position(), glm::vec3(4, 1, -2));
}

TEST_F(TweenTimingTest, WorldMovesWorkUnderAMovedParent) {
  SceneObject& child = object.CreateChild("Child");
  transform.SetPosition({10, 0, 0});
  transform.SetLocalScale({2, 2, 2});
  // The parent stands at x 10 with scale 2, so world x 12 is local (12 - 10) / 2 = 1 and world y 4
  // is local 2.
  Tweens::Move(child.GetTransform(), {12, 4, 0}, 0.5f);
  // Aims at the same y as the full move, so the two tweens agree on where the child ends.
  Tweens::MoveY(child.GetTransform(), 4, 0.5f);
  Frames(30);
  EXPECT_TRUE(VecNear(child.GetTransform().Position(), {12, 4, 0}));
  EXPECT_TRUE(VecNear(child.GetTransform().LocalPosition(), {1, 2, 0}));
}

TEST_F(TweenTimingTest, ValueTweensOfEveryKindEndExactlyOnTheirEnd) {
  float f = 0;
  int i = 10;
  double d = 1;
  glm::vec2 v2{0, 0};
  glm::vec3 v3{1, 1, 1};
  glm::vec4 v4{0, 0, 0, 0};
  Color c = Color::Black();
  std::vector<int> counted;
  Tweens::To([&] { return f; }, [&](float x) { f = x; }, 0.7f, 0.3f);
  // The setter stores the value and also records it, so the whole count can be checked afterwards.
  Tweens::To([&] { return i; }, [&](int x) { counted.push_back(i = x); }, 40, 0.3f);
  Tweens::To([&] { return d; }, [&](double x) { d = x; }, 0.1, 0.3f);
  Tweens::To([&] { return v2; }, [&](const glm::vec2& x) { v2 = x; }, glm::vec2(0.3f, -0.9f), 0.3f);
  Tweens::To([&] { return v3; }, [&](const glm::vec3& x) { v3 = x; }, glm::vec3(0.1f, 0.2f, 0.3f), 0.3f);
  Tweens::To([&] { return v4; }, [&](const glm::vec4& x) { v4 = x; }, glm::vec4(0.7f), 0.3f);
  Tweens::To([&] { return c; }, [&](const Color& x) { c = x; }, Color(0.1f, 0.7f, 0.3f, 0.2f), 0.3f);
  Frames(9);
  EXPECT_GT(c.g, 0.1f);
  EXPECT_LT(c.g, 0.7f);
  EXPECT_GT(c.a, 0.2f) << "alpha tweens too";
  Frames(9);
  // Exact comparison needs the end value itself to be written last; a sum of start and scaled
  // difference could be off by a rounding error.
  EXPECT_EQ(f, 0.7f);
  EXPECT_EQ(d, 0.1);
  EXPECT_EQ(v2, glm::vec2(0.3f, -0.9f));
  EXPECT_EQ(v3, glm::vec3(0.1f, 0.2f, 0.3f));
  EXPECT_EQ(v4, glm::vec4(0.7f));
  EXPECT_EQ(c, Color(0.1f, 0.7f, 0.3f, 0.2f));
  // Whole numbers count up through rounded values to the end.
  ASSERT_FALSE(counted.empty());
  EXPECT_EQ(counted.back(), 40);
  for (std::size_t k = 1; k < counted.size(); ++k) EXPECT_GE(counted[k], counted[k - 1]);
  // The count lasts 18 frames, so more than ten writes show that it moved in steps and did not
  // jump to 40.
  EXPECT_GT(counted.size(), 10u);
}

TEST_F(TweenTimingTest, AZeroOrNegativeDurationJumpsToTheEndInTheFirstFrame) {
  bool done = false;
  Tweens::LocalMoveX(transform, 3, 0).OnComplete([&] { done = true; });
  // Endless loops with no duration would never finish a frame if they were played one by one. Such
  // a tween ends in its first frame and is removed.
  Tweens::LocalMoveY(transform, 4, -1).SetLoops(-1);
  // Making the tween does not run it: even with no duration the completion waits for the next
  // frame.
  EXPECT_FALSE(done);
  Frames(1);
  EXPECT_TRUE(done);
  EXPECT_EQ(transform.LocalPosition(), glm::vec3(3, 4, 0));
  EXPECT_EQ(TweenSystem::Current().Count(), 0u);
}

TEST_F(TweenTimingTest, DelayedCallsRunOnceAfterTheirTime) {
  int calls = 0;
  float at = -1;
  Tweens::DelayedCall(0.5f, [&] {
    ++calls;
    at = Time::Now();
  });
  int realCalls = 0;
  world.SetTimeScale(0.25f);
  // Counts real time, so 30 frames are enough. The call above counts game time at a quarter of the
  // speed and needs 120.
  Tweens::DelayedCall(0.5f, [&] { ++realCalls; }).SetUpdate(true);
  Frames(30);
  EXPECT_EQ(realCalls, 1);
  EXPECT_EQ(calls, 0);
  Frames(90);
  EXPECT_EQ(calls, 1);
  // The clock read in the callback is game time, so it shows 0.5 although two seconds of frames
  // have passed.
  EXPECT_NEAR(at, 0.5f, 1e-4f);
  Frames(120);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(realCalls, 1);
}

TEST_F(TweenTimingTest, UiShorthandsWorkOnAnythingWithTheirProperties) {
  // The shorthand needs no base class here, just the Alpha and SetAlpha pair. The struct below
  // does the same with its anchored position.
  struct Label {
    float alpha = 1;
    float Alpha() const { return alpha; }
    void SetAlpha(float a) { alpha = a; }
  } label;
  struct Rect {
    glm::vec2 position{0, 0};
    glm::vec2 AnchoredPosition() const { return position; }
    void SetAnchoredPosition(const glm::vec2& p) { position = p; }
  } rect;
  Tweens::Fade(label, 0, 0.1f);
  Tweens::AnchoredMove(rect, {100, -50}, 0.1f);
  float image = 0;
  // The same fade also takes a getter and a setter, for a value that has no object around it.
  Tweens::Fade([&] { return image; }, [&](float a) { image = a; }, 1, 0.1f);
  Frames(6);
  EXPECT_EQ(label.alpha, 0.0f);
  EXPECT_EQ(rect.position, glm::vec2(100, -50));
  EXPECT_EQ(image, 1.0f);
}

}  // namespace
}  // namespace platform::tween_test
