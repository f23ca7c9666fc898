// Bodies: building Bullet objects from colliders and rigid bodies, and
// keeping them right as components come, go and change.
//
// Sections: helpers; PhysicsBody; building; leaving; components.
#include <algorithm>
#include <cassert>
#include <cmath>

#include "platform/log.h"
#include "platform/physics/physics_internal.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/time.h"

namespace platform {
namespace {

// Below this a shape is degenerate for the collision code.
constexpr float MIN_EXTENT = 1e-3f;
// Bullet keeps a margin inside boxes; a small box gets a smaller one so it keeps its corners.
constexpr float BOX_MARGIN = 0.04f;
// Above zero because Bullet treats a mass of zero as a static body.
constexpr float MIN_MASS = 1e-4f;
// Bodies this close to a static collider that appears, changes or goes are woken.
constexpr float WAKE_MARGIN = 0.05f;
// A body slower than this for 2 s falls asleep (units/s, radians/s). Bullet's
// own 0.8 and 1.0 would stop a body gliding at walking pace.
constexpr float SLEEP_LINEAR = 0.1f;
constexpr float SLEEP_ANGULAR = 0.1f;

// Zero, negative, infinite and NaN masses all end up as MIN_MASS, with a warning, so a dynamic
// body cannot turn static by its mass.
float SafeMass(const Rigidbody& rigidbody) {
  float mass = rigidbody.Mass();
  if (std::isfinite(mass) && mass >= MIN_MASS) return mass;
  Log::Warning("a rigid body's mass must be positive; using the smallest mass", &rigidbody);
  return MIN_MASS;
}

// Bullet damps by (1 - d)^dt per step; drag divides by (1 + drag x dt) each step.
float DampingOf(float drag) {
  // Written as a negation so that NaN gives no damping as well.
  if (!(drag > 0)) return 0;
  // Solves (1 - d)^dt = 1 / (1 + drag x dt) for d. With a step of 0.02 s and a drag of 1, d = 1 -
  // 1.02^-50, about 0.63, and 0.37^0.02 gives back about 1 / 1.02.
  return 1.0f - std::pow(1.0f + drag * Time::FIXED_DELTA_TIME, -1.0f / Time::FIXED_DELTA_TIME);
}

// A frozen axis gets 0 and a free one 1: freezing just y gives (1, 0, 1).
btVector3 Factors(RigidbodyConstraints c, RigidbodyConstraints x, RigidbodyConstraints y, RigidbodyConstraints z) {
  return {HasConstraint(c, x) ? 0.0f : 1.0f, HasConstraint(c, y) ? 0.0f : 1.0f, HasConstraint(c, z) ? 0.0f : 1.0f};
}

// The shape is centred on its own origin; the collider's centre is left to MakeShapes. Negative
// sizes and mirrored scales count by their absolute value, and an unknown shape gives null.
std::unique_ptr<btCollisionShape> MakeShape(const Collider& collider, const glm::vec3& scale) {
  glm::vec3 s = glm::abs(scale);
  switch (collider.Shape()) {
    case ColliderShape::Box: {
      const auto& box = static_cast<const BoxCollider&>(collider);
      glm::vec3 half = glm::max(glm::abs(box.Size()) * s * 0.5f, glm::vec3(MIN_EXTENT));
      auto shape = std::make_unique<btBoxShape>(ToBt(half));
      float smallest = std::min(half.x, std::min(half.y, half.z));
      // A smallest half extent of 0.1 is below the limit of 0.2, so the margin becomes 0.02.
      if (smallest < BOX_MARGIN * 5) shape->setMargin(smallest * 0.2f);
      return shape;
    }
    case ColliderShape::Sphere: {
      const auto& sphere = static_cast<const SphereCollider&>(collider);
      // A sphere cannot be stretched, so the largest axis of the scale decides: radius 0.5 at
      // scale (1, 2, 3) gives 1.5.
      float r = std::max(std::abs(sphere.Radius()) * std::max(s.x, std::max(s.y, s.z)), MIN_EXTENT);
      return std::make_unique<btSphereShape>(r);
    }
    case ColliderShape::Capsule: {
      const auto& capsule = static_cast<const CapsuleCollider&>(collider);
      int axis = std::clamp(capsule.Direction(), 0, 2);
      // The two axes across the capsule's own; for axis 1 (y) they are z and x, and the larger
      // scales the radius.
      float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
      float r = std::max(std::abs(capsule.Radius()) * across, MIN_EXTENT);
      // Height() counts the round caps while Bullet wants the straight part alone. Height 2 with
      // radius 0.5 leaves 1; height 0.5 with the same radius would leave -0.5, so it becomes 0 and
      // the capsule is a sphere.
      float cylinder = std::max(std::abs(capsule.Height()) * s[axis] - 2 * r, 0.0f);
      if (axis == 0) return std::make_unique<btCapsuleShapeX>(r, cylinder);
      if (axis == 2) return std::make_unique<btCapsuleShapeZ>(r, cylinder);
      return std::make_unique<btCapsuleShape>(r, cylinder);
    }
  }
  return nullptr;
}

// `offset` already carries the scale (see MakeShapes), so it is only rotated here; scaling it
// again would push the body off its collider.
btTransform BodyTransform(const Pose& pose, const glm::vec3& offset) {
  return btTransform(ToBt(pose.rotation), ToBt(pose.position + pose.rotation * offset));
}

}  // namespace

Pose ObjectPose(const SceneObject& object) {
  const Transform& t = object.GetTransform();
  // Without a parent the local values are the world pose, so the world-space getters are not
  // needed.
  if (!object.Parent()) return {t.LocalPosition(), t.LocalRotation(), t.LocalScale()};
  return {t.Position(), t.Rotation(), t.LossyScale()};
}

// --- PhysicsBody

void PhysicsBody::RememberParentPose() {
  if (const SceneObject* parent = object->Parent()) {
    syncParentPosition = parent->GetTransform().Position();
    syncParentRotation = parent->GetTransform().Rotation();
  }
}

// Compares exactly with what RememberParentPose stored, so the smallest change counts. An object
// without a parent reports false.
bool PhysicsBody::ParentMoved() const {
  const SceneObject* parent = object->Parent();
  return parent && (parent->GetTransform().Position() != syncParentPosition ||
                    parent->GetTransform().Rotation() != syncParentRotation);
}

Collider* PhysicsBody::ColliderAt(int index) const {
  if (colliders.empty()) return nullptr;
  if (index >= 0 && index < static_cast<int>(colliders.size())) return colliders[static_cast<std::size_t>(index)];
  return colliders.front();
}

// --- Building

Rigidbody* PhysicsWorldImpl::RegisteredRigidbodyOn(const SceneObject& object) {
  // A set body_ is what marks a rigid body as registered: AddRigidbody sets it and DestroyBody
  // clears it. One that has not been added yet is passed over.
  for (const auto& c : object.Components()) {
    auto* r = dynamic_cast<Rigidbody*>(c.get());
    if (r && r->body_) return r;
  }
  return nullptr;
}

void PhysicsWorldImpl::RegisteredCollidersOn(const SceneObject& object, std::vector<Collider*>& out) {
  out.clear();
  for (const auto& c : object.Components()) {
    auto* collider = dynamic_cast<Collider*>(c.get());
    if (collider && collider->registered_) out.push_back(collider);
  }
}

// The record is held by pointer, so its address stays the same while `bodies` grows or is
// reordered; colliders, Bullet's user pointer and the lists rely on that. It enters the simulation
// only through Build.
PhysicsBody& PhysicsWorldImpl::NewBody(SceneObject& object) {
  auto body = std::make_unique<PhysicsBody>();
  body->world = this;
  body->object = &object;
  body->serial = nextSerial++;
  body->layer = object.Layer();
  body->allIndex = static_cast<int>(bodies.size());
  bodies.push_back(std::move(body));
  return *bodies.back();
}

// `attached` is set before Build, which derives the role and movedByCode from it: null makes a
// plain static collider, a rigid body makes a trigger riding with it.
PhysicsBody& PhysicsWorldImpl::NewLoneBody(Collider& collider, Rigidbody* attached) {
  PhysicsBody& body = NewBody(collider.Owner());
  body.colliders.push_back(&collider);
  body.attached = attached;
  collider.body_ = &body;
  Build(body);
  return body;
}

void PhysicsWorldImpl::DestroyBody(PhysicsBody& body) {
  // First, while the Bullet object and its shape still exist: leaving reads the bounds from them.
  LeaveSimulation(body);
  for (Collider* c : body.colliders) {
    // A collider that another body has claimed in the meantime keeps its new pointer.
    if (c->body_ == &body) c->body_ = nullptr;
  }
  if (body.rigidbody && body.rigidbody->body_ == &body) body.rigidbody->body_ = nullptr;
  auto index = static_cast<std::size_t>(body.allIndex);
  std::unique_ptr<PhysicsBody> owned = std::move(bodies[index]);
  // The last body fills the gap and learns its new index, so removal costs the same however many
  // bodies there are. The test keeps the last body from being moved onto itself.
  if (index + 1 != bodies.size()) {
    bodies[index] = std::move(bodies.back());
    bodies[index]->allIndex = static_cast<int>(index);
  }
  bodies.pop_back();
  // Bullet's part goes now; the record stays until the contact scan has
  // dropped the solid pairs naming it, so a crowd leaving at once does not
  // search those pairs body by body.
  owned->allIndex = -1;
  owned->colliders.clear();
  owned->rigidbody = nullptr;
  owned->attached = nullptr;
  // The Bullet body goes before the shapes it points at.
  owned->bt.reset();
  owned->childShapes.clear();
  owned->shape.reset();
  departed.push_back(std::move(owned));
}

// Called by Build and Rescale once the new shape and the world transform are in place: the inertia
// is worked out from the shape, and the world inertia tensor from the rotation.
void PhysicsWorldImpl::ApplyRigidbodySettings(PhysicsBody& body) {
  assert(body.dynamic && body.rigidbody && body.bt);
  Rigidbody& rb = *body.rigidbody;
  btRigidBody& bt = *body.bt;
  float mass = SafeMass(rb);
  btVector3 inertia(0, 0, 0);
  body.shape->calculateLocalInertia(mass, inertia);
  bt.setMassProps(mass, inertia);
  RigidbodyConstraints c = rb.Constraints();
  btVector3 linear = Factors(c, RigidbodyConstraints::FreezePositionX, RigidbodyConstraints::FreezePositionY,
                             RigidbodyConstraints::FreezePositionZ);
  btVector3 angular = Factors(c, RigidbodyConstraints::FreezeRotationX, RigidbodyConstraints::FreezeRotationY,
                              RigidbodyConstraints::FreezeRotationZ);
  bt.setLinearFactor(linear);
  bt.setAngularFactor(angular);
  // The factors hold back forces and impulses, not motion the body already has. Without this, a
  // body falling when its y position is frozen would go on falling.
  bt.setLinearVelocity(bt.getLinearVelocity() * linear);
  bt.setAngularVelocity(bt.getAngularVelocity() * angular);
  bt.setDamping(DampingOf(rb.Drag()), DampingOf(rb.AngularDrag()));
  // The flag keeps Bullet from handing the body the world's gravity when it is added; the explicit
  // call replaces the value the body holds now. Bullet stores gravity as a force, so this has to
  // follow setMassProps.
  if (rb.UseGravity()) {
    bt.setFlags(bt.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    bt.setGravity(ToBt(gravity));
  } else {
    bt.setFlags(bt.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    bt.setGravity(btVector3(0, 0, 0));
  }
  bt.updateInertiaTensor();
  if (body.inSimulation) bt.activate(true);
}

// Serves both a first entry and a rebuild. A body already simulated is taken out and added again,
// so Bullet filters its pairs with the new layer, role and flags. Its serial stays, so the pair
// state kept between steps still matches it and no exits are owed.
void PhysicsWorldImpl::Build(PhysicsBody& body) {
  // A body with nothing to collide with stays as a record outside the simulation; a rigid body
  // without colliders is the usual case, and a later UpdateMembers can bring it in.
  if (body.colliders.empty() || world.IsBeingDestroyed(*body.object)) {
    LeaveSimulation(body);
    return;
  }
  bool wasIn = body.inSimulation;
  btVector3 oldMin(0, 0, 0), oldMax(0, 0, 0);
  glm::vec3 velocity(0), angularVelocity(0);
  Rigidbody* rb = body.rigidbody;
  if (wasIn) {
    // Taken before the shape is replaced, so that bodies resting on the old outline are woken too.
    body.bt->getCollisionShape()->getAabb(body.bt->getWorldTransform(), oldMin, oldMax);
    velocity = ToGlm(body.bt->getLinearVelocity());
    angularVelocity = ToGlm(body.bt->getAngularVelocity());
    dynamics.removeRigidBody(body.bt.get());
  } else if (rb) {
    // On first entry the motion comes from the component, where RemoveRigidbody left it if the
    // rigid body had been simulated before.
    velocity = rb->velocity_;
    angularVelocity = rb->angularVelocity_;
  }

  const Transform& t = body.object->GetTransform();
  Pose pose = ObjectPose(*body.object);
  body.layer = body.object->Layer();
  body.dynamic = rb && !rb->IsKinematic();
  // Read by the pair filter, which runs too often to look at the rigid body.
  body.role =
      !body.attached ? BodyRole::Static : (body.attached->IsKinematic() ? BodyRole::Kinematic : BodyRole::Dynamic);
  // Kinematic bodies and triggers riding with a rigid body move every step;
  // a lone collider is static until code moves it.
  if (body.dynamic) {
    // A collider without any rigid body matches neither branch and keeps the flag it had, so a
    // rebuild does not turn one that code has moved back into a static body.
    body.movedByCode = false;
  } else if (rb || body.attached) {
    body.movedByCode = true;
  }
  // UpdateMembers gives a rigid body either solids or triggers, not a mix, so one answer fits the
  // whole body. The list cannot be empty here.
  body.trigger = std::all_of(body.colliders.begin(), body.colliders.end(), [](Collider* c) { return c->IsTrigger(); });

  std::vector<std::unique_ptr<btCollisionShape>> children;
  // Also sets body.offset, which BodyTransform needs further down.
  std::unique_ptr<btCollisionShape> shape = MakeShapes(body, pose.scale, children, body.offset);
  if (!body.bt) {
    // Starts with no mass; for a dynamic body ApplyRigidbodySettings sets the real one below.
    btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, shape.get());
    info.m_linearSleepingThreshold = SLEEP_LINEAR;
    info.m_angularSleepingThreshold = SLEEP_ANGULAR;
    body.bt = std::make_unique<btRigidBody>(info);
    body.bt->setUserPointer(&body);
  } else {
    body.bt->setCollisionShape(shape.get());
  }
  // The old shapes go only now that the body no longer points at them.
  body.shape = std::move(shape);
  body.childShapes = std::move(children);

  btRigidBody& bt = *body.bt;
  // Clears the mass left from a time as a dynamic body; a mass of 0 also makes Bullet mark the
  // body static.
  if (!body.dynamic) bt.setMassProps(0, btVector3(0, 0, 0));
  int flags =
      bt.getCollisionFlags() & ~(btCollisionObject::CF_NO_CONTACT_RESPONSE | btCollisionObject::CF_KINEMATIC_OBJECT);
  if (body.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  if (body.movedByCode) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
  bt.setCollisionFlags(flags);
  // A Bullet body has one friction and one bounciness, so the first collider speaks for all of
  // them. ColliderMaterialChanged keeps to the same choice.
  const Collider& first = *body.colliders.front();
  bt.setFriction(std::max(first.Friction(), 0.0f));
  bt.setRestitution(std::clamp(first.Bounciness(), 0.0f, 1.0f));
  // Has to be right before addRigidBody, since the broadphase may ask the pair filter about the
  // body as soon as it is in.
  bt.setUserIndex(hot::Pack(body.layer, body.role, body.trigger));
  bt.setUserIndex2(hot::ObjectHash(body.object));
  bt.setUserIndex3(static_cast<int>(body.serial));
  btTransform transform = BodyTransform(pose, body.offset);
  bt.setWorldTransform(transform);
  // Bullet derives a kinematic body's velocity from the difference between these two transforms.
  // Setting both keeps a rebuild at a new place from looking like a very fast move.
  bt.setInterpolationWorldTransform(transform);
  if (body.dynamic) {
    bt.setLinearVelocity(ToBt(velocity));
    bt.setAngularVelocity(ToBt(angularVelocity));
    ApplyRigidbodySettings(body);
    body.syncPosition = t.LocalPosition();
    body.syncRotation = t.LocalRotation();
    body.syncScale = t.LocalScale();
    body.RememberParentPose();
  } else {
    bt.setLinearVelocity(btVector3(0, 0, 0));
    bt.setAngularVelocity(btVector3(0, 0, 0));
    bt.updateInertiaTensor();
    body.syncPosition = pose.position;
    body.syncRotation = pose.rotation;
    body.syncScale = pose.scale;
  }
  bt.setInterpolationLinearVelocity(bt.getLinearVelocity());
  bt.setInterpolationAngularVelocity(bt.getAngularVelocity());

  dynamics.addRigidBody(&bt);
  if (body.dynamic) {
    if (!rb->UseGravity()) bt.setGravity(btVector3(0, 0, 0));
    bt.activate(true);
  } else if (body.movedByCode) {
    // Bullet stops working out a kinematic body's velocity once it sleeps, so bodies moved by code
    // are kept awake.
    bt.forceActivationState(DISABLE_DEACTIVATION);
  }
  if (!wasIn) {
    body.inSimulation = true;
    ++simulated;
  }
  // Keeps its place when its list stays the same: the step walks the lists by index.
  if (body.listIndex < 0 || body.listedDynamic != body.dynamic) {
    UnlistBody(body);
    ListBody(body);
  }

  // Sleeping bodies would not notice a static collider appear, change or go.
  if (!body.dynamic) {
    btVector3 min, max;
    bt.getCollisionShape()->getAabb(transform, min, max);
    // Joins the old and new bounds: a platform that shrinks or jumps away wakes what stood on it
    // as well as what it now meets.
    if (wasIn) {
      min.setMin(oldMin);
      max.setMax(oldMax);
    }
    WakeDynamicIn(min, max);
  }
}

std::unique_ptr<btCollisionShape> PhysicsWorldImpl::MakeShapes(const PhysicsBody& body, const glm::vec3& scale,
                                                               std::vector<std::unique_ptr<btCollisionShape>>& children,
                                                               glm::vec3& offset) {
  if (body.colliders.size() == 1) {
    // A single collider needs no compound: the Bullet origin sits at its centre and the offset
    // remembers where that is. A centre of (0, 1, 0) at scale 2 gives (0, 2, 0). The origin is
    // also Bullet's centre of mass.
    offset = body.colliders.front()->Center() * scale;
    return MakeShape(*body.colliders.front(), scale);
  }
  auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(body.colliders.size()));
  for (Collider* c : body.colliders) {
    // The compound keeps plain pointers to its children and does not free them, so `children` has
    // to live as long as the compound does.
    children.push_back(MakeShape(*c, scale));
    btTransform local(btQuaternion::getIdentity(), ToBt(c->Center() * scale));
    compound->addChildShape(local, children.back().get());
  }
  // The children carry their own centres, so the compound's origin is the object's.
  offset = glm::vec3(0);
  return compound;
}

void PhysicsWorldImpl::Rescale(PhysicsBody& body) {
  // There is no Bullet object in the simulation to change in place, so the full path decides
  // whether the body can enter.
  if (!body.inSimulation || body.colliders.empty()) {
    Build(body);
    return;
  }
  btRigidBody& bt = *body.bt;
  btVector3 oldMin, oldMax;
  bt.getCollisionShape()->getAabb(bt.getWorldTransform(), oldMin, oldMax);
  Pose pose = ObjectPose(*body.object);
  std::vector<std::unique_ptr<btCollisionShape>> children;
  std::unique_ptr<btCollisionShape> shape = MakeShapes(body, pose.scale, children, body.offset);
  // The pairs stay. Their contact algorithms read the shapes anew every
  // step, so they stay too, but for a compound's, which keep one per child
  // shape; a merged character grows over many steps, and making its
  // algorithms and manifolds anew at each would cost more than its step.
  const btCollisionShape& old = *bt.getCollisionShape();
  // Must be worked out before body.shape is replaced, because `old` refers to the shape that is
  // freed there. Box to box keeps its algorithms; anything with a compound on either side does
  // not.
  bool sameKind = !shape->isCompound() && !old.isCompound() && shape->getShapeType() == old.getShapeType();
  bt.setCollisionShape(shape.get());
  body.shape = std::move(shape);
  body.childShapes = std::move(children);
  // Frees the contact algorithms made for the old shape but leaves the pairs, so new algorithms
  // can be made for them.
  if (!sameKind) pairCache.cleanProxyFromPairs(bt.getBroadphaseHandle(), &dispatcher);
  // Worked out anew because MakeShapes has scaled the offset: with a centre off the object's
  // origin, growing moves the Bullet origin too.
  btTransform transform = BodyTransform(pose, body.offset);
  bt.setWorldTransform(transform);
  bt.setInterpolationWorldTransform(transform);
  const Transform& t = body.object->GetTransform();
  if (body.dynamic) {
    ApplyRigidbodySettings(body);
    body.syncPosition = t.LocalPosition();
    body.syncRotation = t.LocalRotation();
    body.syncScale = t.LocalScale();
    body.RememberParentPose();
  } else {
    body.syncPosition = pose.position;
    body.syncRotation = pose.rotation;
    body.syncScale = pose.scale;
  }
  // The step works out the bounds of a dynamic body (woken above) itself.
  if (!body.dynamic) {
    // The step skips the bounds of bodies that are not dynamic, so without this the broadphase
    // would go on using the old size.
    dynamics.updateSingleAabb(&bt);
    btVector3 min, max;
    bt.getCollisionShape()->getAabb(transform, min, max);
    min.setMin(oldMin);
    max.setMax(oldMax);
    WakeDynamicIn(min, max);
  }
}

// Out and in again, so that Bullet offers and filters the body's pairs afresh. Shape, pose, serial
// and place in the lists stay as they are, and no exits are owed. A body outside the simulation is
// left alone.
void PhysicsWorldImpl::Readd(PhysicsBody& body) {
  if (!body.inSimulation) return;
  btRigidBody& bt = *body.bt;
  dynamics.removeRigidBody(&bt);
  dynamics.addRigidBody(&bt);
  if (body.dynamic) {
    if (!body.rigidbody->UseGravity()) bt.setGravity(btVector3(0, 0, 0));
    bt.activate(true);
  } else if (body.movedByCode) {
    bt.forceActivationState(DISABLE_DEACTIVATION);
  } else {
    btVector3 min, max;
    bt.getCollisionShape()->getAabb(bt.getWorldTransform(), min, max);
    WakeDynamicIn(min, max);
  }
}

void PhysicsWorldImpl::WakeDynamicIn(const btVector3& min, const btVector3& max) {
  struct Waker final : btBroadphaseAabbCallback {
    bool process(const btBroadphaseProxy* proxy) override {
      auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
      PhysicsBody* b = BodyOf(object);
      // Forced, so that the deactivation timer starts over too. Driven bodies inside the box are
      // skipped.
      if (b && b->dynamic && b->inSimulation) object->activate(true);
      // True asks the broadphase to go on to the next proxy.
      return true;
    }
  } waker;
  btVector3 margin(WAKE_MARGIN, WAKE_MARGIN, WAKE_MARGIN);
  broadphase.aabbTest(min - margin, max + margin, waker);
}

void PhysicsWorldImpl::ListBody(PhysicsBody& body) {
  auto& list = body.dynamic ? dynamicBodies : drivenBodies;
  body.listIndex = static_cast<int>(list.size());
  // Remembers which list was chosen, because Build changes `dynamic` before it calls UnlistBody.
  body.listedDynamic = body.dynamic;
  list.push_back(&body);
}

void PhysicsWorldImpl::UnlistBody(PhysicsBody& body) {
  if (body.listIndex < 0) return;
  auto& list = body.listedDynamic ? dynamicBodies : drivenBodies;
  auto index = static_cast<std::size_t>(body.listIndex);
  assert(index < list.size() && list[index] == &body);
  // The last entry takes the free place. When the body is itself the last, these lines write its
  // own index back, which is why listIndex is set to -1 at the very end.
  list[index] = list.back();
  list[index]->listIndex = static_cast<int>(index);
  list.pop_back();
  body.listIndex = -1;
}

// --- Leaving

void PhysicsWorldImpl::LeaveSimulation(PhysicsBody& body) {
  // Before the serial changes, since the pair keys are made from serials. This and the new serial
  // apply to a body outside the simulation too; the rest is skipped for it, so leaving twice does
  // no harm.
  OweExitsOf(body);
  body.serial = nextSerial++;
  if (!body.inSimulation) return;
  btRigidBody& bt = *body.bt;
  btVector3 min, max;
  // Read before removal, used after it: the bodies that rested here are found by these bounds.
  bt.getCollisionShape()->getAabb(bt.getWorldTransform(), min, max);
  dynamics.removeRigidBody(&bt);
  body.inSimulation = false;
  --simulated;
  UnlistBody(body);
  if (body.moveWritten) {
    body.moveWritten = false;
    // The list holds plain pointers, and a body on its way out may soon be destroyed.
    kinematicMoved.erase(std::remove(kinematicMoved.begin(), kinematicMoved.end(), &body), kinematicMoved.end());
  }
  // What rested on it falls.
  WakeDynamicIn(min, max);
}

// Solids form the rigid body's shape, and triggers beside them get bodies of their own; with no
// solid at all, the triggers become the shape. A box and a trigger sphere make two bodies; take
// the box away and the sphere moves into the rigid body. Can be run again after any change to the
// set of colliders.
void PhysicsWorldImpl::UpdateMembers(PhysicsBody& rigidBody, bool rebuildRiders) {
  std::vector<Collider*> all;
  RegisteredCollidersOn(*rigidBody.object, all);
  bool anySolid = std::any_of(all.begin(), all.end(), [](Collider* c) { return !c->IsTrigger(); });
  std::vector<Collider*> members;
  for (Collider* c : all) {
    bool member = !anySolid || !c->IsTrigger();
    if (member) {
      // The collider stood alone until now. Its old body must go, or the collider would be
      // simulated twice.
      if (c->body_ && c->body_ != &rigidBody) DestroyBody(*c->body_);
      c->body_ = &rigidBody;
      members.push_back(c);
    } else if (!c->body_ || c->body_ == &rigidBody) {
      // A trigger without a body, or one that was part of the rigid body until a solid arrived.
      NewLoneBody(*c, rigidBody.rigidbody);
    } else if (c->body_->attached != rigidBody.rigidbody || rebuildRiders) {
      // A rider already in place is rebuilt only when its rigid body differs or the caller asks,
      // as its role depends on whether that rigid body is kinematic.
      c->body_->attached = rigidBody.rigidbody;
      Build(*c->body_);
    }
  }
  rigidBody.colliders = std::move(members);
  // With no members left this takes the rigid body out of the simulation but keeps its record.
  Build(rigidBody);
}

// --- Components

void PhysicsWorldImpl::AddCollider(Collider& collider) {
  assert(!collider.registered_);
  // Set before the sorting, which looks at registered colliders alone.
  collider.registered_ = true;
  if (Rigidbody* rb = RegisteredRigidbodyOn(collider.Owner())) {
    UpdateMembers(*rb->body_, false);
  } else {
    NewLoneBody(collider, nullptr);
  }
  // Last, once bodies, lists and pointers agree again, because the exits are delivered to scene
  // objects.
  PayOwedExits();
}

void PhysicsWorldImpl::RemoveCollider(Collider& collider) {
  PhysicsBody* body = collider.body_;
  // Cleared first so that UpdateMembers no longer counts this collider; losing the last solid this
  // way brings the triggers into the rigid body.
  collider.registered_ = false;
  collider.body_ = nullptr;
  if (body) {
    if (body->rigidbody) {
      UpdateMembers(*body, false);
    } else {
      body->colliders.clear();
      DestroyBody(*body);
    }
  }
  PayOwedExits();
}

void PhysicsWorldImpl::ColliderShapeChanged(Collider& collider) {
  // Exits can come of this too: Build takes the body out when its object is being destroyed.
  if (collider.body_) Build(*collider.body_);
  PayOwedExits();
}

void PhysicsWorldImpl::ColliderTriggerChanged(Collider& collider) {
  if (!collider.body_) return;
  // Beside a rigid body the change can move this collider, and its sibling triggers, between
  // bodies. Alone, the collider keeps its body and a rebuild sets the new flags.
  if (Rigidbody* rb = RegisteredRigidbodyOn(collider.Owner())) {
    UpdateMembers(*rb->body_, false);
  } else {
    Build(*collider.body_);
  }
  PayOwedExits();
}

// Written straight to the Bullet object: no rebuild, no waking and no change to pairs, so no exits
// to pay. A change to a collider that is not the first writes the same values again.
void PhysicsWorldImpl::ColliderMaterialChanged(Collider& collider) {
  PhysicsBody* body = collider.body_;
  if (!body || !body->bt || body->colliders.empty()) return;
  const Collider& first = *body->colliders.front();
  body->bt->setFriction(std::max(first.Friction(), 0.0f));
  body->bt->setRestitution(std::clamp(first.Bounciness(), 0.0f, 1.0f));
}

void PhysicsWorldImpl::AddRigidbody(Rigidbody& rigidbody) {
  assert(!rigidbody.body_);
  PhysicsBody& body = NewBody(rigidbody.Owner());
  body.rigidbody = &rigidbody;
  // Its own rigid body, so Build gives it the kinematic or dynamic role instead of the static one.
  body.attached = &rigidbody;
  rigidbody.body_ = &body;
  // Colliders that stood alone on the object are taken over here, and their lone bodies destroyed.
  UpdateMembers(body, false);
  PayOwedExits();
}

void PhysicsWorldImpl::RemoveRigidbody(Rigidbody& rigidbody) {
  PhysicsBody* body = rigidbody.body_;
  if (!body) return;
  if (rigidbody.moveQueued_) {
    // The queue holds plain pointers, so the entry must not outlive the component's registration.
    moves.erase(std::remove(moves.begin(), moves.end(), &rigidbody), moves.end());
    rigidbody.moveQueued_ = false;
  }
  // Saved before DestroyBody frees the Bullet object; Build reads these values if the rigid body
  // is added again.
  if (body->inSimulation && body->dynamic) {
    rigidbody.velocity_ = ToGlm(body->bt->getLinearVelocity());
    rigidbody.angularVelocity_ = ToGlm(body->bt->getAngularVelocity());
  }
  SceneObject& object = rigidbody.Owner();
  // The whole object is going: its colliders leave with the body instead of
  // standing in as static colliders for the moment before their own turn.
  bool leaving = !object.ActiveInHierarchy() || world.IsBeingDestroyed(object);
  std::vector<Collider*> all;
  RegisteredCollidersOn(object, all);
  // Clears body_ on the rigid body's own colliders, while riding triggers keep theirs. The loop
  // below tells the two apart by that.
  DestroyBody(*body);
  for (Collider* c : all) {
    if (leaving) {
      if (c->body_) DestroyBody(*c->body_);
      // When the collider's own removal comes, RemoveCollider finds no body and has nothing left
      // to take apart.
      c->registered_ = false;
      c->body_ = nullptr;
    } else if (!c->body_) {
      // Was part of the rigid body's shape and now stands as a static collider.
      NewLoneBody(*c, nullptr);
    } else {
      // A rider keeps its body, but with no rigid body its role becomes static, and the rebuild
      // puts that where the pair filter reads it.
      c->body_->attached = nullptr;
      Build(*c->body_);
    }
  }
  PayOwedExits();
}

void PhysicsWorldImpl::RigidbodyKindChanged(Rigidbody& rigidbody) {
  // Riders are rebuilt as well: their role follows the rigid body's kind, though their `attached`
  // pointer has not changed.
  if (rigidbody.body_) UpdateMembers(*rigidbody.body_, true);
  PayOwedExits();
}

void PhysicsWorldImpl::QueueMove(Rigidbody& rigidbody) {
  // The flag keeps a rigid body in the queue at most once, however often it is moved before the
  // step.
  if (rigidbody.moveQueued_) return;
  rigidbody.moveQueued_ = true;
  moves.push_back(&rigidbody);
}

}  // namespace platform
