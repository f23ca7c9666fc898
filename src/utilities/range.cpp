/*
 * Draws random values between the stored bounds, and limits a float to them.
 */
#include "utilities/range.h"

#include "platform/random.h"

using platform::Random;

float RangeFloat::GetRandom() const { return Random::Range(Min, Max); }

float RangeFloat::Clamp(float value) const {
  if (value < Min) return Min;
  if (value > Max) return Max;
  return value;
}

int RangeInt::GetRandom() const { return Random::Range(Min, Max); }

// Separate statements keep the draws in x, y, z order.
glm::vec2 RangeVector2::GetRandom() const {
  const float x = Random::Range(Min.x, Max.x);
  const float y = Random::Range(Min.y, Max.y);
  return {x, y};
}

// One draw serves both components; a draw for each would fill the box instead of its diagonal.
// From (0, 0) to (4, 2), a draw of 0.5 gives (2, 1).
glm::vec2 RangeVector2::GetRandomPointOnLine() const { return Min + (Max - Min) * Random::Value(); }

// Takes three draws from the shared generator.
glm::vec3 RangeVector3::GetRandom() const {
  const float x = Random::Range(Min.x, Max.x);
  const float y = Random::Range(Min.y, Max.y);
  const float z = Random::Range(Min.z, Max.z);
  return {x, y, z};
}

glm::vec3 RangeVector3::GetRandomPointOnLine() const { return Min + (Max - Min) * Random::Value(); }
