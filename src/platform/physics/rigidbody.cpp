/*
 * Keeps a body's authored settings in this component and passes them on to the Bullet body that
 * simulates it. A velocity lives in one of two places: in Bullet while a dynamic body is
 * simulated, in velocity_ and angularVelocity_ otherwise, so setters choose the store through
 * Simulated(). Settings are written to the field first, then pushed by the physics world, which
 * reads them back from here. Moves wait in fields until the world takes them from its queue.
 * OnEnabled registers with the world and OnDisabled leaves it.
 */
#include "platform/physics/rigidbody.h"

#include <cassert>
#include <cmath>

#include "platform/log.h"
#include "platform/physics/physics_internal.h"
#include "platform/scene/scene.h"

namespace platform {
namespace {

// The simulated Bullet body, when the rigid body is in the simulation and moved by it.
btRigidBody* Simulated(PhysicsBody* body) {
  return body && body->inSimulation && body->dynamic ? body->bt.get() : nullptr;
}

// Zeroes the components whose axis flag is set in `c`: with only `y` frozen, (3, 4, 5) becomes (3,
// 0, 5). The caller picks which three flags stand for the axes, so one body serves both linear and
// angular values.
glm::vec3 Masked(const glm::vec3& v, RigidbodyConstraints c, RigidbodyConstraints x, RigidbodyConstraints y,
                 RigidbodyConstraints z) {
  return {HasConstraint(c, x) ? 0.0f : v.x, HasConstraint(c, y) ? 0.0f : v.y, HasConstraint(c, z) ? 0.0f : v.z};
}

glm::vec3 LinearMasked(const glm::vec3& v, RigidbodyConstraints c) {
  return Masked(v, c, RigidbodyConstraints::FreezePositionX, RigidbodyConstraints::FreezePositionY,
                RigidbodyConstraints::FreezePositionZ);
}

glm::vec3 AngularMasked(const glm::vec3& v, RigidbodyConstraints c) {
  return Masked(v, c, RigidbodyConstraints::FreezeRotationX, RigidbodyConstraints::FreezeRotationY,
                RigidbodyConstraints::FreezeRotationZ);
}

// NaN fails the first comparison and infinity the second, so both end as 0 like a negative value.
float NonNegative(float value, const char* what, const Rigidbody& rb) {
  if (value >= 0 && std::isfinite(value)) return value;
  Log::Warning(std::string(what) + " must be zero or more; using 0", &rb);
  return 0;
}

}  // namespace

// The names pair by position with the numeric values of ForceMode; keep both lists in step with
// the enum.
const EnumNames FORCE_MODE_NAMES{{"Force", "Acceleration", "Impulse", "VelocityChange"}, {0, 1, 2, 3}};

// Kept velocities, pending moves and body_ are left out on purpose of the list and take their
// defaults, so a copy starts at rest and unregistered.
Rigidbody::Rigidbody(const Rigidbody& other)
    : Component(other),
      mass_(other.mass_),
      drag_(other.drag_),
      angularDrag_(other.angularDrag_),
      useGravity_(other.useGravity_),
      isKinematic_(other.isKinematic_),
      constraints_(other.constraints_) {}

Rigidbody::~Rigidbody() { assert(!body_ && "a rigid body was freed while still simulated"); }

void Rigidbody::SetMass(float mass) {
  mass_ = mass;
  // For a kinematic or unsimulated body only the field changes here.
  if (Simulated(body_)) body_->world->ApplyRigidbodySettings(*body_);
}

void Rigidbody::SetDrag(float drag) {
  drag_ = NonNegative(drag, "drag", *this);
  if (Simulated(body_)) body_->world->ApplyRigidbodySettings(*body_);
}

void Rigidbody::SetAngularDrag(float drag) {
  angularDrag_ = NonNegative(drag, "angular drag", *this);
  if (Simulated(body_)) body_->world->ApplyRigidbodySettings(*body_);
}

void Rigidbody::SetUseGravity(bool use) {
  if (useGravity_ == use) return;
  useGravity_ = use;
  if (Simulated(body_)) body_->world->ApplyRigidbodySettings(*body_);
}

void Rigidbody::SetIsKinematic(bool kinematic) {
  if (isKinematic_ == kinematic) return;
  isKinematic_ = kinematic;
  // Tests body_ rather than Simulated(), which is null for a kinematic body and would miss the
  // switch back to dynamic.
  if (body_) body_->world->RigidbodyKindChanged(*this);
}

void Rigidbody::SetConstraints(RigidbodyConstraints constraints) {
  constraints_ = constraints;
  // Velocities kept for later are masked too, or a body could enter the simulation moving along an
  // axis frozen in the meantime.
  velocity_ = LinearMasked(velocity_, constraints_);
  angularVelocity_ = AngularMasked(angularVelocity_, constraints_);
  if (Simulated(body_)) body_->world->ApplyRigidbodySettings(*body_);
}

glm::vec3 Rigidbody::Velocity() const {
  if (body_ && body_->inSimulation) return ToGlm(body_->bt->getLinearVelocity());
  return isKinematic_ ? glm::vec3(0) : velocity_;
}

void Rigidbody::SetVelocity(const glm::vec3& velocity) {
  if (isKinematic_) return;
  glm::vec3 v = LinearMasked(velocity, constraints_);
  if (btRigidBody* bt = Simulated(body_)) {
    bt->setLinearVelocity(ToBt(v));
    // Bullet does not wake a body when its velocity is set, so a sleeping one would ignore it.
    // Writing zero leaves a sleeper asleep.
    if (v != glm::vec3(0)) bt->activate();
  } else {
    velocity_ = v;
  }
}

glm::vec3 Rigidbody::AngularVelocity() const {
  if (body_ && body_->inSimulation) return ToGlm(body_->bt->getAngularVelocity());
  return isKinematic_ ? glm::vec3(0) : angularVelocity_;
}

void Rigidbody::SetAngularVelocity(const glm::vec3& velocity) {
  if (isKinematic_) return;
  glm::vec3 w = AngularMasked(velocity, constraints_);
  if (btRigidBody* bt = Simulated(body_)) {
    bt->setAngularVelocity(ToBt(w));
    if (w != glm::vec3(0)) bt->activate();
  } else {
    angularVelocity_ = w;
  }
}

void Rigidbody::AddForce(const glm::vec3& force, ForceMode mode) {
  if (isKinematic_) return;
  btRigidBody* bt = Simulated(body_);
  if (!bt) {
    // Out of the simulation only the instant kinds have somewhere to go.
    float mass = mass_ > 0 ? mass_ : 1;
    // An impulse of 10 on a mass of 4 adds 2.5 units/s to the kept velocity. Force and
    // Acceleration fall through both tests and are dropped.
    if (mode == ForceMode::Impulse) velocity_ += LinearMasked(force / mass, constraints_);
    if (mode == ForceMode::VelocityChange) velocity_ += LinearMasked(force, constraints_);
    return;
  }
  btVector3 f = ToBt(force);
  // Bullet stores the inverse mass and multiplies by it, so scaling by the mass first cancels it:
  // with mass 2, a VelocityChange of 3 becomes an impulse of 6, and 6 x 0.5 gives 3 units/s.
  float mass = 1.0f / bt->getInvMass();
  switch (mode) {
    case ForceMode::Force:
      bt->applyCentralForce(f);
      break;
    case ForceMode::Acceleration:
      bt->applyCentralForce(f * mass);
      break;
    case ForceMode::Impulse:
      bt->applyCentralImpulse(f);
      break;
    case ForceMode::VelocityChange:
      bt->applyCentralImpulse(f * mass);
      break;
  }
  bt->activate();
}

void Rigidbody::AddTorque(const glm::vec3& torque, ForceMode mode) {
  btRigidBody* bt = Simulated(body_);
  if (!bt || isKinematic_) return;
  btVector3 t = ToBt(torque);
  switch (mode) {
    case ForceMode::Force:
      bt->applyTorque(t);
      break;
    case ForceMode::Acceleration: {
      // An angular acceleration whatever the inertia: the torque that gives it.
      btMatrix3x3 inertia = bt->getInvInertiaTensorWorld().inverse();
      bt->applyTorque(inertia * t);
      break;
    }
    case ForceMode::Impulse:
      bt->applyTorqueImpulse(t);
      break;
    case ForceMode::VelocityChange:
      // Adds to the velocity directly, bypassing inertia. setAngularVelocity does not apply the
      // angular factor as applyTorqueImpulse does, hence the explicit product.
      bt->setAngularVelocity(bt->getAngularVelocity() + t * bt->getAngularFactor());
      break;
  }
  bt->activate();
}

void Rigidbody::AddForceAtPosition(const glm::vec3& force, const glm::vec3& point, ForceMode mode) {
  btRigidBody* bt = Simulated(body_);
  if (!bt || isKinematic_) return;
  btVector3 f = ToBt(force);
  // Bullet wants the point relative to the centre of mass, in world axes. An arm of (0, 1, 0) with
  // a force of (2, 0, 0) gives a torque of (0, 0, -2).
  btVector3 arm = ToBt(point) - bt->getCenterOfMassPosition();
  float mass = 1.0f / bt->getInvMass();
  switch (mode) {
    case ForceMode::Force:
      bt->applyForce(f, arm);
      break;
    case ForceMode::Acceleration:
      bt->applyForce(f * mass, arm);
      break;
    case ForceMode::Impulse:
      bt->applyImpulse(f, arm);
      break;
    case ForceMode::VelocityChange:
      bt->applyImpulse(f * mass, arm);
      break;
  }
  bt->activate();
}

// Without a body the transform is written at once. Otherwise the target waits for the step, and a
// later call before then replaces it. Position and rotation have separate flags, so both can wait
// together.
void Rigidbody::MovePosition(const glm::vec3& position) {
  if (!body_) {
    GetTransform().SetPosition(position);
    return;
  }
  movePosition_ = position;
  hasMovePosition_ = true;
  body_->world->QueueMove(*this);
}

void Rigidbody::MoveRotation(const glm::quat& rotation) {
  if (!body_) {
    GetTransform().SetRotation(rotation);
    return;
  }
  moveRotation_ = rotation;
  hasMoveRotation_ = true;
  body_->world->QueueMove(*this);
}

glm::vec3 Rigidbody::Position() const {
  if (!body_ || !body_->inSimulation) return GetTransform().Position();
  const btTransform& t = body_->bt->getWorldTransform();
  // Takes the rotated offset off Bullet's origin to get the object's. With offset (0, 1, 0), a
  // quarter turn about z and a body at (5, 2, 0), the object is at (6, 2, 0).
  return ToGlm(t.getOrigin()) - ToGlm(t.getRotation()) * body_->offset;
}

glm::quat Rigidbody::Rotation() const {
  if (!body_ || !body_->inSimulation) return GetTransform().Rotation();
  return ToGlm(body_->bt->getWorldTransform().getRotation());
}

bool Rigidbody::IsSleeping() const {
  btRigidBody* bt = Simulated(body_);
  return bt && bt->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::WakeUp() {
  if (btRigidBody* bt = Simulated(body_)) bt->activate(true);
}

void Rigidbody::Sleep() {
  if (btRigidBody* bt = Simulated(body_)) {
    // Changing the activation state leaves velocities alone, so they are cleared here and
    // Velocity() reads zero at once.
    bt->setLinearVelocity(btVector3(0, 0, 0));
    bt->setAngularVelocity(btVector3(0, 0, 0));
    bt->setActivationState(ISLAND_SLEEPING);
  }
}

void Rigidbody::Describe(FieldVisitor& v) {
  VisitField(v, "mass", mass_);
  VisitField(v, "drag", drag_);
  VisitField(v, "angularDrag", angularDrag_);
  VisitField(v, "useGravity", useGravity_);
  VisitField(v, "isKinematic", isKinematic_);
  int constraints = static_cast<int>(constraints_);
  VisitField(v, "constraints", constraints);
  // Drops bits outside the six axis flags: 70 (64 + 4 + 2) becomes 6.
  constraints_ = static_cast<RigidbodyConstraints>(constraints & static_cast<int>(RigidbodyConstraints::FreezeAll));
}

void Rigidbody::OnEnabled() { PhysicsWorld::Of(Owner().GetScene()->GetWorld()).impl_->AddRigidbody(*this); }

void Rigidbody::OnDisabled() {
  if (body_) body_->world->RemoveRigidbody(*this);
}

}  // namespace platform
