// GoogleTest checks for GLM vectors and rotations, with readable failures.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <string>

namespace test_support {

inline std::string ToText(const glm::vec3& v) {
  return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) + ")";
}

inline std::string ToText(const glm::quat& q) {
  return "(w " + std::to_string(q.w) + ", " + std::to_string(q.x) + ", " + std::to_string(q.y) + ", " +
         std::to_string(q.z) + ")";
}

inline ::testing::AssertionResult VecNear(const glm::vec3& actual, const glm::vec3& expected, float tolerance = 1e-4f) {
  for (int i = 0; i < 3; ++i) {
    if (!(std::abs(actual[i] - expected[i]) <= tolerance)) {
      return ::testing::AssertionFailure() << ToText(actual) << " is not near " << ToText(expected);
    }
  }
  return ::testing::AssertionSuccess();
}

// The same rotation: q and -q are one rotation. The default tolerance is
// about 0.2 degrees.
inline ::testing::AssertionResult SameRotation(const glm::quat& actual, const glm::quat& expected,
                                               float tolerance = 1e-6f) {
  float d = std::abs(glm::dot(glm::normalize(actual), glm::normalize(expected)));
  if (d >= 1.0f - tolerance) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << ToText(actual) << " is not the rotation " << ToText(expected);
}

}  // namespace test_support
