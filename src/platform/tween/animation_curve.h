// Animation curves: a value over time through keys, each with a time, a
// value and the slopes (value per second) with which the curve arrives at the
// key and leaves it. Between two keys the curve is a cubic Hermite segment;
// before the first key and after the last one it holds the end key's value.
//
// Authored as {"keys": [{"time": 0, "value": 1, "inTangent": 0, "outTangent": 0}, ...]};
// keys may be listed in any order and are kept sorted by time.
#pragma once

#include <vector>

#include "platform/scene/fields.h"

namespace platform {

struct Keyframe final : Serializable {
  float time = 0;  // seconds (or any unit the user of the curve reads)
  float value = 0;
  float inTangent = 0;   // slope arriving from the left
  float outTangent = 0;  // slope leaving to the right

  Keyframe() = default;
  Keyframe(float keyTime, float keyValue, float in = 0, float out = 0)
      : time(keyTime), value(keyValue), inTangent(in), outTangent(out) {}
  void Describe(FieldVisitor& v) override;
  friend bool operator==(const Keyframe& a, const Keyframe& b) {
    return a.time == b.time && a.value == b.value && a.inTangent == b.inTangent && a.outTangent == b.outTangent;
  }
};

class AnimationCurve final : public Serializable {
 public:
  // No keys: the curve is 0 everywhere.
  AnimationCurve() = default;
  explicit AnimationCurve(std::vector<Keyframe> keys);

  // A straight line from (t0, v0) to (t1, v1), flat outside.
  static AnimationCurve Linear(float t0, float v0, float t1, float v1);
  // From (t0, v0) to (t1, v1) with flat ends: slow, fast, slow.
  static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);

  const std::vector<Keyframe>& Keys() const { return keys_; }
  void SetKeys(std::vector<Keyframe> keys);
  // Inserted in time order; a key at the same time as others goes after them.
  void AddKey(const Keyframe& key);

  // The value at `time`. A slope that is not a finite number holds the left
  // key's value up to the right key (a step).
  float Evaluate(float time) const;

  void Describe(FieldVisitor& v) override;

  friend bool operator==(const AnimationCurve& a, const AnimationCurve& b) { return a.keys_ == b.keys_; }

 private:
  void Sort();

  std::vector<Keyframe> keys_;
};

}  // namespace platform
