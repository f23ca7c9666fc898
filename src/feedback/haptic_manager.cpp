/*
 * Limits how often the device pulses, measured in game time. Vibrate and TriggerVibrate share one
 * checkpoint, so a pulse from either holds back the other, while TriggerDefault neither reads nor
 * moves it.
 */
#include "feedback/haptic_manager.h"

#include "platform/scene/time.h"

void HapticManager::OnCreated() {
  SceneSingleton::OnCreated();
  platform::Haptics::Initialize();
}

void HapticManager::OnDisabled() { platform::Haptics::Release(); }

void HapticManager::Describe(platform::FieldVisitor& visitor) {
  platform::VisitField(visitor, "minTimeBetweenHaptic", minTimeBetweenHaptic);
}

bool HapticManager::IntervalPassed() const {
  // In double: now minus the most negative float would overflow a float.
  return static_cast<double>(platform::Time::Now()) - hapticFeedbackCooldownTimeCheckpoint >= minTimeBetweenHaptic;
}

void HapticManager::Vibrate(HapticKind kind) {
  if (muted || !IntervalPassed()) return;
  platform::Haptics::Play(kind, false);
  // Moved only when a pulse is played, so refused requests do not prolong the wait.
  hapticFeedbackCooldownTimeCheckpoint = platform::Time::Now();
}

void HapticManager::TriggerVibrate() {
  if (!IntervalPassed()) return;
  platform::Haptics::Vibrate();
  hapticFeedbackCooldownTimeCheckpoint = platform::Time::Now();
}

void HapticManager::TriggerDefault() { platform::Haptics::DeviceVibrate(); }
