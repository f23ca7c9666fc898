/*
 * Turns battle and level events into camera shakes, pop-ups, confetti and a rising coin count.
 * Enabling connects the handlers, disabling drops them and stops the count. Merge pop-ups and
 * light shakes each pass a gate in game seconds, and pop-ups and coins are also held back by the
 * live children of their container. A win credits its coins first and only then starts the tween
 * that moves the shown number to the new total.
 */
#include "battle/battle_effects.h"

#include <algorithm>
#include <string>

#include "battle/battle_stats.h"
#include "battle/character_behaviour.h"
#include "core/level_manager.h"
#include "core/score_manager.h"
#include "feedback/pop_up_manager.h"
#include "feedback/reward_machine.h"
#include "platform/scene/world.h"
#include "platform/tween/tweens.h"

namespace {

using Hypercasual::Effects::EffectsManager;

// Objects alive under a container: what the effects there have made and not yet removed.
int LiveUnder(const platform::ui::LayoutRect* container) {
  // A container that is not set counts as empty, so the caps then see zero live objects.
  return container ? static_cast<int>(container->Owner().ChildCount()) : 0;
}

}  // namespace

void BattleEffects::Describe(platform::FieldVisitor& v) {
  platform::VisitField(v, "mergePopUpTemplateIndex", mergePopUpTemplateIndex);
  platform::VisitField(v, "popUpInterval", popUpInterval);
  platform::VisitField(v, "maxLivePopUps", maxLivePopUps);
  platform::VisitField(v, "shakeInterval", shakeInterval);
  platform::VisitField(v, "bigScale", bigScale);
  platform::VisitField(v, "winCoins", winCoins);
  platform::VisitField(v, "maxLiveRewards", maxLiveRewards);
  platform::VisitEnumField(v, "confettiType", confettiType, Hypercasual::Effects::CONFETTI_TYPE_NAMES);
  platform::VisitField(v, "coinCounterText", coinCounterText);
  platform::VisitField(v, "coinCountDelay", coinCountDelay);
  platform::VisitField(v, "coinCountDuration", coinCountDuration);
}

void BattleEffects::OnEnabled() {
  BattleEvents& events = BattleEvents::Current();
  subscriptions_ = {events.OnMerge.Connect(this, &BattleEffects::HandleMerge),
                    events.OnSplit.Connect(this, &BattleEffects::HandleSplit),
                    events.OnLogHit.Connect(this, &BattleEffects::HandleLogHit)};
  // Without a level manager at this moment, merges, splits and log hits still get feedback, but
  // wins and losses stay unconnected until the next enabling.
  if (LevelManager* levels = LevelManager::Instance()) {
    subscriptions_.Add(levels->OnLevelWin.Connect(this, &BattleEffects::HandleWin));
    subscriptions_.Add(levels->OnLevelLose.Connect(this, &BattleEffects::HandleLose));
  }
  // Sets the number at once, without counting up; it is also where the next win's count starts.
  ShowCoins(CounterTarget());
}

void BattleEffects::OnDisabled() {
  subscriptions_.Clear();
  countTween.Kill();
}

void BattleEffects::HandleMerge(CharacterBehaviour& character) {
  if (character.isBot) return;
  EffectsManager* effects = EffectsManager::Instance();
  auto* popUps = Hypercasual::Effects::PopUpManager::Instance();
  if (!effects || !popUps) return;
  double now = platform::World::Current().GameTime();
  // A merge that comes too soon or finds the container full is dropped, not queued. The time is
  // stored only after both checks pass, so refused merges do not lengthen the wait.
  if (now - lastPopUp < popUpInterval || LiveUnder(popUps->container.Get()) >= maxLivePopUps) return;
  lastPopUp = now;
  const platform::Transform& t = character.GetTransform();
  // Over the character's head, which rises with its size.
  glm::vec3 above = t.Position() + glm::vec3(0, t.LossyScale().y * 2.2f, 0);
  // Merge adds up the runners before it raises the event, so two lone runners show "x2".
  effects->ShowTextWorldSpace("x" + std::to_string(character.Runners()), above, mergePopUpTemplateIndex);
}

void BattleEffects::HandleSplit(CharacterBehaviour& character) {
  (void)character;
  LightShake();
}

void BattleEffects::HandleLogHit(CharacterBehaviour& character) {
  // Tests the current world scale, which may still be on its way to the target of a merge or
  // split.
  if (character.GetTransform().LossyScale().x >= bigScale) LightShake();
}

void BattleEffects::LightShake() {
  double now = platform::World::Current().GameTime();
  // Splits and log hits share this gate: with 0.4 s, a log hit 0.3 s after a split's shake does
  // nothing.
  if (now - lastShake < shakeInterval) return;
  lastShake = now;
  EffectsManager::ShakeCamera(EffectsManager::ImpulseType::Light);
}

void BattleEffects::HandleLose() {
  // Restarts the light shakes' interval, so none follows within it and disturbs the medium shake,
  // which itself is not gated.
  lastShake = platform::World::Current().GameTime();
  EffectsManager::ShakeCamera(EffectsManager::ImpulseType::Medium);
}

void BattleEffects::HandleWin() {
  EffectsManager* effects = EffectsManager::Instance();
  if (!effects) return;
  if (effects->ConfettiTemplates().count(static_cast<int>(confettiType))) effects->PlayConfetti(confettiType);
  auto* rewards = Hypercasual::Effects::RewardMachine::Instance();
  int room = rewards ? maxLiveRewards - LiveUnder(rewards->container.Get()) : 0;
  // With 12 coins, a cap of 40 and 33 alive, room is 7 and 7 coins fly. With 45 alive room is -5,
  // raised to 0 so that clamp's upper bound never lies below its lower one.
  int count = std::clamp(winCoins, 0, std::max(room, 0));
  if (count > 0) effects->ShowRewardBurstScreenSpace(count);
  coins += count;
  if (ScoreManager* scores = ScoreManager::Instance(); scores && count > 0) {
    scores->SetScore(scores->Score() + count);
    scores->AddCoins(count);
  }
  // The counter rises while the coins fly in.
  countTween.Kill();
  // The start is whatever number is shown, so a win during a running count goes on from there. The
  // target is read after AddCoins and so includes this win.
  countTween = platform::Tweens::To([this] { return shownCoins; }, [this](int value) { ShowCoins(value); },
                                    CounterTarget(), coinCountDuration)
                   .SetDelay(coinCountDelay)
                   .SetTarget(Owner());
}

int BattleEffects::CounterTarget() const {
  ScoreManager* scores = ScoreManager::Instance();
  return scores ? scores->Coins() : coins;
}

void BattleEffects::ShowCoins(int value) {
  shownCoins = value;
  if (platform::ui::Label* label = coinCounterText.Get()) label->text = std::to_string(value);
}
