#include "platform/render/gradient.h"

#include <algorithm>

namespace platform {

const EnumNames GRADIENT_MODE_NAMES{{"Blend", "Fixed"}, {0, 1}};

namespace {

float Clamp01(float t) { return t < 0 ? 0 : (t > 1 ? 1 : t); }

// Keys sorted by time: the value at `t` of a list of keys, `value(key)`
// giving what is interpolated. An empty list gives `empty`.
template <class Key, class Value, class Read>
Value EvaluateKeys(const std::vector<Key>& keys, float t, GradientMode mode, Value empty, Read value) {
  if (keys.empty()) return empty;
  if (t <= keys.front().time) return value(keys.front());
  if (t >= keys.back().time) return value(keys.back());
  // First key at or after t; there is one before it since t > front().time.
  std::size_t next = 1;
  while (keys[next].time < t) ++next;
  const Key& b = keys[next];
  if (mode == GradientMode::Fixed) return value(b);
  const Key& a = keys[next - 1];
  float span = b.time - a.time;
  float u = span > 0 ? (t - a.time) / span : 1.0f;
  return value(a) + (value(b) - value(a)) * u;
}

}  // namespace

void GradientColorKey::Describe(FieldVisitor& v) {
  VisitField(v, "color", color);
  VisitField(v, "time", time);
}

void GradientAlphaKey::Describe(FieldVisitor& v) {
  VisitField(v, "alpha", alpha);
  VisitField(v, "time", time);
}

Gradient::Gradient()
    : colorKeys_{{Color::White(), 0}, {Color::White(), 1}}, alphaKeys_{{1, 0}, {1, 1}}, mode_(GradientMode::Blend) {}

Gradient::Gradient(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys, GradientMode mode)
    : colorKeys_(std::move(colorKeys)), alphaKeys_(std::move(alphaKeys)), mode_(mode) {
  Normalize();
}

void Gradient::SetColorKeys(std::vector<GradientColorKey> keys) {
  colorKeys_ = std::move(keys);
  Normalize();
}

void Gradient::SetAlphaKeys(std::vector<GradientAlphaKey> keys) {
  alphaKeys_ = std::move(keys);
  Normalize();
}

void Gradient::SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys) {
  colorKeys_ = std::move(colorKeys);
  alphaKeys_ = std::move(alphaKeys);
  Normalize();
}

void Gradient::Normalize() {
  for (auto& k : colorKeys_) k.time = Clamp01(k.time);
  for (auto& k : alphaKeys_) k.time = Clamp01(k.time);
  // Stable: keys authored at the same time keep their order.
  auto byTime = [](const auto& a, const auto& b) { return a.time < b.time; };
  std::stable_sort(colorKeys_.begin(), colorKeys_.end(), byTime);
  std::stable_sort(alphaKeys_.begin(), alphaKeys_.end(), byTime);
}

Color Gradient::Evaluate(float time) const {
  float t = Clamp01(time);
  glm::vec3 rgb = EvaluateKeys(colorKeys_, t, mode_, glm::vec3(1, 1, 1),
                               [](const GradientColorKey& k) { return glm::vec3(k.color.r, k.color.g, k.color.b); });
  float alpha = EvaluateKeys(alphaKeys_, t, mode_, 1.0f, [](const GradientAlphaKey& k) { return k.alpha; });
  return {rgb.r, rgb.g, rgb.b, alpha};
}

void Gradient::Describe(FieldVisitor& v) {
  VisitField(v, "colorKeys", colorKeys_);
  VisitField(v, "alphaKeys", alphaKeys_);
  VisitEnumField(v, "mode", mode_, GRADIENT_MODE_NAMES);
  // A loaded file may list keys out of order.
  Normalize();
}

}  // namespace platform
