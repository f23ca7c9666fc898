// Colour spaces: RGB to CIE XYZ and CIE L*a*b*, for comparing colours by
// perceived difference. Skin blending does not use them.
#pragma once

#include <glm/vec4.hpp>

#include "platform/color.h"

class ColorXYZ {
 public:
  // The reference white.
  static const ColorXYZ D65;

  ColorXYZ(float nx, float ny, float nz, float alpha = 1) { Set(nx, ny, nz, alpha); }

  // Kept within 0..0.9505, 0..1 and 0..1.089 on every write.
  float X() const { return x; }
  float Y() const { return y; }
  float Z() const { return z; }
  float Alpha() const { return alpha_; }
  void SetX(float value);
  void SetY(float value);
  void SetZ(float value);
  void SetAlpha(float value) { alpha_ = value; }

  // Within 0.01 on x, y and z; alpha is ignored.
  friend bool operator==(const ColorXYZ& a, const ColorXYZ& b);
  friend bool operator!=(const ColorXYZ& a, const ColorXYZ& b);
  // Exact equality of all four values.
  bool Equals(const ColorXYZ& other) const;
  std::size_t GetHashCode() const;

  glm::vec4 ToVec4() const { return {x, y, z, alpha_}; }
  static ColorXYZ FromVec4(const glm::vec4& v) { return {v.x, v.y, v.z, v.w}; }

 private:
  void Set(float nx, float ny, float nz, float alpha);

  float x = 0, y = 0, z = 0;
  float alpha_ = 1;
};

class ColorLAB {
 public:
  static constexpr float COLOR_COPARISON_EPSILON = 0.01f;

  ColorLAB() = default;
  ColorLAB(float l, float a, float b, float alpha = 1) : L(l), A(a), B(b), Alpha(alpha) {}
  explicit ColorLAB(const platform::Color& color);

  float L = 0;      // lightness, 0..100 inside the RGB cube
  float A = 0;      // green-red axis
  float B = 0;      // blue-yellow axis
  float Alpha = 1;  // carried along unchanged

  // Channels 0..1, linearised with the sRGB constants but an exponent of 2.2.
  static ColorXYZ RGBtoXYZ(float r, float g, float b);
  static ColorLAB RGBtoLab(float r, float g, float b);
  static float Fxyz(float t);
  static ColorLAB XYZtoLab(float x, float y, float z, float alpha);
  static ColorLAB XYZtoLab(const ColorXYZ& colorXYZ);

  // Within COLOR_COPARISON_EPSILON on L, A and B; alpha is ignored.
  friend bool operator==(const ColorLAB& a, const ColorLAB& b);
  friend bool operator!=(const ColorLAB& a, const ColorLAB& b);
  // Exact equality of all four values.
  bool Equals(const ColorLAB& other) const;
  std::size_t GetHashCode() const;

  glm::vec4 ToVec4() const { return {L, A, B, Alpha}; }
  static ColorLAB FromVec4(const glm::vec4& v) { return {v.x, v.y, v.z, v.w}; }

  // 0 L, 1 A, 2 B, 3 Alpha; any other index throws std::out_of_range("Invalid Vector3 index!").
  float operator[](int index) const;
  float& operator[](int index);
};
