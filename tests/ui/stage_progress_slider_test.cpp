/*
 * Sets the level progress and reads which stage marks end up filled. The slider truncates the
 * progress to whole percent and fills one mark for each full step of 100 / stages, in integer
 * division. Marks fill by animation, so the tests let frames pass before they compare. A filled
 * mark stays filled until the next level init.
 */
#include "ui/stage_progress_slider.h"

#include <gtest/gtest.h>

#include <vector>

#include "ui/progress_scene.h"

namespace ui_test {
namespace {

using Fills = std::vector<float>;

TEST(StageProgressSliderTest, WholeStagesFillTheirMarks) {
  struct Case {
    int stages;
    float progress;
    int percent;
    int filled;
  };
  // With 3 stages the step is 33, so 32 percent fills none, 66 fills two and 99 already fills all
  // three. With 7 the step is 14: 97 / 14 gives 6 and 98 / 14 gives 7. 0.325 counts as 32 percent,
  // and progress outside 0 to 1 is clamped first.
  const Case cases[] = {
      {3, 0.32f, 32, 0}, {3, 0.33f, 33, 1}, {3, 0.325f, 32, 0}, {3, 0.66f, 66, 2}, {3, 0.99f, 99, 3}, {3, 1.0f, 100, 3},
      {3, 1.7f, 100, 3}, {3, -1.0f, 0, 0},  {3, 0.125f, 12, 0}, {7, 0.97f, 97, 6}, {7, 0.98f, 98, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.stages) + " stages at " + std::to_string(c.progress));
    ProgressScene s(SliderType::Stage, c.stages);
    s.stage->SetStages(c.stages);
    s.Settle();
    s.levels->SetProgress(c.progress);
    s.Settle();
    EXPECT_FLOAT_EQ(s.stage->Fill(), static_cast<float>(c.percent));
    Fills expected(static_cast<std::size_t>(c.stages), 0.0f);
    for (int i = 0; i < c.filled; ++i) expected[static_cast<std::size_t>(i)] = 1;
    // The fills are compared exactly, so each animation must have ended; that is what the second
    // Settle is for.
    EXPECT_EQ(s.MarkFills(), expected);
  }
}

TEST(StageProgressSliderTest, LevelInitEmptiesTheMarksAgain) {
  ProgressScene s(SliderType::Stage);
  // 70 percent holds two full steps of 33, hence two marks.
  s.levels->SetProgress(0.7f);
  s.Settle();
  ASSERT_EQ(s.MarkFills(), (Fills{1, 1, 0}));
  s.levels->SetProgress(0.1f);
  s.Settle();
  EXPECT_EQ(s.MarkFills(), (Fills{1, 1, 0})) << "a lower progress empties nothing";
  s.levels->CompleteLevel();  // raises OnLevelInit
  s.Settle();
  EXPECT_EQ(s.MarkFills(), (Fills{0, 0, 0}));
}

TEST(StageProgressSliderTest, MarksBeyondTheStageCountAreHiddenByPositionAndComeBack) {
  ProgressScene s(SliderType::Stage, 6);
  s.stage->SetStages(4);
  ASSERT_EQ(s.stage->Indicators().size(), 4u);
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(s.marksByX[static_cast<std::size_t>(i)]->Owner().ActiveSelf(), i < 4) << "the rightmost two hide";
    if (i < 4) {
      // The scene makes its marks out of x order, so this holds only if the slider sorts them by
      // position.
      EXPECT_EQ(s.stage->Indicators()[static_cast<std::size_t>(i)].Get(), s.marksByX[static_cast<std::size_t>(i)]);
    }
  }
  s.levels->SetProgress(0.5f);  // step 25: two stages
  s.Settle();
  EXPECT_EQ(s.MarkFills(), (Fills{1, 1, 0, 0, 0, 0}));

  // The progress is not set again, so the slider itself has to apply the new step to the current
  // 50 percent.
  s.stage->SetStages(6);  // step 16 at 50 percent: three stages, and the hidden marks return
  s.Settle();
  EXPECT_EQ(s.stage->Indicators().size(), 6u);
  for (StageIndicatorBehaviour* mark : s.marksByX) EXPECT_TRUE(mark->Owner().ActiveSelf());
  EXPECT_EQ(s.MarkFills(), (Fills{1, 1, 1, 0, 0, 0}));
}

TEST(StageProgressSliderTest, NoStagesOrMoreThanAHundredFillNothing) {
  // 100 / 101 is a step of 0 and zero stages have no step at all, so even full progress must leave
  // the marks empty without a division by zero.
  for (int stages : {0, 101}) {
    SCOPED_TRACE(stages);
    ProgressScene s(SliderType::Stage, 3);
    s.stage->SetStages(stages);
    s.levels->SetProgress(1);
    s.Settle();
    for (StageIndicatorBehaviour* mark : s.marksByX) EXPECT_FLOAT_EQ(mark->stageCompletionMark->FillAmount(), 0);
  }
}

TEST(StageIndicatorBehaviourTest, EnablingEmptiesTheMarkAndFillingShowsIt) {
  ProgressScene s(SliderType::Stage);
  StageIndicatorBehaviour& mark = *s.marksByX[0];
  mark.Owner().SetActive(false);
  // Written while the mark is inactive, so that enabling it has something to empty.
  mark.stageCompletionMark->SetFillAmount(0.6f);
  mark.Owner().SetActive(true);
  EXPECT_FLOAT_EQ(mark.stageCompletionMark->FillAmount(), 0);
  EXPECT_FALSE(mark.IsComplete());
  mark.UpdateFillValue(1, 0.25f);
  // The mark counts as complete from the call on, while its picture is still filling: 8 frames
  // later it is part way, and the 20 frames of Settle finish it.
  EXPECT_TRUE(mark.IsComplete());
  s.Frames(8);
  float midway = mark.stageCompletionMark->FillAmount();
  EXPECT_GT(midway, 0);
  EXPECT_LT(midway, 1) << "animated, not set";
  s.Settle();
  EXPECT_FLOAT_EQ(mark.stageCompletionMark->FillAmount(), 1);
}

}  // namespace
}  // namespace ui_test
