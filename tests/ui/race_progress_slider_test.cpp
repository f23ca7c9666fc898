/*
 * Registers and moves racers on a 600-unit track and reads back each mark's colour and position,
 * where x is the progress times the track width. The slider keeps its marks in a list by index:
 * registering an index past the end adds a mark at the next free place, while updating one is
 * refused. Level init hides and resets the marks but keeps them, so the next registration reuses
 * them.
 */
#include "ui/race_progress_slider.h"

#include <gtest/gtest.h>

#include "platform/log.h"
#include "ui/progress_scene.h"

namespace ui_test {
namespace {

const platform::Color kRed{1, 0, 0, 1};
const platform::Color kGreen{0, 1, 0, 1};

glm::vec2 At(const RaceIndicatorBehaviour& indicator) { return indicator.MarkRect->AnchoredPosition(); }
// The true argument includes inactive marks, so hidden ones count as well.
std::size_t MarksInScene(const ProgressScene& s) {
  return s.race->Owner().GetComponentsInChildren<RaceIndicatorBehaviour>(true).size();
}

TEST(RaceProgressSliderTest, RacersGetTheNextFreeIndexAndUnknownIndicesAreRefused) {
  ProgressScene s(SliderType::Race);
  // The mark lands at index 0 and x = 600 * 0.25 = 150. The racer is known as 0 from here on,
  // which is why the later update of index 2 finds nothing.
  s.race->RegisterIndicator(2, kRed, 0.25f);  // no mark yet: made at index 0
  ASSERT_EQ(s.race->Indicators().size(), 1u);
  RaceIndicatorBehaviour& first = *s.race->Indicators()[0];
  EXPECT_EQ(first.MarkImage->color, kRed);
  EXPECT_EQ(At(first), (glm::vec2{kTrackWidth * 0.25f, 0}));
  EXPECT_EQ(first.Owner().Parent(), &s.race->indicatorsParent->Owner());

  platform::LogCapture log;
  s.race->UpdateIndicatorProgress(2, 0.9f);
  // A negative index makes no mark, unlike the 2 above. This call and the refused update log one
  // error between them.
  s.race->RegisterIndicator(-1, kGreen, 0.9f);
  EXPECT_EQ(At(first), (glm::vec2{kTrackWidth * 0.25f, 0})) << "nothing moves";
  EXPECT_EQ(first.MarkImage->color, kRed);
  EXPECT_EQ(s.race->Indicators().size(), 1u);
  EXPECT_EQ(log.Count(platform::LogLevel::Error), 1);

  s.race->UpdateIndicatorProgress(0, 1.5f);
  EXPECT_EQ(At(first), (glm::vec2{kTrackWidth * 1.5f, 0})) << "not clamped: past the end of the track";
}

TEST(RaceProgressSliderTest, LevelInitHidesEveryMarkUntilItsRacerIsRegisteredAgain) {
  ProgressScene s(SliderType::Race);
  s.race->RegisterIndicator(0, kRed, 0.5f);
  s.race->RegisterIndicator(1, kGreen, 0.7f);
  // Set before the level init, which carries the flag over to the finish line object.
  s.race->finishLineEnabled = false;
  s.levels->CompleteLevel();  // raises OnLevelInit
  ASSERT_EQ(s.race->Indicators().size(), 2u) << "the marks of the last level are found again";
  for (const auto& indicator : s.race->Indicators()) {
    EXPECT_FALSE(indicator->Owner().ActiveSelf());
    EXPECT_EQ(indicator->MarkImage->color, platform::Color::White());
    EXPECT_EQ(At(*indicator), (glm::vec2{0, 0}));
  }
  EXPECT_FALSE(s.race->finishLine->ActiveSelf());

  s.race->RegisterIndicator(0, kGreen, 0.1f);
  RaceIndicatorBehaviour& again = *s.race->Indicators()[0];
  EXPECT_TRUE(again.Owner().ActiveSelf());
  EXPECT_EQ(again.MarkImage->color, kGreen);
  EXPECT_EQ(At(again), (glm::vec2{kTrackWidth * 0.1f, 0}));
  EXPECT_EQ(MarksInScene(s), 2u) << "no new mark for a known racer";
}

TEST(RaceProgressSliderTest, DestroyedSliderLeavesTheLevelInitAlone) {
  ProgressScene s(SliderType::Race);
  std::size_t before = s.levels->OnLevelInit.Count();
  s.world.DestroyImmediate(s.race->Owner());
  EXPECT_EQ(s.levels->OnLevelInit.Count(), before - 2) << "both of its subscriptions are gone";
  // No check follows: the level init only has to run through without the destroyed slider.
  s.levels->CompleteLevel();
}

}  // namespace
}  // namespace ui_test
