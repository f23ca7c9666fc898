/*
 * Implements direction cosines, ground directions and ballistic arcs. A launch is solved in two
 * halves, the climb to the apex and the fall from it to the destination, whose times add up to the
 * flight time. DrawPath replays the resulting LaunchData under constant acceleration, so it must
 * be given the same origin and gravity to show the same arc.
 */
#include "utilities/math_util.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <glm/geometric.hpp>
#include <ostream>

#include "platform/debug_draw.h"

namespace {

constexpr float DEG_TO_RAD = 0.017453292f;
// Below this length a vector counts as zero and has no direction.
constexpr float MIN_DIRECTION_LENGTH = 1e-5f;

// The length check avoids a division by zero, which would give NaN. (3, 4) has length 5 and gives
// (0.6, 0.8).
template <class TVector>
TVector NormalizedOrZero(TVector v) {
  const float length = glm::length(v);
  return length < MIN_DIRECTION_LENGTH ? TVector(0.0f) : v / length;
}

template <class TVector>
float Projection(TVector lhs, TVector rhs) {
  // Rounding can push the dot of two unit vectors just past 1; keep it a cosine.
  return std::clamp(glm::dot(NormalizedOrZero(lhs), NormalizedOrZero(rhs)), -1.0f, 1.0f);
}

}  // namespace

float MathUtil::GetProjectionValue(glm::vec2 lhs, glm::vec2 rhs) { return Projection(lhs, rhs); }

float MathUtil::GetProjectionValue(glm::vec3 lhs, glm::vec3 rhs) { return Projection(lhs, rhs); }

glm::vec3 MathUtil::GetDirectionFromAngle(float angleInDegrees, float localRotationAngle) {
  // The angle is measured from +z towards +x, hence sine for x and cosine for z: 60 and 30 add up
  // to 90 and give about (1, 0, 0).
  const float a = (angleInDegrees + localRotationAngle) * DEG_TO_RAD;
  return {std::sin(a), 0.0f, std::cos(a)};
}

namespace Hypercasual::Core {

std::string KinematicEquations::LaunchData::ToString() const {
  char text[160];
  // The size limit cuts a text too long for the buffer instead of writing past it.
  std::snprintf(text, sizeof text, "Initial velocity: (%.2f, %.2f, %.2f) Time: %g",
                static_cast<double>(InitialVelocity.x), static_cast<double>(InitialVelocity.y),
                static_cast<double>(InitialVelocity.z), static_cast<double>(TimeToTarget));
  return text;
}

std::ostream& operator<<(std::ostream& out, const KinematicEquations::LaunchData& launchData) {
  return out << launchData.ToString();
}

KinematicEquations::LaunchData KinematicEquations::CalculateLaunchData(glm::vec3 origin, glm::vec3 destination,
                                                                       float height, float gravity) {
  const glm::vec3 horizontal(destination.x - origin.x, 0.0f, destination.z - origin.z);
  // With gravity -10, height 5 and a destination 10 along x at the same level, climb and fall take
  // 1 second each. The vertical speed is sqrt(100) = 10 and the horizontal one 10 / 2 = 5.
  const float timeUp = std::sqrt(-2.0f * height / gravity);
  const float timeDown = std::sqrt(2.0f * (destination.y - origin.y - height) / gravity);
  const float flightTime = timeUp + timeDown;
  // The square root below loses the sign; the launch has to go against gravity.
  const float upward = gravity >= 0.0f ? -1.0f : 1.0f;
  const float verticalSpeed = std::sqrt(-2.0f * gravity * height) * upward;
  return LaunchData(horizontal / flightTime + glm::vec3(0.0f, verticalSpeed, 0.0f), flightTime);
}

void KinematicEquations::DrawPath(const LaunchData& launchData, glm::vec3 origin, float gravity, int resolution) {
  const glm::vec3 acceleration(0.0f, gravity, 0.0f);
  glm::vec3 previous = origin;
  for (int i = 1; i <= resolution; ++i) {
    // Computed from i rather than summed up, so rounding errors do not accumulate. A time of 2 in
    // 4 steps gives 0.5, 1, 1.5 and 2.
    const float t = launchData.TimeToTarget * static_cast<float>(i) / static_cast<float>(resolution);
    const glm::vec3 point = origin + launchData.InitialVelocity * t + acceleration * (t * t / 2.0f);
    platform::DebugDraw::Line(previous, point);
    previous = point;
  }
}

}  // namespace Hypercasual::Core
