/*
 * Checks what the game controller carries from level to level: the count labels, the colours of
 * the two sides, the number of completed levels and the ads. The tests drive the level manager
 * through start, result and completion, and the controller reacts to those events. Completions are
 * what advance the level count, the colour change and the ad requests, so most tests simply play
 * several levels in a row.
 */
#include "battle/game_controller.h"

#include <gtest/gtest.h>

#include "battle_fixture.h"

namespace battle_test {
namespace {

class GameControllerTest : public BattleTest {
 protected:
  // One level from start to the result screen's button.
  void PlayLevel(bool win) {
    manager->StartLevel();
    if (win) {
      manager->WinLevel();
    } else {
      manager->LoseLevel();
    }
    manager->CompleteLevel();
  }
  // The two checks cover six materials, three for each side, so a change that swaps only some of
  // them satisfies neither.
  bool PlayerWearsOrange() const {
    return controller->GetCurrentPlayerMaterial() == &orange &&
           controller->GetCurrentPlayerStartZoneMaterial() == &orangeZone &&
           controller->GetCurrentBigScalePlayerMaterial() == &orangeBig &&
           controller->GetCurrentBotMaterial() == &blue && controller->GetCurrentBotStartZoneMaterial() == &blueZone &&
           controller->GetCurrentBigScaleBotMaterial() == &blueBig;
  }
  bool PlayerWearsBlue() const {
    return controller->GetCurrentPlayerMaterial() == &blue &&
           controller->GetCurrentPlayerStartZoneMaterial() == &blueZone &&
           controller->GetCurrentBigScalePlayerMaterial() == &blueBig &&
           controller->GetCurrentBotMaterial() == &orange &&
           controller->GetCurrentBotStartZoneMaterial() == &orangeZone &&
           controller->GetCurrentBigScaleBotMaterial() == &orangeBig;
  }
  // Alpha is left out because the labels fade in and out, while the side is told by the other
  // three channels.
  static bool SameHue(const platform::Color& a, const platform::Color& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b;
  }
};

TEST_F(GameControllerTest, AFreshLaunchPutsThePlayerInOrangeAndTheLevelStartShowsTheCounts) {
  EXPECT_TRUE(PlayerWearsOrange());
  EXPECT_TRUE(controller->PlayerColorIsOrange());
  // A stale text shows that the start of the level writes the label itself, even when the count is
  // 0.
  playersLabel->text = "12";       // left from an earlier level
  controller->ChangeBotsCount(2);  // a new level's spawners report what they hold
  controller->ChangePlayersCount(0);
  manager->StartLevel();
  EXPECT_EQ(playersLabel->text, "0");
  EXPECT_EQ(botsLabel->text, "2");
  // The labels fade rather than jump, so alpha is compared only after the fade has had time to
  // end.
  Seconds(0.15f);
  EXPECT_FLOAT_EQ(playersLabel->Alpha(), 1);
  EXPECT_FLOAT_EQ(botsLabel->Alpha(), 1);
  controller->ChangePlayersCount(17);
  controller->ChangeBotsCount(0);
  EXPECT_EQ(playersLabel->text, "17");
  EXPECT_EQ(botsLabel->text, "0");
  manager->WinLevel();
  manager->CompleteLevel();
  Seconds(0.15f);
  EXPECT_FLOAT_EQ(playersLabel->Alpha(), 0) << "faded out at the completion";
}

TEST_F(GameControllerTest, SidesChangeEveryThirdCompletionWinOrLoseAndTheLabelsFollow) {
  // Wins and losses are mixed, with a win at the third completion and a win at the sixth, while
  // losses fall between them and count equally.
  const bool results[] = {true, false, true, false, false, true, true};
  for (int i = 0; i < 7; ++i) {
    PlayLevel(results[i]);
    int completed = i + 1;
    // Integer division gives the number of changes so far: 2 / 3 is 0 and orange, 3 / 3 is 1 and
    // blue, 6 / 3 is 2 and orange again.
    bool inBlue = (completed / 3) % 2 == 1;
    EXPECT_EQ(controller->CurrentLevel(), completed);
    EXPECT_TRUE(inBlue ? PlayerWearsBlue() : PlayerWearsOrange()) << "after " << completed << " completions";
    EXPECT_EQ(controller->PlayerColorIsOrange(), !inBlue);
    EXPECT_TRUE(SameHue(playersLabel->color, inBlue ? BLUE_TEXT : ORANGE_TEXT)) << "after " << completed;
    EXPECT_TRUE(SameHue(botsLabel->color, inBlue ? ORANGE_TEXT : BLUE_TEXT)) << "after " << completed;
  }
}

TEST_F(GameControllerTest, AnOffsetOfOneChangesSidesAfterEveryCompletion) {
  controller->colorChangeOffset = 1;
  for (int i = 1; i <= 4; ++i) {
    PlayLevel(i % 2 == 0);
    EXPECT_TRUE(i % 2 == 1 ? PlayerWearsBlue() : PlayerWearsOrange()) << "after " << i;
  }
}

TEST_F(GameControllerTest, TheNextLevelsCharactersWearTheNewColours) {
  // Three completions bring the first change of sides, so characters spawned afterwards must take
  // the swapped materials.
  for (int i = 0; i < 3; ++i) PlayLevel(true);
  manager->StartLevel();
  CharacterBehaviour& player = Spawn(CharacterTemplate(), {0, 1.5f, 0});
  CharacterBehaviour& bot = Spawn(CharacterTemplate({.bot = true}), {0, 1.5f, 10});
  EXPECT_EQ(player._renderer->SharedMaterial(), &blue);
  EXPECT_EQ(bot._renderer->SharedMaterial(), &orange);
}

TEST_F(GameControllerTest, WithAdsThatAlwaysLoadTheFirstThirdAndFifthCompletionsShowOne) {
  std::vector<bool> shown;
  for (int i = 0; i < 6; ++i) {
    int before = platform::InterstitialAd::ShownCount();
    // The second and fifth levels are lost. The fifth still shows an ad and the second does not,
    // so the result is not what decides.
    PlayLevel(i % 3 != 1);
    shown.push_back(platform::InterstitialAd::ShownCount() > before);
  }
  EXPECT_EQ(shown, (std::vector<bool>{true, false, true, false, true, false}));
  // The counter goes up with each request, including those that show nothing, and that is what
  // makes every other one show.
  EXPECT_EQ(ads->ShowedAdsCount(), 6) << "every completion asked";
}

TEST_F(GameControllerTest, ReenablingPutsOrangeBackAndTheNextChangeStillChangesSides) {
  // The change came at the third completion, so after four the player is still in blue.
  for (int i = 0; i < 4; ++i) PlayLevel(true);
  ASSERT_TRUE(PlayerWearsBlue());
  controller->SetEnabled(false);
  controller->SetEnabled(true);
  EXPECT_TRUE(PlayerWearsOrange());
  EXPECT_TRUE(controller->PlayerColorIsOrange()) << "the side flag agrees with the materials";
  EXPECT_EQ(controller->CurrentLevel(), 4) << "the count is kept";
  // The fifth completion is not a multiple of three, so the orange restored by enabling stays.
  PlayLevel(true);
  EXPECT_TRUE(PlayerWearsOrange());
  // The change flips the current side and does not derive it from the count; from the count alone,
  // 6 / 3 = 2 would mean orange.
  PlayLevel(true);
  EXPECT_TRUE(PlayerWearsBlue()) << "the 6th completion changes sides";
}

}  // namespace
}  // namespace battle_test
