// Easing curves: how a tween's progress (0..1 of its time) maps to the share
// of the way from its start value to its end value.
#pragma once

namespace platform {

// Every curve maps 0 to 0 and 1 to 1. Back and Elastic overshoot in
// between; Back and Elastic "In" curves dip below 0 first.
enum class Ease {
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InQuint,
  OutQuint,
  InOutQuint,
  InExpo,
  OutExpo,
  InOutExpo,
  InCirc,
  OutCirc,
  InOutCirc,
  InBack,
  OutBack,
  InOutBack,
  InElastic,
  OutElastic,
  InOutElastic,
  InBounce,
  OutBounce,
  InOutBounce,
};

constexpr int EASE_COUNT = static_cast<int>(Ease::InOutBounce) + 1;

// The curve at `t`; `t` outside 0..1 is clamped.
float EaseValue(Ease ease, float t);

// "OutQuad", for messages and test names.
const char* EaseName(Ease ease);

// The shape of a punch, as a fraction of its strength at progress `t` (0..1):
// `vibrato` full oscillations (at least 1), the amplitude falling linearly
// to 0 at t = 1, the swings back past the start scaled by `elasticity`
// (0: never past the start, 1: as far back as forward). Within -1..1; exactly
// 0 at t = 0 and t = 1.
float PunchCurve(float t, int vibrato, float elasticity);

}  // namespace platform
