#include "battle/game_controller.h"

#include <string>

#include "core/level_manager.h"
#include "platform/tween/tweens.h"
#include "services/ad_manager.h"

void GameController::Describe(platform::FieldVisitor& visitor) {
  platform::VisitField(visitor, "botsCount", botsCount);
  platform::VisitField(visitor, "playersCount", playersCount);
  platform::VisitField(visitor, "orangeMaterial", orangeMaterial);
  platform::VisitField(visitor, "blueMaterial", blueMaterial);
  platform::VisitField(visitor, "orangeStartZoneMaterial", orangeStartZoneMaterial);
  platform::VisitField(visitor, "blueStartZoneMaterial", blueStartZoneMaterial);
  platform::VisitField(visitor, "bigScale1Material", bigScale1Material);
  platform::VisitField(visitor, "bigScale2Material", bigScale2Material);
  platform::VisitField(visitor, "colorChangeOffset", colorChangeOffset);
}

void GameController::OnEnabled() {
  SceneSingleton::OnEnabled();
  // The flag follows the materials, or the next change of sides would
  // hand the player the set it already wears.
  WearSets(true);
  if (LevelManager* manager = LevelManager::Instance()) {
    subscriptions_ = {manager->OnLevelStart.Connect(this, &GameController::OnLevelStart),
                      manager->OnLevelComplete.Connect(this, &GameController::OnLevelComplete)};
  }
}

void GameController::OnDisabled() {
  SceneSingleton::OnDisabled();
  subscriptions_.Clear();
}

void GameController::WearSets(bool playerOrange) {
  currentPlayerMaterial = playerOrange ? orangeMaterial : blueMaterial;
  currentPlayerStartZoneMaterial = playerOrange ? orangeStartZoneMaterial : blueStartZoneMaterial;
  currentBigScalePlayerMaterial = playerOrange ? bigScale1Material : bigScale2Material;
  currentBotMaterial = playerOrange ? blueMaterial : orangeMaterial;
  currentBotStartZoneMaterial = playerOrange ? blueStartZoneMaterial : orangeStartZoneMaterial;
  currentBigScaleBotMaterial = playerOrange ? bigScale2Material : bigScale1Material;
  playerColorIsOrange = playerOrange;
}

void GameController::FadeLabels(float alpha) {
  if (botsCount) botsFade_.Start(platform::Tweens::Fade(*botsCount, alpha, LABEL_FADE_SECONDS));
  if (playersCount) playersFade_.Start(platform::Tweens::Fade(*playersCount, alpha, LABEL_FADE_SECONDS));
}

void GameController::OnLevelStart() {
  // The counts as they stand (the new level's spawners have reported theirs)
  // rather than a fixed "1": no character is there yet when the level starts.
  ChangeBotsCount(bots_);
  ChangePlayersCount(players_);
  FadeLabels(1);
  if (AdManager* ads = AdManager::Instance()) ads->RequestAndLoadInterstitialAd();
}

void GameController::OnLevelComplete() {
  FadeLabels(0);
  ++currentLevel;
  if (currentLevel >= startLevel + colorChangeOffset) {
    startLevel = currentLevel;
    WearSets(!playerColorIsOrange);
    // Each label keeps its side's colour. Only the hue moves: the alpha
    // belongs to the fade that has just started on each label.
    if (botsCount && playersCount) {
      platform::Color bots = botsCount->color;
      platform::Color players = playersCount->color;
      botsCount->color = {players.r, players.g, players.b, bots.a};
      playersCount->color = {bots.r, bots.g, bots.b, players.a};
    }
  }
  if (AdManager* ads = AdManager::Instance()) ads->ShowInterstitialAd();
}

void GameController::ChangePlayersCount(int count) {
  players_ = count;
  if (playersCount) playersCount->text = std::to_string(count);
}

void GameController::ChangeBotsCount(int count) {
  bots_ = count;
  if (botsCount) botsCount->text = std::to_string(count);
}
