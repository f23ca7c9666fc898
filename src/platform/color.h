// RGBA colour, each channel a float in 0..1 (values outside are kept: HDR).
#pragma once

#include <glm/vec4.hpp>

namespace platform {

// Holds a colour as four plain floats, usable in constant expressions, and converts to and from
// glm's vec4 without clamping. A default colour is opaque black, as alpha starts at 1.
struct Color {
  float r = 0, g = 0, b = 0, a = 1;

  constexpr Color() = default;
  constexpr Color(float red, float green, float blue, float alpha = 1.0f) : r(red), g(green), b(blue), a(alpha) {}
  explicit constexpr Color(const glm::vec4& v) : r(v.x), g(v.y), b(v.z), a(v.w) {}
  constexpr glm::vec4 ToVec4() const { return {r, g, b, a}; }

  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }

  friend constexpr bool operator==(const Color&, const Color&) = default;
};

// t is not clamped: going from 0 to 1, 1.5 gives 1.5. Alpha is blended like the rest.
constexpr Color Lerp(const Color& a, const Color& b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

}  // namespace platform
