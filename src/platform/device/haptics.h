// The haptics service: pulses of a kind, plain vibrations, the device's own
// vibration. On the desktop a connected game controller's rumble plays them,
// in the browser the phone's vibration motor (the app installs the outputs);
// the latest requests are recorded for tests.
#pragma once

#include <cstddef>
#include <functional>
#include <vector>

namespace platform {

enum class HapticKind {
  Selection = 0,
  Success = 1,
  Warning = 2,
  Failure = 3,
  LightImpact = 4,
  MediumImpact = 5,
  HeavyImpact = 6
};

enum class HapticRequestType { Pulse, Vibration, DeviceVibration };

struct HapticRequest {
  HapticRequestType type = HapticRequestType::Pulse;
  HapticKind kind = HapticKind::Selection;  // for pulses
  bool fallbackToVibration = false;
};

// A vibration motor's pattern: milliseconds on, off, on, ... (ending on).
using VibrationPattern = std::vector<int>;

// How each kind feels on a phone's motor: impacts one pulse of rising length,
// the notifications several, each kind its own.
VibrationPattern VibrationPatternOf(HapticKind kind);

class Haptics {
 public:
  // Low- and high-frequency motor strength 0..1 and duration in milliseconds.
  using RumbleOutput = std::function<void(float low, float high, int milliseconds)>;
  using PatternOutput = std::function<void(const VibrationPattern& pattern)>;

  // Requests the record keeps: the oldest go first, so a long game holds no more.
  static constexpr std::size_t MAX_RECORD = 256;

  static void Initialize();
  static void Release();
  static bool IsInitialized();

  // A pulse of `kind`. Without fallback, a device that cannot play the kind plays nothing.
  static void Play(HapticKind kind, bool fallbackToVibration);
  static void Vibrate();
  static void DeviceVibrate();

  static void SetRumbleOutput(RumbleOutput output);
  static void SetPatternOutput(PatternOutput output);
  // The latest MAX_RECORD requests since the last ClearRecord, in order (also while released).
  static const std::vector<HapticRequest>& Record();
  static void ClearRecord();
};

}  // namespace platform
