/*
 * Builds a scene for each case and drives the panel from two sides: through the level manager,
 * whose level and progress changes the panel passes on to its labels and the chosen slider, and
 * through the panel's own fill, racer and developer button entry points. The scene has already run
 * its first frame, so level init is over when a test begins. The sliders that were not chosen are
 * read too, to show that nothing reached them.
 */
#include "ui/level_progress_panel.h"

#include <gtest/gtest.h>

#include "platform/log.h"
#include "ui/progress_scene.h"

namespace ui_test {
namespace {

using State = LevelManager::LevelStateType;

TEST(LevelProgressPanelTest, OnlyTheChosenSliderIsSwitchedOnAndInitialised) {
  struct Case {
    SliderType type;
    bool stage, fill, race;
  };
  const Case cases[] = {
      {SliderType::Stage, true, false, false},
      {SliderType::Fill, false, true, false},
      {SliderType::Race, false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    ProgressScene s(c.type);
    EXPECT_EQ(LevelProgressPanel::Instance(), s.panel);
    EXPECT_EQ(s.panel->_ProgressSliderType(), c.type);
    EXPECT_EQ(s.stage->Owner().ActiveSelf(), c.stage);
    EXPECT_EQ(s.fill->Owner().ActiveSelf(), c.fill);
    EXPECT_EQ(s.race->Owner().ActiveSelf(), c.race);
    // The level init reached only the active slider.
    EXPECT_EQ(s.stage->Indicators().size(), c.stage ? 3u : 0u);
    // This is the finish line's own flag, so it stays true even where the race slider above it is
    // switched off.
    EXPECT_EQ(s.race->finishLine->ActiveSelf(), true);
  }
}

TEST(LevelProgressPanelTest, LevelLabelsFollowTheLevelNumber) {
  ProgressScene s(SliderType::Fill);
  EXPECT_EQ(s.panel->currentLevelIndicator->text, "1");
  EXPECT_EQ(s.panel->nextLevelIndicator->text, "2");
  // No frame runs between the jump and the checks, so the labels have to change within the call.
  s.levels->GoToLevelImmediate(41);
  EXPECT_EQ(s.panel->currentLevelIndicator->text, "41");
  EXPECT_EQ(s.panel->nextLevelIndicator->text, "42");
}

TEST(LevelProgressPanelTest, FillGoesToTheChosenSliderAndFollowsTheProgress) {
  {
    ProgressScene s(SliderType::Stage);
    s.panel->SetFill(0.5f);
    EXPECT_FLOAT_EQ(s.panel->Fill(), 50) << "the stage slider reads back whole percent";
  }
  {
    ProgressScene s(SliderType::Fill);
    s.levels->SetProgress(0.4f);
    EXPECT_FLOAT_EQ(s.panel->Fill(), 0.4f);
    EXPECT_FLOAT_EQ(s.control->Value(), 0.4f);
    EXPECT_FLOAT_EQ(s.stage->Fill(), 0) << "the inactive sliders are left alone";
  }
  {
    ProgressScene s(SliderType::Race);
    s.levels->SetProgress(0.3f);
    EXPECT_FLOAT_EQ(s.panel->Fill(), 0.3f);
    // The fill slider is not the chosen one here, so neither level init nor the 0.3 reaches it and
    // it still holds its starting 0.75.
    EXPECT_FLOAT_EQ(s.fill->Fill(), 0.75f);
  }
}

TEST(LevelProgressPanelTest, DisabledPanelNoLongerFollows) {
  ProgressScene s(SliderType::Fill);
  // The disabled panel misses both changes below. The jump to level 3 keeps the progress at 0.9,
  // so enabling must read the current level and progress from the manager instead of waiting for
  // the next event.
  s.panel->SetEnabled(false);
  s.levels->SetProgress(0.9f);
  s.levels->GoToLevelImmediate(3);
  EXPECT_FLOAT_EQ(s.fill->Fill(), 0);
  EXPECT_EQ(s.panel->currentLevelIndicator->text, "1");
  s.panel->SetEnabled(true);
  EXPECT_FLOAT_EQ(s.fill->Fill(), 0.9f) << "enabling shows the state at once";
  EXPECT_EQ(s.panel->currentLevelIndicator->text, "3");
}

TEST(LevelProgressPanelTest, DeveloperButtonsJumpAndRestartInDevelopmentBuilds) {
  ProgressScene s(SliderType::Fill);
  int starts = 0;
  s.levels->OnLevelStart.Subscribe([&] { ++starts; });
  // The click both changes the level and starts it, without a touch on a start screen.
  s.panel->nextLevelButtonDEBUG->Click();
  EXPECT_EQ(s.levels->Level(), 2);
  EXPECT_EQ(s.levels->LevelState(), State::Playing);
  EXPECT_EQ(s.panel->currentLevelIndicator->text, "2");
  s.panel->previousLevelButtonDEBUG->Click();
  EXPECT_EQ(s.levels->Level(), 1);
  // The level is held at 1, yet this third click still restarts it, which brings the starts to 3.
  s.panel->previousLevelButtonDEBUG->Click();
  EXPECT_EQ(s.levels->Level(), 1) << "no level below 1";
  EXPECT_EQ(starts, 3) << "the level restarts every time";
}

TEST(LevelProgressPanelTest, DeveloperButtonsDoNothingInReleaseBuilds) {
  // 3 is the default number of marks, repeated only to reach the last argument, which turns the
  // development build off.
  ProgressScene s(SliderType::Fill, 3, false);
  s.panel->nextLevelButtonDEBUG->Click();
  s.panel->previousLevelButtonDEBUG->Click();
  EXPECT_EQ(s.levels->Level(), 1);
  EXPECT_EQ(s.levels->LevelState(), State::NotPlaying);
}

TEST(LevelProgressPanelTest, RacersReachTheRaceSliderOnlyWhenItIsChosen) {
  {
    ProgressScene s(SliderType::Fill);
    s.panel->RegisterRaceIndicator(0, platform::Color::White(), 0.5f);
    EXPECT_TRUE(s.race->Indicators().empty());
    // The capture begins after the registration, so it counts only the two updates, which together
    // leave one error.
    platform::LogCapture log;
    s.panel->UpdateRaceIndicatorProgress(0, 0.5f);
    s.panel->UpdateRaceIndicatorProgress(0, 0.6f);
    EXPECT_EQ(log.Count(platform::LogLevel::Error), 1) << "refused, and reported once";
  }
  {
    ProgressScene s(SliderType::Race);
    s.panel->RegisterRaceIndicator(0, platform::Color{1, 0, 0, 1}, 0);
    s.panel->UpdateRaceIndicatorProgress(0, 0.5f);
    ASSERT_EQ(s.race->Indicators().size(), 1u);
    EXPECT_FLOAT_EQ(s.race->Indicators()[0]->MarkRect->AnchoredPosition().x, kTrackWidth * 0.5f);
  }
}

}  // namespace
}  // namespace ui_test
