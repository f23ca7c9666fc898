/*
 * Converts RGB to L*a*b* in steps: channels are linearised, mixed into XYZ, clamped by the
 * setters, divided by the reference white and passed through Fxyz. Both colour types offer two
 * kinds of equality: the operators allow a tolerance, while Equals and the hash use exact values
 * and include alpha.
 */
#include "skins/color_lab.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <stdexcept>

namespace {

// These limits equal the components of D65, so a clamped value divided by the white stays within
// 0..1.
constexpr float MAX_X = 0.9505f, MAX_Y = 1.0f, MAX_Z = 1.089f;

// Agrees with the exact Equals, not with the tolerant ==: two colours 0.005 apart are == but will
// usually hash differently.
std::size_t HashFour(float a, float b, float c, float d) {
  std::size_t h = 0;
  for (float v : {a, b, c, d}) h = h * 1000003u ^ std::hash<float>()(v);
  return h;
}

// Near black a straight line replaces the power curve, which also keeps negative input away from
// std::pow. An input of 1 gives exactly 1.
float Linearise(float c) { return c > 0.04045f ? std::pow((c + 0.055f) / 1.055f, 2.2f) : c / 12.92f; }

}  // namespace

const ColorXYZ ColorXYZ::D65(0.9505f, 1.0f, 1.089f, 1.0f);

void ColorXYZ::Set(float nx, float ny, float nz, float alpha) {
  SetX(nx);
  SetY(ny);
  SetZ(nz);
  alpha_ = alpha;
}
void ColorXYZ::SetX(float value) { x = std::clamp(value, 0.0f, MAX_X); }
void ColorXYZ::SetY(float value) { y = std::clamp(value, 0.0f, MAX_Y); }
void ColorXYZ::SetZ(float value) { z = std::clamp(value, 0.0f, MAX_Z); }

bool operator==(const ColorXYZ& a, const ColorXYZ& b) {
  return std::fabs(a.x - b.x) < 0.01f && std::fabs(a.y - b.y) < 0.01f && std::fabs(a.z - b.z) < 0.01f;
}
bool operator!=(const ColorXYZ& a, const ColorXYZ& b) {
  return std::fabs(a.x - b.x) > 0.01f || std::fabs(a.y - b.y) > 0.01f || std::fabs(a.z - b.z) > 0.01f;
}
bool ColorXYZ::Equals(const ColorXYZ& other) const {
  return x == other.x && y == other.y && z == other.z && alpha_ == other.alpha_;
}
std::size_t ColorXYZ::GetHashCode() const { return HashFour(x, y, z, alpha_); }

ColorLAB::ColorLAB(const platform::Color& color) {
  // RGBtoLab returns alpha 1, so the source alpha is copied separately below.
  ColorLAB lab = RGBtoLab(color.r, color.g, color.b);
  L = lab.L;
  A = lab.A;
  B = lab.B;
  Alpha = color.a;
}

ColorXYZ ColorLAB::RGBtoXYZ(float r, float g, float b) {
  r = Linearise(r);
  g = Linearise(g);
  b = Linearise(b);
  // Each row sums to the matching D65 component, so white (1, 1, 1) becomes (0.9505, 1, 1.089) and
  // ends as L 100, A 0, B 0.
  return ColorXYZ(0.4124f * r + 0.3576f * g + 0.1805f * b, 0.2126f * r + 0.7152f * g + 0.0722f * b,
                  0.0193f * r + 0.1192f * g + 0.9505f * b, 1.0f);
}

ColorLAB ColorLAB::RGBtoLab(float r, float g, float b) { return XYZtoLab(RGBtoXYZ(r, g, b)); }

// The two branches meet at about 0.2069. At t = 0 the result is 16/116, which XYZtoLab turns into
// L = 0.
float ColorLAB::Fxyz(float t) { return t > 0.008856f ? std::pow(t, 1.0f / 3.0f) : 7.787f * t + 16.0f / 116.0f; }

ColorLAB ColorLAB::XYZtoLab(float x, float y, float z, float alpha) {
  const ColorXYZ& white = ColorXYZ::D65;
  const float fy = Fxyz(y / white.Y());
  return {116.0f * fy - 16.0f, 500.0f * (Fxyz(x / white.X()) - fy), 200.0f * (fy - Fxyz(z / white.Z())), alpha};
}

ColorLAB ColorLAB::XYZtoLab(const ColorXYZ& c) { return XYZtoLab(c.X(), c.Y(), c.Z(), c.Alpha()); }

bool operator==(const ColorLAB& a, const ColorLAB& b) {
  const float e = ColorLAB::COLOR_COPARISON_EPSILON;
  return std::fabs(a.L - b.L) < e && std::fabs(a.A - b.A) < e && std::fabs(a.B - b.B) < e;
}
bool operator!=(const ColorLAB& a, const ColorLAB& b) {
  const float e = ColorLAB::COLOR_COPARISON_EPSILON;
  return std::fabs(a.L - b.L) > e || std::fabs(a.A - b.A) > e || std::fabs(a.B - b.B) > e;
}
bool ColorLAB::Equals(const ColorLAB& other) const {
  return L == other.L && A == other.A && B == other.B && Alpha == other.Alpha;
}
std::size_t ColorLAB::GetHashCode() const { return HashFour(L, A, B, Alpha); }

// Shares the switch below; the cast is harmless because the element is only read and returned by
// value.
float ColorLAB::operator[](int index) const { return const_cast<ColorLAB&>(*this)[index]; }

float& ColorLAB::operator[](int index) {
  switch (index) {
    case 0:
      return L;
    case 1:
      return A;
    case 2:
      return B;
    case 3:
      return Alpha;
    default:
      throw std::out_of_range("Invalid Vector3 index!");
  }
}
