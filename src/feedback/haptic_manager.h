// The scene's one source of haptic feedback: drops requests while muted or
// when the last pulse was too recent, and hands the rest to the haptics service.
#pragma once

#include <limits>

#include "core/scene_singleton.h"
#include "platform/device/haptics.h"

using HapticKind = platform::HapticKind;

class HapticManager : public Hypercasual::Core::SceneSingleton<HapticManager> {
 public:
  // Authored. Least game time between two pulses, seconds. Default 0.1.
  float minTimeBetweenHaptic = 0.1f;

  bool Muted() const { return muted; }
  void SetMuted(bool value) { muted = value; }
  void Mute() { muted = true; }
  void UnMute() { muted = false; }
  void ToggleMute() { muted = !muted; }

  void Vibrate(HapticKind kind);
  void TriggerSelection() { Vibrate(HapticKind::Selection); }
  void TriggerSuccess() { Vibrate(HapticKind::Success); }
  void TriggerWarning() { Vibrate(HapticKind::Warning); }
  void TriggerFailure() { Vibrate(HapticKind::Failure); }
  void TriggerLightImpact() { Vibrate(HapticKind::LightImpact); }
  void TriggerMediumImpact() { Vibrate(HapticKind::MediumImpact); }
  void TriggerHeavyImpact() { Vibrate(HapticKind::HeavyImpact); }
  // A plain vibration: held by the interval, not by the mute switch.
  void TriggerVibrate();
  // The device's own vibration, at once: neither muted nor held.
  void TriggerDefault();
  void Cancel() {}

  void Describe(platform::FieldVisitor& visitor) override;

 protected:
  void OnCreated() override;
  void OnDisabled() override;

 private:
  bool IntervalPassed() const;

  bool muted = false;
  // Game time of the last pulse; the most negative float so the first always passes.
  float hapticFeedbackCooldownTimeCheckpoint = std::numeric_limits<float>::lowest();
};
