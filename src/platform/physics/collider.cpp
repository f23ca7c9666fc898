/*
 * Keeps the authored values of the colliders and passes changes on to the physics world. Setters
 * store the new value first and then notify the world, but only while the collider is registered
 * and has a body; otherwise the value just waits in its field. OnEnabled and OnDisabled add and
 * remove the collider, while registered_ and body_ are left to the world's implementation, a
 * friend of the class.
 */
#include "platform/physics/collider.h"

#include <cassert>
#include <cmath>

#include "platform/physics/physics_internal.h"
#include "platform/scene/scene.h"

namespace platform {
namespace {

// NaN and the infinities become 0 as well, not just negative values.
float NonNegative(float value) { return std::isfinite(value) && value > 0 ? value : 0.0f; }

}  // namespace

// registered_ and body_ are deliberately not copied: the copy has not been added to any world.
Collider::Collider(const Collider& other)
    : Component(other),
      shape_(other.shape_),
      isTrigger_(other.isTrigger_),
      center_(other.center_),
      friction_(other.friction_),
      bounciness_(other.bounciness_) {}

Collider::~Collider() { assert(!registered_ && "a collider was freed while still in the simulation"); }

void Collider::SetIsTrigger(bool trigger) {
  if (isTrigger_ == trigger) return;
  isTrigger_ = trigger;
  if (registered_ && body_) body_->world->ColliderTriggerChanged(*this);
}

void Collider::SetCenter(const glm::vec3& center) {
  // Setting an unchanged value every frame therefore costs no shape rebuild.
  if (center_ == center) return;
  center_ = center;
  ShapeChanged();
}

void Collider::SetFriction(float friction) {
  friction_ = NonNegative(friction);
  if (registered_ && body_) body_->world->ColliderMaterialChanged(*this);
}

void Collider::SetBounciness(float bounciness) {
  // 1.5 becomes 1, while -0.2 and NaN become 0.
  bounciness_ = std::fmin(NonNegative(bounciness), 1.0f);
  if (registered_ && body_) body_->world->ColliderMaterialChanged(*this);
}

Rigidbody* Collider::AttachedRigidbody() const { return body_ ? body_->attached : nullptr; }

void Collider::ShapeChanged() {
  if (registered_ && body_) body_->world->ColliderShapeChanged(*this);
}

void Collider::Describe(FieldVisitor& v) {
  VisitField(v, "isTrigger", isTrigger_);
  VisitField(v, "center", center_);
  VisitField(v, "friction", friction_);
  VisitField(v, "bounciness", bounciness_);
}

// Reaches the world through the owner's scene, since body_ may still be null here; the owner must
// be in a scene.
void Collider::OnEnabled() { PhysicsWorld::Of(Owner().GetScene()->GetWorld()).impl_->AddCollider(*this); }

void Collider::OnDisabled() {
  // Not registered any more when its rigid body took it out with the whole object.
  if (registered_) PhysicsWorld::Of(Owner().GetScene()->GetWorld()).impl_->RemoveCollider(*this);
}

void BoxCollider::SetSize(const glm::vec3& size) {
  if (size_ == size) return;
  size_ = size;
  ShapeChanged();
}

void BoxCollider::Describe(FieldVisitor& v) {
  Collider::Describe(v);
  VisitField(v, "size", size_);
}

void SphereCollider::SetRadius(float radius) {
  if (radius_ == radius) return;
  radius_ = radius;
  ShapeChanged();
}

void SphereCollider::Describe(FieldVisitor& v) {
  Collider::Describe(v);
  VisitField(v, "radius", radius_);
}

// Each capsule setter notifies on its own, so changing radius and height of a registered capsule
// reports two shape changes.
void CapsuleCollider::SetRadius(float radius) {
  if (radius_ == radius) return;
  radius_ = radius;
  ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
  if (height_ == height) return;
  height_ = height;
  ShapeChanged();
}

void CapsuleCollider::SetDirection(int direction) {
  assert(direction >= 0 && direction <= 2);
  if (direction_ == direction) return;
  direction_ = direction;
  ShapeChanged();
}

void CapsuleCollider::Describe(FieldVisitor& v) {
  Collider::Describe(v);
  VisitField(v, "radius", radius_);
  VisitField(v, "height", height_);
  VisitField(v, "direction", direction_);
}

}  // namespace platform
