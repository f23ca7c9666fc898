// What the battle keeps across levels: the two colour sets and which side
// wears which, the crowd counters on screen, and the ad requests around a
// level. The sets change sides every few completed levels; nothing of it is
// stored, so every launch starts with the player in orange.
#pragma once

#include "battle/tween_slot.h"
#include "core/scene_singleton.h"
#include "platform/event.h"
#include "platform/render/material.h"
#include "platform/ui/label.h"

class GameController : public Hypercasual::Core::SceneSingleton<GameController> {
 public:
  // Authored in the scene.
  platform::Handle<platform::ui::Label> botsCount;      // living bots
  platform::Handle<platform::ui::Label> playersCount;   // living player characters
  platform::Handle<platform::Material> orangeMaterial;  // characters and flags, orange set
  platform::Handle<platform::Material> blueMaterial;    // characters and flags, blue set
  platform::Handle<platform::Material> orangeStartZoneMaterial;
  platform::Handle<platform::Material> blueStartZoneMaterial;
  platform::Handle<platform::Material> bigScale1Material;  // big characters, orange set
  platform::Handle<platform::Material> bigScale2Material;  // big characters, blue set
  int colorChangeOffset = 3;                               // completed levels between two changes of sides, 1 or more

  platform::Material* GetCurrentPlayerMaterial() const { return currentPlayerMaterial.Get(); }
  platform::Material* GetCurrentBotMaterial() const { return currentBotMaterial.Get(); }
  platform::Material* GetCurrentPlayerStartZoneMaterial() const { return currentPlayerStartZoneMaterial.Get(); }
  platform::Material* GetCurrentBotStartZoneMaterial() const { return currentBotStartZoneMaterial.Get(); }
  platform::Material* GetCurrentBigScalePlayerMaterial() const { return currentBigScalePlayerMaterial.Get(); }
  platform::Material* GetCurrentBigScaleBotMaterial() const { return currentBigScaleBotMaterial.Get(); }

  // Levels completed (won or lost) since the controller was created.
  int CurrentLevel() const { return currentLevel; }
  bool PlayerColorIsOrange() const { return playerColorIsOrange; }

  // The spawners report their counts when they start and after every change.
  void ChangePlayersCount(int count);
  void ChangeBotsCount(int count);

  void OnLevelStart();
  void OnLevelComplete();

  void Describe(platform::FieldVisitor& visitor) override;

 protected:
  void OnEnabled() override;
  void OnDisabled() override;

 private:
  static constexpr float LABEL_FADE_SECONDS = 0.1f;

  // The player's side wears the orange set (and the bots the blue) or the other way round.
  void WearSets(bool playerOrange);
  void FadeLabels(float alpha);

  platform::Handle<platform::Material> currentPlayerMaterial;
  platform::Handle<platform::Material> currentBotMaterial;
  platform::Handle<platform::Material> currentPlayerStartZoneMaterial;
  platform::Handle<platform::Material> currentBotStartZoneMaterial;
  platform::Handle<platform::Material> currentBigScalePlayerMaterial;
  platform::Handle<platform::Material> currentBigScaleBotMaterial;
  int currentLevel = 0;
  // currentLevel at the last change of sides.
  int startLevel = 0;
  bool playerColorIsOrange = true;
  // The counts last reported, shown again when a level starts.
  int players_ = 0;
  int bots_ = 0;
  TweenSlot botsFade_;
  TweenSlot playersFade_;
  platform::Subscriptions subscriptions_;  // while enabled
};
