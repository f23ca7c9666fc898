// A half-line in world space.
#pragma once

#include <glm/vec3.hpp>

namespace platform {

struct Ray {
  glm::vec3 origin{0, 0, 0};
  glm::vec3 direction{0, 0, 1};  // unit length

  glm::vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace platform
