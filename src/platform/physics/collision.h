// What a component learns when a contact between two solid colliders begins
// (Component::OnCollisionStarted). Each of the two objects gets its own
// Collision, seen from its side.
#pragma once

#include <array>
#include <glm/vec3.hpp>

namespace platform {

class Collider;
class Rigidbody;
class SceneObject;

struct ContactPoint {
  glm::vec3 point{0, 0, 0};   // world position, midway between the two surfaces
  glm::vec3 normal{0, 1, 0};  // unit, pointing from the other collider towards this one
  float separation = 0;       // world units; negative while the two overlap
};

// The pointers are valid during the call; keep a Handle to hold on to one.
struct Collision {
  static constexpr int MAX_CONTACTS = 4;

  SceneObject* other = nullptr;         // never null during the call
  Collider* collider = nullptr;         // this object's collider that was touched
  Collider* otherCollider = nullptr;    // the other object's collider
  Rigidbody* otherRigidbody = nullptr;  // null when the other collider has no rigid body
  // The other's linear velocity minus this one's just before the step the
  // contact began in, units per second.
  glm::vec3 relativeVelocity{0, 0, 0};
  int contactCount = 0;  // 1..MAX_CONTACTS
  std::array<ContactPoint, MAX_CONTACTS> contacts{};

  SceneObject& Other() const { return *other; }
};

}  // namespace platform
