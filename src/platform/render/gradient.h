// Colour gradients over a time of 0..1: colour keys and alpha keys, kept
// apart, so a gradient can fade while its hue holds, and evaluated either
// blended between keys or held fixed up to each key.
#pragma once

#include <vector>

#include "platform/color.h"
#include "platform/scene/fields.h"

namespace platform {

enum class GradientMode { Blend = 0, Fixed = 1 };

struct GradientColorKey final : Serializable {
  Color color = Color::White();  // its alpha is ignored: alpha keys carry opacity
  float time = 0;                // 0..1

  GradientColorKey() = default;
  GradientColorKey(const Color& keyColor, float keyTime) : color(keyColor), time(keyTime) {}
  void Describe(FieldVisitor& v) override;
  friend bool operator==(const GradientColorKey& a, const GradientColorKey& b) {
    return a.color == b.color && a.time == b.time;
  }
};

struct GradientAlphaKey final : Serializable {
  float alpha = 1;  // 0..1
  float time = 0;   // 0..1

  GradientAlphaKey() = default;
  GradientAlphaKey(float keyAlpha, float keyTime) : alpha(keyAlpha), time(keyTime) {}
  void Describe(FieldVisitor& v) override;
  friend bool operator==(const GradientAlphaKey& a, const GradientAlphaKey& b) {
    return a.alpha == b.alpha && a.time == b.time;
  }
};

class Gradient final : public Serializable {
 public:
  // White to white, opaque: two colour keys and two alpha keys at times 0 and 1.
  Gradient();
  Gradient(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys,
           GradientMode mode = GradientMode::Blend);

  // Keys are kept in time order; times are clamped to 0..1.
  const std::vector<GradientColorKey>& ColorKeys() const { return colorKeys_; }
  const std::vector<GradientAlphaKey>& AlphaKeys() const { return alphaKeys_; }
  void SetColorKeys(std::vector<GradientColorKey> keys);
  void SetAlphaKeys(std::vector<GradientAlphaKey> keys);
  void SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys);

  GradientMode Mode() const { return mode_; }
  void SetMode(GradientMode mode) { mode_ = mode; }

  // The colour at `time` (clamped to 0..1). Before the first key and after the
  // last one the end keys hold. Blend interpolates between the neighbouring
  // keys; Fixed takes the first key at or after `time`. Without colour keys
  // the colour is white, without alpha keys the alpha is 1.
  Color Evaluate(float time) const;

  void Describe(FieldVisitor& v) override;

  friend bool operator==(const Gradient& a, const Gradient& b) {
    return a.mode_ == b.mode_ && a.colorKeys_ == b.colorKeys_ && a.alphaKeys_ == b.alphaKeys_;
  }

 private:
  void Normalize();

  std::vector<GradientColorKey> colorKeys_;
  std::vector<GradientAlphaKey> alphaKeys_;
  GradientMode mode_ = GradientMode::Blend;
};

extern const EnumNames GRADIENT_MODE_NAMES;

}  // namespace platform
