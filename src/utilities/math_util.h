// Vector formulas for game code: alignment and ground directions, and
// ballistic launches that peak at a chosen height.
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <iosfwd>
#include <string>

class MathUtil {
 public:
  // Cosine of the angle between the two directions, -1..1. A zero-length
  // argument has no direction and gives 0.
  static float GetProjectionValue(glm::vec2 lhs, glm::vec2 rhs);
  static float GetProjectionValue(glm::vec3 lhs, glm::vec3 rhs);

  // Unit vector on the ground plane for the summed angle (degrees): 0 points
  // along +z, 90 along +x.
  static glm::vec3 GetDirectionFromAngle(float angleInDegrees, float localRotationAngle);
};

namespace Hypercasual::Core {

class KinematicEquations {
 public:
  struct LaunchData {
    glm::vec3 InitialVelocity{0.0f};  // world units per second
    float TimeToTarget = 0.0f;        // seconds

    LaunchData() = default;
    LaunchData(glm::vec3 initialVelocity, float timeToTarget)
        : InitialVelocity(initialVelocity), TimeToTarget(timeToTarget) {}

    // "Initial velocity: (5.00, 10.00, 0.00) Time: 2". The vector shows two
    // decimals per component; the time uses printf's %g (at most six
    // significant digits, no trailing zeros: "2", "2.5").
    std::string ToString() const;
  };

  // `height` is the apex above `origin`; `gravity` the vertical acceleration
  // (negative pulls down, e.g. -9.81). A destination above the apex, or a
  // height on the wrong side for the gravity, has no arc: the result is NaN.
  static LaunchData CalculateLaunchData(glm::vec3 origin, glm::vec3 destination, float height, float gravity);

  // Draws the arc as `resolution` debug lines, from `origin` to where the
  // launch is after TimeToTarget. Nothing is drawn for resolution <= 0.
  static void DrawPath(const LaunchData& launchData, glm::vec3 origin, float gravity, int resolution);
};

std::ostream& operator<<(std::ostream& out, const KinematicEquations::LaunchData& launchData);

}  // namespace Hypercasual::Core
