// What the bare Bullet worlds of the benches need to match the engine's bodies.
#pragma once

#include <cmath>

#include "platform/scene/time.h"

namespace bench {

// Bullet's damping factor for the engine's drag (per second) at its fixed
// step: Bullet damps by (1 - d)^dt per step, the engine divides by (1 + drag x dt).
inline float BulletDamping(float drag) {
  constexpr float DT = platform::Time::FIXED_DELTA_TIME;
  return 1.0f - std::pow(1.0f + drag * DT, -1.0f / DT);
}

}  // namespace bench
