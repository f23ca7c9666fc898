/*
 * Checks sequences, timelines that play tweens, waits and calls at set times. Each test builds a
 * timeline first and then advances the world, comparing positions and the order of the notes in
 * calls. Linear tweens are used where a position is checked part way, so it can be read straight
 * from the elapsed time. The cases go from simple appending to loops, yoyo, nesting, and kills
 * from outside and from a call on the timeline itself.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/scene/time.h"
#include "support/math_expect.h"
#include "tween_test_world.h"

namespace platform::tween_test {
namespace {

using test_support::VecNear;

class TweenSequenceTest : public TweenTest {
 protected:
  std::vector<std::string> calls;
  TweenCallback Note(std::string what) {
    return [this, what] { calls.push_back(what); };
  }
  float X() const { return transform.LocalPosition().x; }
  float Y() const { return transform.LocalPosition().y; }
  Tween LinearX(float to, float duration) { return Tweens::LocalMoveX(transform, to, duration).SetEase(Ease::Linear); }
};

TEST_F(TweenSequenceTest, AppendedTweensPlayInTurnAndReadTheirStartWhenReached) {
  TweenSequence s = Tweens::Sequence();
  // The second tween must read its start when it is reached, at 4. Had it read 0 while the
  // sequence was being built, it would run from 0 to 0 and x would not be 2 at frame 90.
  s.Append(LinearX(4, 1.0f)).Append(LinearX(0, 1.0f)).OnComplete(Note("done"));
  Frames(30);
  EXPECT_NEAR(X(), 2.0f, 1e-3f);
  Frames(60);
  EXPECT_NEAR(X(), 2.0f, 1e-3f) << "on its way back from 4";
  Frames(29);
  EXPECT_TRUE(calls.empty());
  Frames(1);
  EXPECT_EQ(X(), 0.0f);
  EXPECT_EQ(calls, (std::vector<std::string>{"done"}));
  EXPECT_FALSE(s);
}

TEST_F(TweenSequenceTest, IntervalsJoinsInsertsAndCallsLandOnTheTimeline) {
  TweenSequence s = Tweens::Sequence();
  // Timeline in seconds: x runs from 0 to 1, the joined y from 0 to 0.5, the interval lasts until
  // 1.5, and z runs from 1.5 to 2. Inserted items take absolute times, so their place in this
  // chain does not set when they play.
  s.AppendCallback(Note("0"))
      .Append(LinearX(1, 1.0f).OnComplete(Note("x done")))
      .Join(Tweens::LocalMoveY(transform, 2, 0.5f).OnComplete(Note("y done")))
      .AppendInterval(0.5f)
      .AppendCallback(Note("1.5"))
      .InsertCallback(0.25f, Note("0.25"))
      .Insert(1.5f, Tweens::LocalMoveZ(transform, 3, 0.5f).OnStart(Note("z start")));
  Frames(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"0"}));
  Frames(59);
  EXPECT_EQ(calls, (std::vector<std::string>{"0", "0.25", "y done", "x done"}));
  EXPECT_EQ(transform.LocalPosition(), glm::vec3(1, 2, 0));
  Frames(29);
  EXPECT_EQ(transform.LocalPosition().z, 0.0f) << "the interval waits";
  Frames(1);
  // The call and the z tween share the moment 1.5, and the one added first runs first.
  EXPECT_EQ(calls, (std::vector<std::string>{"0", "0.25", "y done", "x done", "1.5", "z start"}));
  Frames(30);
  EXPECT_EQ(transform.LocalPosition(), glm::vec3(1, 2, 3));
  EXPECT_FALSE(s);
}

TEST_F(TweenSequenceTest, ABigFrameStillPlaysEveryItemInOrder) {
  TweenSequence s = Tweens::Sequence();
  s.Append(LinearX(1, 0.1f).OnComplete(Note("a")))
      .AppendCallback(Note("b"))
      .Append(LinearX(5, 0.1f).OnStart(Note("c start")).OnComplete(Note("c")))
      .OnComplete(Note("done"));
  // One step of 0.25 s passes the whole 0.2 s timeline, so both tweens and the call between them
  // have to be played within a single frame.
  world.Frame(0.25f);
  EXPECT_EQ(calls, (std::vector<std::string>{"a", "b", "c start", "c", "done"}));
  EXPECT_EQ(X(), 5.0f);
}

TEST_F(TweenSequenceTest, AnEndlessRestartLoopGoesBackAndForthBetweenTwoPoints) {
  // A body moving between two points for ever: two linear legs, looped.
  transform.SetLocalPosition({-3, 1, 2});
  TweenSequence s = Tweens::Sequence();
  s.Append(LinearX(3, 3.0f)).Append(LinearX(-3, 3.0f));
  s.SetLoops(-1);
  for (int loop = 0; loop < 4; ++loop) {
    SCOPED_TRACE(loop);
    // A leg takes 180 frames, so samples 90 frames apart fall on the middle and the end of each
    // leg. The second leg ends at -3, where the first began, so the loop has no jump.
    Frames(90);
    EXPECT_NEAR(X(), 0.0f, 1e-3f);
    Frames(90);
    EXPECT_NEAR(X(), 3.0f, 1e-3f);
    Frames(90);
    EXPECT_NEAR(X(), 0.0f, 1e-3f);
    Frames(90);
    EXPECT_NEAR(X(), -3.0f, 1e-3f);
  }
  EXPECT_EQ(transform.LocalPosition().y, 1.0f);
  EXPECT_TRUE(s.IsPlaying());
  EXPECT_EQ(s.CompletedLoops(), 4);
  s.Kill();
  Frames(30);
  EXPECT_NEAR(X(), -3.0f, 1e-3f);
  EXPECT_EQ(TweenSystem::Current().Count(), 0u);
}

TEST_F(TweenSequenceTest, RestartLoopsReplayTheirCallsAndTheirTweensFromTheSameStart) {
  TweenSequence s = Tweens::Sequence();
  s.AppendCallback(Note("start"))
      .Append(LinearX(2, 0.5f).SetRelative().OnComplete(Note("moved")))
      .AppendCallback(Note("end"));
  s.SetLoops(3).OnStepComplete(Note("loop"));
  Frames(90);
  // The step callback comes after everything on the timeline, in the last loop as well. Three
  // loops that each added 2 would end at 6.
  EXPECT_EQ(calls, (std::vector<std::string>{"start", "moved", "end", "loop", "start", "moved", "end", "loop", "start",
                                             "moved", "end", "loop"}));
  EXPECT_EQ(X(), 2.0f) << "relative to the start it read once, not added up";
}

TEST_F(TweenSequenceTest, AYoyoLoopPlaysTheTimelineBackward) {
  TweenSequence s = Tweens::Sequence();
  s.Append(LinearX(1, 0.5f)).AppendCallback(Note("middle")).Append(Tweens::LocalMoveY(transform, 1, 0.5f));
  s.SetLoops(2, LoopType::Yoyo);
  Frames(60);
  EXPECT_TRUE(VecNear(transform.LocalPosition(), {1, 1, 0}));
  Frames(15);
  EXPECT_EQ(X(), 1.0f);
  EXPECT_LT(Y(), 1.0f) << "the last tween runs back first";
  // This is frame 105, 45 frames into the way back. The y tween has been undone and the x tween is
  // half undone, at 0.5.
  Frames(30);
  EXPECT_NEAR(X(), 0.5f, 1e-3f);
  EXPECT_EQ(Y(), 0.0f);
  Frames(15);
  EXPECT_EQ(transform.LocalPosition(), glm::vec3(0, 0, 0));
  // The call sits at 0.5 s and is passed once in each direction.
  EXPECT_EQ(calls, (std::vector<std::string>{"middle", "middle"}));
  EXPECT_FALSE(s);
}

TEST_F(TweenSequenceTest, SequencesNestAndTheOuterOneDrivesTheInner) {
  TweenSequence inner = Tweens::Sequence();
  inner.Append(LinearX(1, 0.5f)).AppendCallback(Note("inner end"));
  // Two loops of 0.5 s make the inner sequence one second long. After the interval it fills the
  // outer timeline from 0.5 to 1.5 s and turns at frame 60.
  inner.SetLoops(2, LoopType::Yoyo);
  TweenSequence outer = Tweens::Sequence();
  outer.AppendInterval(0.5f).Append(inner).AppendCallback(Note("outer end"));
  Frames(30);
  EXPECT_NEAR(X(), 0.0f, 1e-3f);
  Frames(30);
  EXPECT_NEAR(X(), 1.0f, 1e-3f);
  inner.Kill();  // driven by the outer sequence: no effect
  Frames(60);
  EXPECT_EQ(X(), 0.0f);
  // A call at the turn of a yoyo runs once: the turn is one moment.
  EXPECT_EQ(calls, (std::vector<std::string>{"inner end", "outer end"}));
}

TEST_F(TweenSequenceTest, KillWithCompleteFinishesTheWholeTimeline) {
  TweenSequence s = Tweens::Sequence();
  s.Append(LinearX(1, 1.0f)).AppendCallback(Note("call")).Append(Tweens::LocalMoveY(transform, 2, 1.0f));
  s.OnComplete(Note("done"));
  Frames(10);
  // Completing runs the rest of the timeline at once: x and y reach their ends, and the call still
  // ahead runs before the completion.
  s.Kill(true);
  EXPECT_EQ(transform.LocalPosition(), glm::vec3(1, 2, 0));
  EXPECT_EQ(calls, (std::vector<std::string>{"call", "done"}));
  EXPECT_FALSE(s);
}

TEST_F(TweenSequenceTest, ACallOnTheTimelineMayKillItsSequence) {
  TweenSequence s = Tweens::Sequence();
  s.Append(LinearX(1, 0.5f)).AppendCallback([&] { s.Kill(); }).Append(Tweens::LocalMoveY(transform, 2, 0.5f));
  s.OnComplete(Note("done"));
  // The step reaches 0.75 s, past the call at 0.5 s, so the kill has to keep the y tween from
  // starting within the same frame. The frames after it show that nothing resumes.
  world.Frame(0.75f);
  Frames(60);
  EXPECT_EQ(transform.LocalPosition(), glm::vec3(1, 0, 0));
  EXPECT_TRUE(calls.empty());
}

TEST_F(TweenSequenceTest, ASequenceStoresInAPlainTweenSlot) {
  // The local sequence handle is gone when the lambda returns, but its tween plays on, now held
  // through a plain handle.
  Tween slot = [&] {
    TweenSequence s = Tweens::Sequence();
    s.Append(LinearX(1, 1.0f));
    return s;
  }();
  Frames(30);
  EXPECT_TRUE(slot.IsPlaying());
  slot.Kill();
  Frames(60);
  EXPECT_NEAR(X(), 0.5f, 1e-3f);
}

}  // namespace
}  // namespace platform::tween_test
