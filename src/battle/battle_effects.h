// The battle's visual feedback, through the effects manager: a light camera
// shake when a big character hits the log or a character splits, a medium
// one when a level is lost, an "x2", "x3" pop-up over a player character
// whose merge makes it bigger (its size in runners), and on a win confetti
// over the screens and a burst of coins that flies to the win screen's coin
// counter. The coins of a win go to the score manager: added to the score
// (which a loss resets, so the score counts the coins of a run of wins) and
// to the stored coin total, which the counter shows.
//
// A crowd of thousands merges and splits many times a second, so pop-ups
// and shakes are rate-limited, and pop-ups and coins are capped by how many
// already live under the effects' containers.
#pragma once

#include "feedback/effects_manager.h"
#include "platform/scene/component.h"
#include "platform/tween/tween.h"
#include "platform/ui/label.h"

class CharacterBehaviour;

class BattleEffects : public platform::Component {
 public:
  // Authored in the scene.
  int mergePopUpTemplateIndex = 0;  // custom text pop-up template of the merge pop-ups
  float popUpInterval = 0.25f;      // seconds between merge pop-ups, at least
  int maxLivePopUps = 6;            // no new pop-up while this many live
  float shakeInterval = 0.4f;       // seconds between light shakes, at least
  float bigScale = 2;               // a character this big (scale x) shakes the camera on hitting the log
  int winCoins = 12;                // coins in the win's reward burst
  int maxLiveRewards = 40;          // a burst is cut to what keeps the live coins at most this many
  Hypercasual::Effects::EffectsManager::ConfettiType confettiType =
      Hypercasual::Effects::EffectsManager::ConfettiType::Confetti_1;
  platform::Handle<platform::ui::Label> coinCounterText;  // the win screen's coin count; optional
  float coinCountDelay = 0.6f;                            // seconds from the win until the count starts to rise
  float coinCountDuration = 0.9f;                         // seconds the count takes to rise

  // Coins won since this component was created (the score manager keeps the total).
  int Coins() const { return coins; }

  void Describe(platform::FieldVisitor& v) override;

 protected:
  void OnEnabled() override;
  void OnDisabled() override;

 private:
  void HandleMerge(CharacterBehaviour& character);
  void HandleSplit(CharacterBehaviour& character);
  void HandleLogHit(CharacterBehaviour& character);
  void HandleWin();
  void HandleLose();
  void LightShake();
  void ShowCoins(int value);
  // What the counter stands for: the stored total, or without a score
  // manager the coins of this run.
  int CounterTarget() const;

  platform::Subscriptions subscriptions_;  // while enabled
  double lastPopUp = -1e9;
  double lastShake = -1e9;
  int coins = 0;
  int shownCoins = 0;
  platform::Tween countTween;
};
