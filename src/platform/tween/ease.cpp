/*
 * Maps the progress of a tween, 0 to 1, onto shaped progress by plain formulas that keep no state.
 * EaseValue settles the ends first and then picks one formula, leaning on the power and bounce
 * helpers for the curves that are mirrored or rescaled copies of one another. PunchCurve stands
 * apart: it starts and ends at 0, so it suits an offset that must vanish again.
 */
#include "platform/tween/ease.h"

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

constexpr float kPi = 3.14159265358979f;

// Back's overshoot constant: about 10% past the end.
constexpr float kBack = 1.70158f;
// Each half of InOutBack is scaled by 1/2, so the larger constant keeps its overshoot near 10% as
// well.
constexpr float kBackInOut = kBack * 1.525f;

// Four parabolas of equal steepness that meet at 1. Since n equals d * d, the first reaches 1 at t
// = 1/d; the later ones dip to 0.75, 0.9375 and 0.984375, and the last ends at 1 when t is 1.
float OutBounce(float t) {
  constexpr float n = 7.5625f;
  constexpr float d = 2.75f;
  if (t < 1 / d) return n * t * t;
  if (t < 2 / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

// An "In" curve from its power; Out and InOut follow by symmetry.
float InPower(float t, int power) {
  float v = t;
  for (int i = 1; i < power; ++i) v *= t;
  return v;
}

float OutPower(float t, int power) { return 1 - InPower(1 - t, power); }

// Two half-size curves joined at (0.5, 0.5): with power 2, t = 0.25 gives 0.125 and t = 0.75 gives
// 0.875.
float InOutPower(float t, int power) {
  return t < 0.5f ? InPower(2 * t, power) / 2 : 1 - InPower(2 - 2 * t, power) / 2;
}

}  // namespace

// NaN also yields 0, because it fails the first comparison. Between the ends, Back and Elastic
// curves can leave the range 0 to 1.
float EaseValue(Ease ease, float t) {
  // The ends are exact whatever rounding the formulas below do.
  if (!(t > 0)) return 0;
  if (t >= 1) return 1;
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::InSine:
      return 1 - std::cos(t * kPi / 2);
    case Ease::OutSine:
      return std::sin(t * kPi / 2);
    case Ease::InOutSine:
      return -(std::cos(kPi * t) - 1) / 2;
    case Ease::InQuad:
      return InPower(t, 2);
    case Ease::OutQuad:
      return OutPower(t, 2);
    case Ease::InOutQuad:
      return InOutPower(t, 2);
    case Ease::InCubic:
      return InPower(t, 3);
    case Ease::OutCubic:
      return OutPower(t, 3);
    case Ease::InOutCubic:
      return InOutPower(t, 3);
    case Ease::InQuart:
      return InPower(t, 4);
    case Ease::OutQuart:
      return OutPower(t, 4);
    case Ease::InOutQuart:
      return InOutPower(t, 4);
    case Ease::InQuint:
      return InPower(t, 5);
    case Ease::OutQuint:
      return OutPower(t, 5);
    case Ease::InOutQuint:
      return InOutPower(t, 5);
    case Ease::InExpo:
      // Approaches 2^-10, not 0, as t nears 0; the early return supplies the exact start.
      return std::pow(2.0f, 10 * t - 10);
    case Ease::OutExpo:
      return 1 - std::pow(2.0f, -10 * t);
    case Ease::InOutExpo:
      return t < 0.5f ? std::pow(2.0f, 20 * t - 10) / 2 : (2 - std::pow(2.0f, -20 * t + 10)) / 2;
    case Ease::InCirc:
      return 1 - std::sqrt(1 - t * t);
    case Ease::OutCirc:
      return std::sqrt(1 - (t - 1) * (t - 1));
    case Ease::InOutCirc:
      return t < 0.5f ? (1 - std::sqrt(1 - 4 * t * t)) / 2 : (std::sqrt(1 - (-2 * t + 2) * (-2 * t + 2)) + 1) / 2;
    case Ease::InBack:
      return (kBack + 1) * t * t * t - kBack * t * t;
    case Ease::OutBack: {
      float u = t - 1;
      return 1 + (kBack + 1) * u * u * u + kBack * u * u;
    }
    case Ease::InOutBack: {
      if (t < 0.5f) {
        float u = 2 * t;
        return u * u * ((kBackInOut + 1) * u - kBackInOut) / 2;
      }
      float u = 2 * t - 2;
      return (u * u * ((kBackInOut + 1) * u + kBackInOut) + 2) / 2;
    }
    case Ease::InElastic:
      return -std::pow(2.0f, 10 * t - 10) * std::sin((10 * t - 10.75f) * (2 * kPi / 3));
    case Ease::OutElastic:
      // The sine repeats every 0.3 of t while the power of two shrinks the swing around 1.
      return std::pow(2.0f, -10 * t) * std::sin((10 * t - 0.75f) * (2 * kPi / 3)) + 1;
    case Ease::InOutElastic: {
      constexpr float c = 2 * kPi / 4.5f;
      return t < 0.5f ? -(std::pow(2.0f, 20 * t - 10) * std::sin((20 * t - 11.125f) * c)) / 2
                      : std::pow(2.0f, -20 * t + 10) * std::sin((20 * t - 11.125f) * c) / 2 + 1;
    }
    case Ease::InBounce:
      return 1 - OutBounce(1 - t);
    case Ease::OutBounce:
      return OutBounce(t);
    case Ease::InOutBounce:
      return t < 0.5f ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2;
  }
  // Reached only by a value that matches no case, which then acts as Linear.
  return t;
}

const char* EaseName(Ease ease) {
  // Indexed by the enum's number, so the order here must follow the order of Ease.
  static constexpr const char* kNames[EASE_COUNT] = {
      "Linear",    "InSine",     "OutSine",    "InOutSine",    "InQuad",     "OutQuad",   "InOutQuad",  "InCubic",
      "OutCubic",  "InOutCubic", "InQuart",    "OutQuart",     "InOutQuart", "InQuint",   "OutQuint",   "InOutQuint",
      "InExpo",    "OutExpo",    "InOutExpo",  "InCirc",       "OutCirc",    "InOutCirc", "InBack",     "OutBack",
      "InOutBack", "InElastic",  "OutElastic", "InOutElastic", "InBounce",   "OutBounce", "InOutBounce"};
  int i = static_cast<int>(ease);
  return i >= 0 && i < EASE_COUNT ? kNames[i] : "?";
}

// Makes `vibrato` full swings, at least one, fading linearly to 0. Elasticity scales only the
// negative halves: with vibrato 1 and elasticity 0.5, t = 0.75 gives -1 * 0.5 * 0.25 = -0.125.
float PunchCurve(float t, int vibrato, float elasticity) {
  if (!(t > 0) || t >= 1) return 0;
  int cycles = std::max(vibrato, 1);
  float swing = std::sin(2 * kPi * static_cast<float>(cycles) * t);
  if (swing < 0) swing *= std::clamp(elasticity, 0.0f, 1.0f);
  return swing * (1 - t);
}

}  // namespace platform
