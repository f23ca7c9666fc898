/*
 * Turns haptic requests into a controller rumble and a motor pattern and offers them to whichever
 * outputs are installed. Each request is recorded first, then Output passes it on only while the
 * service is initialised; DeviceVibrate skips that check by calling Send directly. All state lives
 * in one function-local static, without locking.
 */
#include "platform/device/haptics.h"

#include <utility>

namespace platform {
namespace {

struct HapticsState {
  bool initialized = false;
  Haptics::RumbleOutput rumble;
  Haptics::PatternOutput pattern;
  std::vector<HapticRequest> record;
};

HapticsState& State() {
  static HapticsState state;
  return state;
}

void Remember(const HapticRequest& request) {
  std::vector<HapticRequest>& record = State().record;
  // Dropping the front entry keeps the rest in order: with 256 held, the 257th request pushes out
  // the first.
  if (record.size() >= Haptics::MAX_RECORD) record.erase(record.begin());
  record.push_back(request);
}

struct Rumble {
  float low, high;
  int milliseconds;
};

// How each kind feels on a controller: impacts are short thumps, the
// notification kinds longer buzzes.
Rumble RumbleOf(HapticKind kind) {
  switch (kind) {
    case HapticKind::Selection:
      return {0.0f, 0.25f, 20};
    case HapticKind::Success:
      return {0.3f, 0.6f, 120};
    case HapticKind::Warning:
      return {0.5f, 0.5f, 90};
    case HapticKind::Failure:
      return {0.8f, 0.4f, 200};
    case HapticKind::LightImpact:
      return {0.15f, 0.3f, 25};
    case HapticKind::MediumImpact:
      return {0.4f, 0.5f, 40};
    case HapticKind::HeavyImpact:
      return {0.8f, 0.8f, 60};
  }
  // Reached only by a value outside the enumeration; zero strength for zero time is still handed
  // to the rumble output.
  return {0, 0, 0};
}

// The plain vibrations, as a rumble and as a motor pattern.
constexpr Rumble PLAIN_RUMBLE{0.6f, 0.6f, 250};
constexpr int PLAIN_MILLISECONDS = 250;
constexpr Rumble DEVICE_RUMBLE{0.6f, 0.6f, 400};
constexpr int DEVICE_MILLISECONDS = 400;

// Either output may be unset, since calling an empty std::function throws. With both installed,
// both are called for the same request.
void Send(const Rumble& r, const VibrationPattern& pattern) {
  HapticsState& s = State();
  if (s.rumble) s.rumble(r.low, r.high, r.milliseconds);
  if (s.pattern) s.pattern(pattern);
}

void Output(const Rumble& r, const VibrationPattern& pattern) {
  if (State().initialized) Send(r, pattern);
}

}  // namespace

// Entries alternate on and off, starting with on. Success is 20 ms on, 60 off and 40 on, 120 ms in
// all, the same length as its rumble. An unknown kind gives an empty pattern.
VibrationPattern VibrationPatternOf(HapticKind kind) {
  switch (kind) {
    case HapticKind::Selection:
      return {8};
    case HapticKind::LightImpact:
      return {15};
    case HapticKind::MediumImpact:
      return {30};
    case HapticKind::HeavyImpact:
      return {55};
    case HapticKind::Success:
      return {20, 60, 40};
    case HapticKind::Warning:
      return {40, 80, 40};
    case HapticKind::Failure:
      return {60, 50, 60, 50, 90};
  }
  return {};
}

void Haptics::Initialize() { State().initialized = true; }
void Haptics::Release() { State().initialized = false; }
bool Haptics::IsInitialized() { return State().initialized; }

void Haptics::Play(HapticKind kind, bool fallbackToVibration) {
  // Recorded before the initialised check in Output, so requests made while released still show up
  // in Record().
  Remember({HapticRequestType::Pulse, kind, fallbackToVibration});
  Output(RumbleOf(kind), VibrationPatternOf(kind));
}

void Haptics::Vibrate() {
  // The kind is only a filler here; the request type tells a plain vibration from a Selection
  // pulse.
  Remember({HapticRequestType::Vibration, HapticKind::Selection, false});
  Output(PLAIN_RUMBLE, {PLAIN_MILLISECONDS});
}

void Haptics::DeviceVibrate() {
  Remember({HapticRequestType::DeviceVibration, HapticKind::Selection, false});
  // The device's own vibration works without the service being initialised.
  Send(DEVICE_RUMBLE, {DEVICE_MILLISECONDS});
}

void Haptics::SetRumbleOutput(RumbleOutput output) { State().rumble = std::move(output); }
void Haptics::SetPatternOutput(PatternOutput output) { State().pattern = std::move(output); }
// The reference is to the live record: later requests change it, and may invalidate iterators into
// it, so copy it to keep a snapshot.
const std::vector<HapticRequest>& Haptics::Record() { return State().record; }
void Haptics::ClearRecord() { State().record.clear(); }

}  // namespace platform
