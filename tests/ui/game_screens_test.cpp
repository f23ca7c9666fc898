// The start, win and lose screens through a whole level, driven by a
// scripted finger through the real panel framework.
#include <gtest/gtest.h>

#include <memory>

#include "ui/screens_scene.h"

namespace ui_test {
namespace {

using platform::ui::PanelState;
using State = LevelManager::LevelStateType;

// Counts level starts through a subscription, so a second start would show even if the level state
// looked the same.
TEST(GameScreensTest, FirstTouchOnTheStartScreenClosesItAndStartsTheLevel) {
  ScreensScene s;
  ASSERT_EQ(s.start->State(), PanelState::Open);
  ASSERT_EQ(s.levels->LevelState(), State::NotPlaying);
  int starts = 0;
  s.levels->OnLevelStart.Subscribe([&] { ++starts; });

  // The finger is still down when the states are checked, so the press alone has to close the
  // screen and start the level; the release plays no part.
  s.finger.Press({100, 800});
  s.world.Frame(kFrame);
  EXPECT_EQ(s.start->State(), PanelState::Closing) << "closes with its animation";
  EXPECT_EQ(s.levels->LevelState(), State::Playing);
  s.finger.Release();
  // Thirty frames of 1/60 s give the closing animation half a second to end before the state is
  // expected to be Closed.
  s.Frames(30);
  EXPECT_EQ(s.start->State(), PanelState::Closed);

  s.TouchScreen();
  EXPECT_EQ(starts, 1) << "the closed start screen no longer listens";
}

// The touch lands at (100, 800), away from the result screen's button at the centre, so it must
// neither leave the Lost state nor bring back the start screen.
TEST(GameScreensTest, TouchesWhileAResultScreenIsOpenStartNothing) {
  ScreensScene s;
  s.TouchScreen();
  s.levels->LoseLevel();
  ASSERT_TRUE(s.lose->IsOpen());
  s.TouchScreen();
  s.Frames(30);
  EXPECT_EQ(s.levels->LevelState(), State::Lost);
  EXPECT_FALSE(s.start->IsOpen());
}

// Runs from stored preferences through a win to the next level. The stored values must be in place
// before the scene is built, because its constructor already runs the first frame.
TEST(GameScreensTest, WinningLevelSevenShowsItAndTheButtonLeadsToLevelEight) {
  auto prefs = std::make_shared<platform::PreferenceStore>();
  prefs->SetInt("Level", 7);
  prefs->SetInt("BestScore", 30);
  ScreensScene s(prefs);
  s.TouchScreen();
  // 25 stays below the stored best of 30, so the two labels must differ and a mix-up between them
  // would show.
  s.scores->SetScore(25);
  s.levels->WinLevel();
  ASSERT_EQ(s.win->State(), PanelState::Opening) << "opens by itself on the win";
  EXPECT_EQ(s.win->LevelText->text, "Level 7");
  EXPECT_EQ(s.win->ScoreText->text, "25");
  EXPECT_EQ(s.win->BestScoreText->text, "30") << "no prefix on the win screen";
  // Lets the opening animation run before the button is pressed.
  s.Frames(30);

  s.PressButton();
  EXPECT_EQ(s.levels->Level(), 8);
  EXPECT_EQ(s.levels->LevelState(), State::NotPlaying);
  EXPECT_TRUE(s.start->IsOpen());
  EXPECT_EQ(s.win->State(), PanelState::Closing) << "the exclusive start screen closes it";

  // The reopened start screen starts level 8 on the next touch.
  s.Frames(30);
  s.TouchScreen();
  EXPECT_EQ(s.levels->LevelState(), State::Playing);
  EXPECT_EQ(s.levels->Level(), 8);
}

// Plays four losing rounds in one scene, each going back to the start screen through the button,
// so values left over from an earlier round would show as well.
TEST(GameScreensTest, LoseScreenShowsTheTruncatedPercentageAndTheBar) {
  struct Case {
    float progress;
    const char* text;
  };
  // 0.005 is 0.5 percent and must read 0; 0.999 is 99.9 percent and must read 99, where rounding
  // would give 100. The bar keeps the exact fraction.
  const Case cases[] = {
      {0.005f, "0% Complete"}, {0.5f, "50% Complete"}, {0.999f, "99% Complete"}, {1.0f, "100% Complete"}};
  ScreensScene s;
  // The score drops from 12 to 4 while the best stays at 12, so the lose screen must show "4"
  // beside "Best: 12" in every round.
  s.scores->SetScore(12);
  s.scores->SetScore(4);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // The percentage counts from where the level started. Were the 0.005 of the first round left
    // in place, the second would show (0.5 - 0.005) / (1 - 0.005), which truncates to 49 instead
    // of 50.
    s.levels->SetProgress(0);  // a level that starts at 0, as the example game's
    s.TouchScreen();
    ASSERT_EQ(s.levels->LevelState(), State::Playing);
    s.levels->SetProgress(c.progress);
    s.levels->LoseLevel();
    ASSERT_TRUE(s.lose->IsOpen());
    EXPECT_EQ(s.lose->LevelText->text, "Level 1");
    EXPECT_TRUE(s.lose->AmountCompleteRect->Owner().ActiveSelf());
    EXPECT_EQ(s.lose->AmountCompleteText->text, c.text);
    EXPECT_FLOAT_EQ(s.lose->ProgressFill->FillAmount(), c.progress);
    EXPECT_EQ(s.lose->ScoreText->text, "4");
    EXPECT_EQ(s.lose->BestScoreText->text, "Best: 12");
    s.Frames(30);
    s.PressButton();
    EXPECT_EQ(s.levels->Level(), 1) << "a loss replays the level";
    EXPECT_TRUE(s.start->IsOpen());
    // Gives the start screen time to finish opening before the next round touches it.
    s.Frames(30);
  }
}

// The text and the fill get marker values first. The level then ends at 0.75, so a screen that
// still wrote to the hidden group would replace the 0.25 and the authored text. The level label is
// filled in all the same.
TEST(GameScreensTest, LoseScreenWithoutPercentageHidesTheGroupAndLeavesItAlone) {
  ScreensScene s;
  s.lose->showAmountComplete = false;
  s.lose->AmountCompleteText->text = "as authored";
  s.lose->ProgressFill->SetFillAmount(0.25f);
  s.TouchScreen();
  s.levels->SetProgress(0.75f);
  s.levels->LoseLevel();
  EXPECT_FALSE(s.lose->AmountCompleteRect->Owner().ActiveSelf());
  EXPECT_EQ(s.lose->AmountCompleteText->text, "as authored");
  EXPECT_FLOAT_EQ(s.lose->ProgressFill->FillAmount(), 0.25f);
  EXPECT_EQ(s.lose->LevelText->text, "Level 1");
}

// The labels are checked twice: once from the stored values, then after a level that beats the
// best of 120 with 130 and raises the coins from 36 to 48. The second check needs the start screen
// to refresh its text on reopening.
TEST(GameScreensTest, StartScreenShowsTheStoredBestAndCoinsAndWhatALevelAddedWhenItOpensAgain) {
  auto prefs = std::make_shared<platform::PreferenceStore>();
  prefs->SetInt("BestScore", 120);
  prefs->SetInt("Coins", 36);
  ScreensScene s(prefs);
  EXPECT_EQ(s.start->BestScoreText->text, "Best: 120") << "shown as the game opens";
  EXPECT_EQ(s.start->CoinsText->text, "Coins: 36");

  s.TouchScreen();
  s.scores->SetScore(130);
  s.scores->AddCoins(12);
  s.levels->WinLevel();
  s.Frames(30);
  s.PressButton();
  ASSERT_TRUE(s.start->IsOpen());
  EXPECT_EQ(s.start->BestScoreText->text, "Best: 130");
  EXPECT_EQ(s.start->CoinsText->text, "Coins: 48");
}

// At a loss the log stands at the player's own flag: the screen shows how much
// of the way from where the log started to their flag it got at best in this
// try, not where it ended.
TEST(GameScreensTest, LoseScreenShowsTheGroundGainedAtBestSinceTheLevelStarted) {
  ScreensScene s;
  // If this 0.9 counted as the peak, the result would be (0.9 - 0.5) / (1 - 0.5), or 80 percent.
  s.levels->SetProgress(0.9f);  // a progress from before the start does not count
  s.levels->SetProgress(0.5f);
  s.TouchScreen();
  // The level starts at 0.5 and peaks at 0.8, so the gain is 0.3 of the remaining 0.5, which is 60
  // percent. The later values, even those below the start, must not lower it.
  for (float p : {0.55f, 0.8f, 0.6f, 0.2f, 0.01f}) s.levels->SetProgress(p);
  s.levels->LoseLevel();
  EXPECT_EQ(s.lose->AmountCompleteText->text, "60% Complete");
  EXPECT_FLOAT_EQ(s.lose->ProgressFill->FillAmount(), 0.6f);

  s.Frames(30);
  s.PressButton();
  s.Frames(30);
  // Starts the second try at 0.5 again and only loses ground. A peak of 0.8 kept from the first
  // try would show 60 percent once more.
  s.levels->SetProgress(0.5f);
  s.TouchScreen();
  s.levels->SetProgress(0.0f);
  s.levels->LoseLevel();
  EXPECT_EQ(s.lose->AmountCompleteText->text, "0% Complete") << "the next try starts its own peak; no ground gained";
}

}  // namespace
}  // namespace ui_test
