/*
 * Drives tweens frame by frame and checks what happens when they are killed, paused, restarted or
 * given new values, both from the test body and from inside their own callbacks. A test makes a
 * tween on the fixture's transform, steps the world by sixtieths of a second with Frames, then
 * compares positions and the order of the names collected in calls. Expected numbers follow from
 * frame counts: a one-second tween needs 60 frames. A handle converts to false once its tween has
 * left the system, and many checks rest on that.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/scene/time.h"
#include "tween_test_world.h"

namespace platform::tween_test {
namespace {

class TweenControlTest : public TweenTest {
 protected:
  std::vector<std::string> calls;
  // The returned callback holds its own copy of the name but only a pointer to the fixture, so it
  // must not run after the fixture is gone.
  TweenCallback Note(std::string what) {
    return [this, what] { calls.push_back(what); };
  }
};

// A plain kill leaves the value where the last frame put it and runs only the kill callback, once.
// The 60 further frames would carry a surviving tween to 10 and add a completion.
TEST_F(TweenControlTest, KillStopsWhereTheTweenStandsWithoutCompleting) {
  Tween move = Tweens::LocalMoveX(transform, 10, 1.0f).OnComplete(Note("complete")).OnKill(Note("kill"));
  Frames(30);
  float x = transform.LocalPosition().x;
  move.Kill();
  EXPECT_FALSE(move);
  EXPECT_EQ(calls, (std::vector<std::string>{"kill"}));
  Frames(60);
  EXPECT_EQ(transform.LocalPosition().x, x);
  EXPECT_EQ(calls, (std::vector<std::string>{"kill"}));
}

TEST_F(TweenControlTest, KillWithCompleteJumpsToTheEndAndRunsTheCompletion) {
  // Three yoyo loops run 0 to 10, 10 to 0 and 0 to 10 again, so completing must land on 10. An
  // even count would land on 0.
  Tween move = Tweens::LocalMoveX(transform, 10, 1.0f)
                   .SetLoops(3, LoopType::Yoyo)
                   .OnUpdate(Note("update"))
                   .OnComplete(Note("complete"))
                   .OnKill(Note("kill"));
  Frames(1);
  // Drops the update noted by the first frame, so the list below holds just what the kill itself
  // runs: one update for the whole jump, not one per skipped loop.
  calls.clear();
  move.Kill(true);
  EXPECT_EQ(transform.LocalPosition().x, 10.0f) << "an odd yoyo ends at the end";
  EXPECT_EQ(calls, (std::vector<std::string>{"update", "complete", "kill"}));
  EXPECT_FALSE(move);
}

TEST_F(TweenControlTest, KillWithCompleteBeforeTheFirstFrameStillReadsTheStart) {
  transform.SetLocalPosition({2, 0, 0});
  // The kill comes with the whole delay still unspent, so it has to read the start value itself: 2
  // plus the relative 3 gives 5. The start callback runs then too.
  Tween move = Tweens::LocalMoveX(transform, 3, 1.0f).SetRelative().SetDelay(5).OnStart(Note("start"));
  move.Kill(true);
  EXPECT_EQ(transform.LocalPosition().x, 5.0f);
  EXPECT_EQ(calls, (std::vector<std::string>{"start"}));
}

TEST_F(TweenControlTest, AnEndedTweensHandleIsAbsentAndEveryCallOnItIsHarmless) {
  bool completed = false;
  Tween move = Tweens::LocalMoveX(transform, 1, 0.1f).OnComplete([&] { completed = true; });
  // The tween lasts 0.1 s, which is six frames, so ten leave it finished and removed.
  Frames(10);
  ASSERT_TRUE(completed);
  Tween copy = move;
  EXPECT_FALSE(copy);
  EXPECT_FALSE(copy.IsPlaying());
  copy.Kill();
  copy.Kill(true);
  copy.Complete();
  copy.Restart();
  copy.Pause();
  copy.ChangeEndValue(5.0f);
  // Were this to reach a live tween, the new completion would set the flag back to false and the
  // check after the next frames would fail.
  copy.SetLoops(3).SetEase(Ease::InBack).OnComplete([&] { completed = false; });
  Frames(10);
  EXPECT_TRUE(completed);
  EXPECT_EQ(transform.LocalPosition().x, 1.0f);
  Tween empty;
  empty.Kill();
  EXPECT_FALSE(empty);
  EXPECT_TRUE(empty == copy) << "both absent";
}

TEST_F(TweenControlTest, ASlotKillsItsOldTweenBeforeStartingTheNext) {
  Tween slot;
  int ups = 0;
  // Each round plays 6 frames of a 30-frame tween, so no tween ends inside the loop. The first
  // kill acts on an empty slot.
  for (int i = 0; i < 5; ++i) {
    slot.Kill();
    slot = Tweens::LocalMoveY(transform, static_cast<float>(i), 0.5f).OnComplete([&] { ++ups; });
    Frames(6);
  }
  EXPECT_EQ(TweenSystem::Current().Count(), 1u);
  Frames(30);
  // A plain kill runs no completion, so of the five tweens only the last one counts, and it ends
  // at 4.
  EXPECT_EQ(ups, 1);
  EXPECT_EQ(transform.LocalPosition().y, 4.0f);
}

TEST_F(TweenControlTest, PauseHoldsTheTweenAndPlayGoesOn) {
  Tween move = Tweens::LocalMoveX(transform, 1, 1.0f).SetEase(Ease::Linear);
  Frames(30);
  move.Pause();
  EXPECT_FALSE(move.IsPlaying());
  Frames(60);
  EXPECT_NEAR(transform.LocalPosition().x, 0.5f, 1e-4f);
  move.Play();
  // With the 30 frames before the pause this makes 59 of the 60 needed. The paused frames must not
  // count, so the next single frame is the one that finishes.
  Frames(29);
  EXPECT_LT(transform.LocalPosition().x, 1.0f);
  Frames(1);
  EXPECT_EQ(transform.LocalPosition().x, 1.0f);
}

TEST_F(TweenControlTest, RestartPlaysAgainFromTheFirstStart) {
  transform.SetLocalPosition({1, 0, 0});
  // Auto-kill is turned off so the handle outlives the completion; otherwise the restart below
  // would act on an absent tween.
  Tween move = Tweens::LocalMoveX(transform, 3, 1.0f).SetAutoKill(false).OnComplete(Note("complete"));
  Frames(60);
  EXPECT_TRUE(move.IsComplete());
  EXPECT_TRUE(move) << "kept once complete";
  move.Restart();
  EXPECT_EQ(transform.LocalPosition().x, 1.0f) << "the start is written at once";
  EXPECT_TRUE(move.IsPlaying());
  Frames(60);
  EXPECT_EQ(transform.LocalPosition().x, 3.0f);
  EXPECT_EQ(calls, (std::vector<std::string>{"complete", "complete"}));
}

TEST_F(TweenControlTest, RestartReplaysTheDelayUnlessToldNotTo) {
  Tween move = Tweens::LocalMoveX(transform, 1, 0.5f).SetDelay(0.5f).SetAutoKill(false);
  // Half a second of delay and half a second of movement fill exactly 60 frames.
  Frames(60);
  EXPECT_EQ(transform.LocalPosition().x, 1.0f);
  move.Restart();
  Frames(29);
  EXPECT_EQ(transform.LocalPosition().x, 0.0f) << "back at the start, waiting";
  // Passing false skips the delay, so a single frame is enough to move. The earlier restart still
  // had one frame of its 30-frame delay left.
  move.Restart(false);
  Frames(1);
  EXPECT_GT(transform.LocalPosition().x, 0.0f);
  // A delay set after the tween began playing does not stop it again.
  move.SetDelay(5);
  // Together with the one frame since the last restart this gives 30 frames, the full 0.5 s of
  // movement.
  Frames(29);
  EXPECT_EQ(transform.LocalPosition().x, 1.0f);
}

// A counter shown on screen and counted toward new values by one reused
// integer tween, as a score display does.
class TweenCountingTest : public TweenControlTest {
 protected:
  int shown = 10;
  std::vector<int> written;
  Tween counter;

  // The first call creates the tween, and later calls reuse it with the number on screen as the
  // new start. This relies on auto-kill being off, which keeps the handle valid after the count
  // completes.
  void CountTo(int value) {
    if (counter) {
      counter.ChangeValues(shown, value, 0.3f);
    } else {
      counter = Tweens::To([this] { return shown; }, [this](int v) { written.push_back(shown = v); }, value, 0.3f)
                    .SetAutoKill(false);
    }
  }
};

TEST_F(TweenCountingTest, AChangeMidwayContinuesFromTheNumberShown) {
  CountTo(40);
  // Nine frames are 0.15 s, half of the count. The 18 frames after the change are a full 0.3 s,
  // since new values play the whole duration again.
  Frames(9);
  const int midway = shown;
  EXPECT_GT(midway, 10);
  EXPECT_LT(midway, 40);
  written.clear();
  CountTo(50);
  Frames(18);
  EXPECT_EQ(shown, 50);
  ASSERT_FALSE(written.empty());
  EXPECT_EQ(written.front(), midway) << "no jump back to 10";
  for (std::size_t i = 1; i < written.size(); ++i) EXPECT_GE(written[i], written[i - 1]);
}

TEST_F(TweenCountingTest, AKeptTweenCountsAgainAfterCompleting) {
  CountTo(40);
  Frames(30);
  EXPECT_EQ(shown, 40);
  EXPECT_TRUE(counter.IsComplete());
  // New values set a completed tween playing again, here downward from 40 to 25, without adding a
  // second tween to the system.
  CountTo(25);
  EXPECT_TRUE(counter.IsPlaying());
  Frames(18);
  EXPECT_EQ(shown, 25);
  EXPECT_EQ(TweenSystem::Current().Count(), 1u);
}

TEST_F(TweenControlTest, ChangingOneEndKeepsTheOther) {
  transform.SetLocalPosition({0, 0, 0});
  Tween move = Tweens::LocalMoveX(transform, 10, 1.0f).SetEase(Ease::Linear);
  Frames(30);
  // The start stays 0 and the time begins again, so 30 frames later the linear tween is half way
  // to 20, at 10.
  move.ChangeEndValue(20.0f);
  EXPECT_EQ(transform.LocalPosition().x, 0.0f) << "back at its first start";
  Frames(30);
  EXPECT_NEAR(transform.LocalPosition().x, 10.0f, 1e-3f);

  move.ChangeEndValue(0, true);  // an int for a float tween converts
  Frames(30);
  EXPECT_NEAR(transform.LocalPosition().x, 5.0f, 1e-3f) << "from 10, where it stood, to 0";

  // The end stays 0 from the change before. The new start is written at once, without waiting for
  // a frame.
  move.ChangeStartValue(-4.0f);
  EXPECT_EQ(transform.LocalPosition().x, -4.0f);
  Frames(60);
  EXPECT_EQ(transform.LocalPosition().x, 0.0f);
}

TEST_F(TweenControlTest, KillByTargetStopsOnlyThatObjectsTweens) {
  SceneObject& other = world.CreateObject("B");
  Tweens::LocalMoveX(transform, 1, 1.0f);
  Tweens::Scale(transform, 2, 1.0f);
  Tween others = Tweens::LocalMoveX(other.GetTransform(), 1, 1.0f);
  // The result is the number of tweens stopped. They were made on the transform, yet are found
  // through the object that owns it.
  EXPECT_EQ(Tweens::Kill(object), 2);
  Frames(60);
  EXPECT_EQ(transform.LocalPosition().x, 0.0f);
  EXPECT_EQ(transform.LocalScale(), glm::vec3(1));
  EXPECT_EQ(other.GetTransform().LocalPosition().x, 1.0f);
}

// --- Callbacks that change tweens while the tweens advance

TEST_F(TweenControlTest, AnUpdateThatKillsALaterTweenStopsItInTheSameFrame) {
  SceneObject& other = world.CreateObject("B");
  Tween later;
  // This tween is made first and advances first. With the default OutQuad ease it passes 0.5 in
  // frame 18 (0.51 at 0.3 s), so the linear one must stay at its frame 17 value, about 0.283.
  Tween first = Tweens::LocalMoveX(transform, 1, 1.0f).OnUpdate([&] {
    if (transform.LocalPosition().x > 0.5f) later.Kill();
  });
  later = Tweens::LocalMoveX(other.GetTransform(), 1, 1.0f).SetEase(Ease::Linear).OnComplete(Note("later"));
  float before = 0, stoppedAt = -1;
  for (int i = 0; i < 60 && stoppedAt < 0; ++i) {
    before = other.GetTransform().LocalPosition().x;
    Frames(1);
    if (!later) stoppedAt = other.GetTransform().LocalPosition().x;
  }
  ASSERT_GT(stoppedAt, 0.0f);
  EXPECT_EQ(stoppedAt, before) << "not written in the frame of the kill";
  Frames(60);
  EXPECT_EQ(other.GetTransform().LocalPosition().x, stoppedAt);
  EXPECT_TRUE(calls.empty());
}

TEST_F(TweenControlTest, ATweenThatKillsItselfInItsUpdateGetsNoMoreCalls) {
  // Declared before the tween is made so that the update callback can capture the handle by
  // reference and find it filled in when it runs.
  Tween self;
  self = Tweens::LocalMoveX(transform, 1, 1.0f)
             .OnUpdate([&] {
               calls.push_back("update");
               if (calls.size() == 3) self.Kill();
             })
             .OnStepComplete(Note("step"))
             .OnComplete(Note("complete"))
             .OnKill(Note("kill"));
  Frames(60);
  EXPECT_EQ(calls, (std::vector<std::string>{"update", "update", "update", "kill"}));
}

TEST_F(TweenControlTest, ACompletionThatStartsTheNextTweenLosesNoTime) {
  float secondDoneAt = -1;
  // The second tween must count from the moment the first one ends. If it began a frame late, it
  // would finish near 2.017 s, outside the tolerance.
  Tweens::LocalMoveX(transform, 1, 1.0f).OnComplete([&] {
    Tweens::LocalMoveY(transform, 1, 1.0f).OnComplete([&] { secondDoneAt = Time::Now(); });
  });
  Frames(130);
  EXPECT_NEAR(secondDoneAt, 2.0f, 1e-4f);
  EXPECT_EQ(transform.LocalPosition(), glm::vec3(1, 1, 0));
}

TEST_F(TweenControlTest, ACompletionThatRestartsItsOwnTweenLoopsIt) {
  int rounds = 0;
  Tween loop;
  // The first two completions restart the tween and the third does not, so it plays 90 frames in
  // all and then rests, kept because auto-kill is off.
  loop = Tweens::LocalMoveX(transform, 1, 0.5f).SetEase(Ease::Linear).SetAutoKill(false).OnComplete([&] {
    if (++rounds < 3) loop.Restart();
  });
  Frames(15);
  EXPECT_NEAR(transform.LocalPosition().x, 0.5f, 1e-3f);
  Frames(120);
  EXPECT_EQ(rounds, 3);
  EXPECT_EQ(transform.LocalPosition().x, 1.0f);
  EXPECT_TRUE(loop.IsComplete());
}

TEST_F(TweenControlTest, CallbacksMayStartManyTweensAndKillAllWhileTweensAdvance) {
  // Hundreds of tweens made in one callback grow the list under the running
  // update; the rest of that frame must still advance safely.
  std::vector<float> values(300, 0.0f);
  int late = 0;
  Tweens::LocalMoveX(transform, 1, 0.1f).OnComplete([&] {
    // Each tween holds a reference to its own element, which stays valid because the vector is
    // never resized.
    for (float& v : values) Tweens::To([&v] { return v; }, [&v](float x) { v = x; }, 1.0f, 0.2f);
  });
  for (int i = 0; i < 50; ++i) {
    Tweens::To([] { return 0.0f; }, [&late](float) { ++late; }, 1.0f, 10.0f);
  }
  Frames(6);
  // Frame 6 completes the 0.1 s tween, which is then removed: the 300 new tweens and the 50 long
  // ones remain.
  EXPECT_EQ(TweenSystem::Current().Count(), 350u);
  Frames(12);
  for (float v : values) EXPECT_EQ(v, 1.0f);

  int killer = 0;
  Tweens::DelayedCall(0.05f, [&] { killer = Tweens::KillAll(); });
  Frames(3);
  EXPECT_EQ(killer, 51) << "the 50 long tweens and the delayed call itself";
  EXPECT_EQ(TweenSystem::Current().Count(), 0u);
  // The long tweens call their setter as they advance, so a count that stands still shows that
  // none of them survived.
  const int lateBefore = late;
  Frames(3);
  EXPECT_EQ(late, lateBefore);
}

}  // namespace
}  // namespace platform::tween_test
