// Colliders: the shapes the physics world sees, in the object's space
// (centred on `center`, scaled by the object's world scale, turned with it).
//
// With a Rigidbody on the same object, the solid colliders of the object make
// up that body (a trigger there rides along with it). Without one, a collider
// is static; code may still move it through its transform (tweens moving an
// obstacle), and it then pushes bodies in its way like a kinematic body. A
// collider on a child of a body's object is not part of that body: it moves
// with its transform, pushes what it meets and never meets its own body.
//
// A trigger has no contact response: bodies pass through it and the two
// objects get OnTriggerEntered / OnTriggerExited. Entries and exits are
// reported when at least one of the two belongs to a dynamic body, or one is a
// trigger and the other belongs to a kinematic body. Solid contacts with a
// dynamic body report OnCollisionStarted to both objects. When a collider
// leaves the simulation (disabled, object deactivated or destroyed) while
// inside a trigger, both sides still active get their exit at once.
#pragma once

#include <glm/vec3.hpp>

#include "platform/scene/component.h"

namespace platform {

struct PhysicsBody;
struct PhysicsWorldImpl;
class Rigidbody;

enum class ColliderShape { Box, Sphere, Capsule };

class Collider : public Component {
 public:
  ~Collider() override;

  ColliderShape Shape() const { return shape_; }
  // Default false.
  bool IsTrigger() const { return isTrigger_; }
  void SetIsTrigger(bool trigger);
  // Object space, world units before scaling. Default (0, 0, 0).
  const glm::vec3& Center() const { return center_; }
  void SetCenter(const glm::vec3& center);
  // Coulomb friction, >= 0 (two surfaces use the product). Default 0.6.
  float Friction() const { return friction_; }
  void SetFriction(float friction);
  // 0 (no bounce) .. 1 (keeps all its speed; two surfaces use the product). Default 0.
  float Bounciness() const { return bounciness_; }
  void SetBounciness(float bounciness);

  // The enabled rigid body on this object; null when there is none.
  Rigidbody* AttachedRigidbody() const;

  void Describe(FieldVisitor& visitor) override;

 protected:
  explicit Collider(ColliderShape shape) : shape_(shape) {}
  // A copy has the authored values and is out of the simulation.
  Collider(const Collider& other);
  // The size or centre changed: the physics world rebuilds the shape.
  void ShapeChanged();

  void OnEnabled() override;
  void OnDisabled() override;

 private:
  ColliderShape shape_;
  bool isTrigger_ = false;
  glm::vec3 center_{0, 0, 0};
  float friction_ = 0.6f;
  float bounciness_ = 0;

  bool registered_ = false;      // known to the physics world
  PhysicsBody* body_ = nullptr;  // the simulated body it is part of

  friend struct PhysicsWorldImpl;
};

class BoxCollider final : public Collider {
 public:
  BoxCollider() : Collider(ColliderShape::Box) {}
  BoxCollider(const BoxCollider& other) = default;

  // Full edge lengths, object space, world units before scaling, >= 0. Default (1, 1, 1).
  const glm::vec3& Size() const { return size_; }
  void SetSize(const glm::vec3& size);

  void Describe(FieldVisitor& visitor) override;

 private:
  glm::vec3 size_{1, 1, 1};
};

class SphereCollider final : public Collider {
 public:
  SphereCollider() : Collider(ColliderShape::Sphere) {}
  SphereCollider(const SphereCollider& other) = default;

  // World units before scaling (the largest scale axis applies), >= 0. Default 0.5.
  float Radius() const { return radius_; }
  void SetRadius(float radius);

  void Describe(FieldVisitor& visitor) override;

 private:
  float radius_ = 0.5f;
};

class CapsuleCollider final : public Collider {
 public:
  CapsuleCollider() : Collider(ColliderShape::Capsule) {}
  CapsuleCollider(const CapsuleCollider& other) = default;

  // World units before scaling, >= 0. Default 0.5.
  float Radius() const { return radius_; }
  void SetRadius(float radius);
  // Full length along the axis, both caps included, world units before
  // scaling; never less than the diameter. Default 2.
  float Height() const { return height_; }
  void SetHeight(float height);
  // The axis the capsule lies along: 0 x, 1 y, 2 z. Default 1.
  int Direction() const { return direction_; }
  void SetDirection(int direction);

  void Describe(FieldVisitor& visitor) override;

 private:
  float radius_ = 0.5f;
  float height_ = 2;
  int direction_ = 1;
};

}  // namespace platform
