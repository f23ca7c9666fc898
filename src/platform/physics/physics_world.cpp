// The physics world: the Bullet world, the fixed step with its transform
// sync, the contact scan that turns manifolds into entries, exits and
// collision starts, and ray tests.
//
// Sections: set-up; pair filter; step; sync; contacts; calls; ray tests;
// the public interface.
#include "platform/physics/physics_world.h"

#include <algorithm>
#include <cassert>
#include <chrono>
#include <cmath>

#include "platform/physics/physics_internal.h"
#include "platform/physics/shape_overlap.h"
#include "platform/scene/scene_object.h"

namespace platform {
namespace {

// Ray tests beyond this are cut here (Bullet needs an end point).
constexpr float MAX_RAY_DISTANCE = 1e6f;

bool KeyLess(const BodyPair& p, std::uint64_t key) { return p.key < key; }

bool Contains(const std::vector<BodyPair>& sorted, std::uint64_t key) {
  auto it = std::lower_bound(sorted.begin(), sorted.end(), key, KeyLess);
  return it != sorted.end() && it->key == key;
}

void SortUnique(std::vector<BodyPair>& pairs) {
  // Keys are unique once duplicates go, so the order is the same every run.
  std::sort(pairs.begin(), pairs.end(), [](const BodyPair& x, const BodyPair& y) { return x.key < y.key; });
  pairs.erase(
      std::unique(pairs.begin(), pairs.end(), [](const BodyPair& x, const BodyPair& y) { return x.key == y.key; }),
      pairs.end());
}

void DropKey(std::vector<std::uint64_t>& keys, std::uint64_t key) {
  auto it = std::find(keys.begin(), keys.end(), key);
  if (it == keys.end()) return;
  *it = keys.back();
  keys.pop_back();
}

bool Names(const StepEvent& e, const PhysicsBody& body) { return e.a == &body || e.b == &body; }

}  // namespace

// --- Set-up

namespace {

// Bullet's pools hold 4 096 manifolds and 4 096 contact algorithms each, all
// written at creation (3.6 MB). A battle touches a few hundred; past the pool
// Bullet takes from the heap, so a big crowd still works, a little slower.
btDefaultCollisionConstructionInfo PoolSizes() {
  btDefaultCollisionConstructionInfo info;
  info.m_defaultMaxPersistentManifoldPoolSize = 1024;
  info.m_defaultMaxCollisionAlgorithmPoolSize = 1024;
  return info;
}

}  // namespace

PhysicsWorldImpl::PhysicsWorldImpl(World& w)
    : world(w),
      configuration(PoolSizes()),
      dispatcher(&configuration),
      broadphase(&pairCache),
      dynamics(&dispatcher, &broadphase, &solver, &configuration) {
  dynamics.setGravity(ToBt(gravity));
  // Static colliders do not move unless code moves them, and then they are
  // refreshed on the spot: only active bodies need new bounds each step.
  dynamics.setForceUpdateAllAabbs(false);
  broadphase.getOverlappingPairCache()->setOverlapFilterCallback(this);
  dispatcher.setNearCallback(&PhysicsWorldImpl::NearCallback);
  contacts.Register(dispatcher);
  for (auto& m : masks) m = PhysicsWorld::ALL_LAYERS;
}

PhysicsWorldImpl::~PhysicsWorldImpl() {
  // The world's scenes are unloaded before its statics go, so every
  // component has left; anything still here is only taken out of Bullet.
  assert(bodies.empty() && "a collider or rigid body outlived its world's scenes");
  for (auto& body : bodies) {
    if (body->inSimulation) dynamics.removeRigidBody(body->bt.get());
    for (Collider* c : body->colliders) {
      if (c->body_ == body.get()) c->body_ = nullptr;
      c->registered_ = false;
    }
    if (body->rigidbody && body->rigidbody->body_ == body.get()) body->rigidbody->body_ = nullptr;
  }
  broadphase.getOverlappingPairCache()->setOverlapFilterCallback(nullptr);
}

// --- Bullet's world

void DynamicsWorld::updateAabbs() {
  for (int i = 0; i < m_collisionObjects.size(); ++i) {
    btCollisionObject* o = m_collisionObjects[i];
    if (o->isActive() && !o->isStaticOrKinematicObject()) updateSingleAabb(o);
  }
}

void DynamicsWorld::Listed(btRigidBody& body, int before) {
  if (m_nonStaticRigidBodies.size() == before) return;
  if (PhysicsBody* b = BodyOf(&body)) b->movingIndex = before;
}

void DynamicsWorld::addRigidBody(btRigidBody* body) {
  int before = m_nonStaticRigidBodies.size();
  btDiscreteDynamicsWorld::addRigidBody(body);
  Listed(*body, before);
}

void DynamicsWorld::addRigidBody(btRigidBody* body, int group, int mask) {
  int before = m_nonStaticRigidBodies.size();
  btDiscreteDynamicsWorld::addRigidBody(body, group, mask);
  Listed(*body, before);
}

void DynamicsWorld::removeRigidBody(btRigidBody* body) {
  PhysicsBody* b = BodyOf(body);
  int i = b ? b->movingIndex : -1;
  int last = m_nonStaticRigidBodies.size() - 1;
  if (i >= 0 && i <= last && m_nonStaticRigidBodies[i] == body) {
    // The library's own removal swaps the last body into the gap too.
    m_nonStaticRigidBodies.swap(i, last);
    m_nonStaticRigidBodies.pop_back();
    if (i < last) {
      if (PhysicsBody* moved = BodyOf(m_nonStaticRigidBodies[i])) moved->movingIndex = i;
    }
  } else {
    m_nonStaticRigidBodies.remove(body);
  }
  if (b) b->movingIndex = -1;
  // Its pairs go first, each freeing its contact algorithm as it goes; the
  // library's removal would free them in one walk over the pairs and drop
  // them in another, finding each pair twice.
  if (btBroadphaseProxy* proxy = body->getBroadphaseHandle()) {
    getBroadphase()->getOverlappingPairCache()->removeOverlappingPairsContainingProxy(proxy, m_dispatcher1);
  }
  btCollisionWorld::removeCollisionObject(body);
}

// --- Pair filter

bool PhysicsWorldImpl::needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const {
  // Called for every overlap of moving bounds every step: the common case
  // (two simulated bodies of different objects) is decided on Bullet's objects.
  const auto* o0 = static_cast<const btCollisionObject*>(proxy0->m_clientObject);
  const auto* o1 = static_cast<const btCollisionObject*>(proxy1->m_clientObject);
  int f0 = o0->getUserIndex();
  int f1 = o1->getUserIndex();
  if (((masks[hot::Layer(f0)] >> hot::Layer(f1)) & 1u) == 0) return false;
  if (hot::Role(f0) == BodyRole::Dynamic && hot::Role(f1) == BodyRole::Dynamic &&
      o0->getUserIndex2() != o1->getUserIndex2()) {
    return true;
  }
  const PhysicsBody* a = BodyOf(o0);
  const PhysicsBody* b = BodyOf(o1);
  return a && b && PairAllowed(*a, *b);
}

bool PhysicsWorldImpl::PairAllowed(const PhysicsBody& a, const PhysicsBody& b) const {
  if (a.object == b.object) return false;
  if (((masks[a.layer] >> b.layer) & 1u) == 0) return false;
  BodyRole ra = a.role;
  BodyRole rb = b.role;
  if (ra != BodyRole::Dynamic && rb != BodyRole::Dynamic) {
    // Nothing the simulation moves: only a trigger meeting a kinematic body reports.
    bool kinematic = ra == BodyRole::Kinematic || rb == BodyRole::Kinematic;
    if (!kinematic || !(a.trigger || b.trigger)) return false;
  }
  // A lone collider below a body's object moves with it and never meets it.
  if (ra == BodyRole::Static && rb != BodyRole::Static && a.object->IsChildOf(*b.object)) return false;
  if (rb == BodyRole::Static && ra != BodyRole::Static && b.object->IsChildOf(*a.object)) return false;
  return true;
}

// --- Step

void PhysicsWorldImpl::Step(float dt) {
  if (simulated == 0 && inside.empty() && touching.empty() && moves.empty()) return;
  RetireDestroyed();
  SyncTransforms();
  overlapping.clear();
  auto start = std::chrono::steady_clock::now();
  dynamics.stepSimulation(dt, 0);
  times.simulationSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  ++times.steps;
  times.pairs = pairCache.getNumOverlappingPairs();
  // Now, while the velocities are still those the step moved the bodies by.
  staleReach = StaleReach();
  WriteBack();
  FindContacts();
  Deliver();
}

void PhysicsWorldImpl::RetireDestroyed() {
  // An object whose destruction was asked for during the frame goes at the
  // frame's end; until then it must not take part in the frame's remaining
  // steps, or how long it goes on pushing would depend on the frame rate.
  bool any = false;
  for (std::size_t i = 0; i < bodies.size(); ++i) {
    PhysicsBody& body = *bodies[i];
    if (body.inSimulation && world.IsBeingDestroyed(*body.object)) {
      LeaveSimulation(body);
      any = true;
    }
  }
  if (any) PayOwedExits();
}

float PhysicsWorldImpl::StaleReach() const {
  // A step moves a body by its velocity after the solver; bodies moved by
  // code refresh their own bounds.
  float reach = 0;
  for (const PhysicsBody* body : dynamicBodies) {
    const btRigidBody& bt = *body->bt;
    if (!bt.isActive()) continue;
    float move = bt.getLinearVelocity().length();
    float turn = bt.getAngularVelocity().length();
    if (turn > 0) {
      btVector3 centre;
      btScalar radius = 0;
      bt.getCollisionShape()->getBoundingSphere(centre, radius);
      move += turn * (radius + centre.length());
    }
    reach = std::max(reach, move * Time::FIXED_DELTA_TIME);
  }
  // The solver's own push out of overlaps moves bodies too, by a little.
  constexpr float PUSH_SLACK = 0.1f;
  return reach + PUSH_SLACK;
}

// --- Sync

void PhysicsWorldImpl::SyncTransforms() {
  if (!moves.empty()) {
    for (Rigidbody* rb : moves) {
      rb->moveQueued_ = false;
      PhysicsBody* body = rb->body_;
      Transform& t = rb->GetTransform();
      bool inSim = body && body->inSimulation;
      if (!inSim || body->dynamic) {
        // Dynamic bodies are put there: the teleport check below sees the new transform.
        if (rb->hasMovePosition_) t.SetPosition(rb->movePosition_);
        if (rb->hasMoveRotation_) t.SetRotation(rb->moveRotation_);
      } else {
        const btTransform& now = body->bt->getWorldTransform();
        Pose target;
        target.rotation = rb->hasMoveRotation_ ? glm::normalize(rb->moveRotation_) : ToGlm(now.getRotation());
        target.position =
            rb->hasMovePosition_ ? rb->movePosition_ : ToGlm(now.getOrigin()) - ToGlm(now.getRotation()) * body->offset;
        // The interpolation transform keeps the old pose, so the step gives
        // the body the velocity that takes it there.
        body->bt->setWorldTransform(
            btTransform(ToBt(target.rotation), ToBt(target.position + target.rotation * body->offset)));
        dynamics.updateSingleAabb(body->bt.get());
        if (!body->moveWritten) {
          body->moveWritten = true;
          kinematicMoved.push_back(body);
        }
      }
      rb->hasMovePosition_ = false;
      rb->hasMoveRotation_ = false;
    }
    moves.clear();
  }

  // Building a body here keeps it in its place in its list (its kind does not change).
  for (std::size_t i = 0; i < dynamicBodies.size(); ++i) {
    PhysicsBody& body = *dynamicBodies[i];
    const SceneObject& object = *body.object;
    const Transform& t = object.GetTransform();
    if (object.Layer() != body.layer) {
      Build(body);
    } else if (t.LocalScale() != body.syncScale) {
      Rescale(body);
    } else if (t.LocalPosition() != body.syncPosition || t.LocalRotation() != body.syncRotation || body.ParentMoved()) {
      Teleport(body);
    }
    body.velocityBefore = ToGlm(body.bt->getLinearVelocity());
  }
  for (std::size_t i = 0; i < drivenBodies.size(); ++i) {
    PhysicsBody& body = *drivenBodies[i];
    if (body.moveWritten) continue;
    Pose pose = ObjectPose(*body.object);
    bool moved = pose.position != body.syncPosition || pose.rotation != body.syncRotation;
    if (body.object->Layer() != body.layer) {
      if (moved) body.movedByCode = true;
      Build(body);
    } else if (pose.scale != body.syncScale) {
      if (moved && !body.movedByCode) {
        body.movedByCode = true;
        Build(body);  // becomes a kinematic object
      } else {
        Rescale(body);
      }
    } else if (moved) {
      MoveDriven(body, pose);
    }
  }
}

void PhysicsWorldImpl::FindMovedSinceStep() {
  movedSinceStep.clear();
  rescaledShapes.clear();
  auto moved = [this](PhysicsBody& body, const Pose& pose, bool rescaled) {
    glm::vec3 offset = body.offset;
    const btCollisionShape* shape = body.bt->getCollisionShape();
    if (rescaled) {
      std::vector<std::unique_ptr<btCollisionShape>> children;
      rescaledShapes.push_back(MakeShapes(body, pose.scale, children, offset));
      shape = rescaledShapes.back().get();
      for (auto& child : children) rescaledShapes.push_back(std::move(child));
    }
    btTransform at(ToBt(pose.rotation), ToBt(pose.position + pose.rotation * offset));
    body.rayTestsAtPose = true;
    movedSinceStep.push_back({&body, at, shape});
  };
  // What SyncTransforms pushes, looked at without pushing it.
  for (PhysicsBody* body : dynamicBodies) {
    const SceneObject& object = *body->object;
    const Transform& t = object.GetTransform();
    bool rescaled = t.LocalScale() != body->syncScale;
    if (rescaled || object.Layer() != body->layer || t.LocalPosition() != body->syncPosition ||
        t.LocalRotation() != body->syncRotation || body->ParentMoved()) {
      moved(*body, ObjectPose(object), rescaled);
    }
  }
  for (PhysicsBody* body : drivenBodies) {
    if (body->moveWritten) continue;
    Pose pose = ObjectPose(*body->object);
    bool rescaled = pose.scale != body->syncScale;
    if (rescaled || body->object->Layer() != body->layer || pose.position != body->syncPosition ||
        pose.rotation != body->syncRotation) {
      moved(*body, pose, rescaled);
    }
  }
}

void PhysicsWorldImpl::Teleport(PhysicsBody& body) {
  const Transform& t = body.object->GetTransform();
  Pose pose = ObjectPose(*body.object);
  btTransform transform(ToBt(pose.rotation), ToBt(pose.position + pose.rotation * body.offset));
  body.bt->setWorldTransform(transform);
  body.bt->setInterpolationWorldTransform(transform);
  // The step itself brings an active body's bounds up to date.
  body.bt->activate(true);
  body.syncPosition = t.LocalPosition();
  body.syncRotation = t.LocalRotation();
  body.RememberParentPose();
}

void PhysicsWorldImpl::MoveDriven(PhysicsBody& body, const Pose& pose) {
  btRigidBody& bt = *body.bt;
  btTransform transform(ToBt(pose.rotation), ToBt(pose.position + pose.rotation * body.offset));
  if (!body.movedByCode) {
    // A static collider moved by code pushes like a kinematic body from now on.
    body.movedByCode = true;
    btTransform old = bt.getWorldTransform();
    dynamics.removeRigidBody(&bt);
    bt.setCollisionFlags(bt.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    dynamics.addRigidBody(&bt);
    bt.forceActivationState(DISABLE_DEACTIVATION);
    bt.setInterpolationWorldTransform(old);
  }
  bt.setWorldTransform(transform);
  dynamics.updateSingleAabb(&bt);
  body.syncPosition = pose.position;
  body.syncRotation = pose.rotation;
}

void PhysicsWorldImpl::WriteBack() {
  // Crowds share a parent: its inverse is worked out once per run of siblings.
  const SceneObject* cachedParent = nullptr;
  glm::mat4 parentInverse(1.0f);
  glm::quat parentInverseRotation(1, 0, 0, 0);
  glm::vec3 parentPosition(0, 0, 0);
  glm::quat parentRotation(1, 0, 0, 0);
  for (PhysicsBody* b : dynamicBodies) {
    btRigidBody& bt = *b->bt;
    if (!bt.isActive()) continue;
    const btTransform& transform = bt.getWorldTransform();
    glm::quat rotation = ToGlm(transform.getRotation());
    glm::vec3 position = ToGlm(transform.getOrigin()) - rotation * b->offset;
    SceneObject& object = *b->object;
    Transform& t = object.GetTransform();
    const SceneObject* parent = object.Parent();
    if (!parent) {
      t.SetLocalPosition(position);
      t.SetLocalRotation(rotation);
    } else {
      if (parent != cachedParent) {
        cachedParent = parent;
        parentInverse = parent->GetTransform().WorldToLocal();
        parentPosition = parent->GetTransform().Position();
        parentRotation = parent->GetTransform().Rotation();
        parentInverseRotation = glm::inverse(parentRotation);
      }
      t.SetLocalPosition(glm::vec3(parentInverse * glm::vec4(position, 1.0f)));
      t.SetLocalRotation(parentInverseRotation * rotation);
      b->syncParentPosition = parentPosition;
      b->syncParentRotation = parentRotation;
    }
    // Moving an object with children may move the cached parent's world.
    if (object.ChildCount() > 0) cachedParent = nullptr;
    b->syncPosition = t.LocalPosition();
    b->syncRotation = t.LocalRotation();
  }
  for (PhysicsBody* b : kinematicMoved) {
    const btTransform& transform = b->bt->getWorldTransform();
    glm::quat rotation = ToGlm(transform.getRotation());
    Transform& t = b->object->GetTransform();
    t.SetPosition(ToGlm(transform.getOrigin()) - rotation * b->offset);
    t.SetRotation(rotation);
    Pose pose = ObjectPose(*b->object);
    b->syncPosition = pose.position;
    b->syncRotation = pose.rotation;
    b->moveWritten = false;
  }
  kinematicMoved.clear();
}

// --- Contacts

void PhysicsWorldImpl::NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                                    const btDispatcherInfo& info) {
  auto* o0 = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
  auto* o1 = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
  if ((hot::Trigger(o0->getUserIndex()) || hot::Trigger(o1->getUserIndex())) && !pair.m_algorithm) {
    if (!dispatcher.needsCollision(o0, o1)) return;
    if (std::optional<bool> overlap = SimpleShapesOverlap(*o0, *o1)) {
      if (*overlap) {
        PhysicsBody* a = BodyOf(o0);
        PhysicsBody* b = BodyOf(o1);
        std::uint32_t s0 = hot::Serial(*o0);
        std::uint32_t s1 = hot::Serial(*o1);
        if (s0 > s1) {
          std::swap(s0, s1);
          std::swap(a, b);
        }
        a->world->overlapping.push_back({(static_cast<std::uint64_t>(s0) << 32) | s1, a, b, nullptr});
      }
      return;
    }
  }
  btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

void PhysicsWorldImpl::FindContacts() {
  inside.erase(std::remove_if(inside.begin(), inside.end(), [](const BodyPair& p) { return p.gone; }), inside.end());
  nextInside.clear();
  nextTouching.clear();
  int count = dispatcher.getNumManifolds();
  for (int i = 0; i < count; ++i) {
    btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    int points = m->getNumContacts();
    if (points == 0) continue;
    const btCollisionObject* o0 = m->getBody0();
    const btCollisionObject* o1 = m->getBody1();
    std::uint32_t s0 = hot::Serial(*o0);
    std::uint32_t s1 = hot::Serial(*o1);
    PhysicsBody* a = BodyOf(o0);
    PhysicsBody* b = BodyOf(o1);
    if (s0 > s1) {
      std::swap(s0, s1);
      std::swap(a, b);
    }
    std::uint64_t key = (static_cast<std::uint64_t>(s0) << 32) | s1;
    if (hot::Trigger(o0->getUserIndex()) || hot::Trigger(o1->getUserIndex())) {
      // Overlapping bounds are not enough: a point must be inside.
      for (int k = 0; k < points; ++k) {
        if (m->getContactPoint(k).getDistance() < 0) {
          nextInside.push_back({key, a, b, nullptr});
          break;
        }
      }
      // "Inside" must rest on points found for this step's poses: none may
      // carry over into the next step's decision.
      m->clearManifold();
    } else {
      // Bullet keeps a point while the surfaces are within 2 cm and closes
      // such a gap within the step: a pair with a point is touching. The
      // contact starts in the step that brings it (with the speed before it)
      // and ends when the last point goes, so resting contacts do not flicker.
      nextTouching.push_back({key, a, b, m});
    }
  }
  nextInside.insert(nextInside.end(), overlapping.begin(), overlapping.end());
  SortUnique(nextInside);
  SortUnique(nextTouching);

  // The narrow phase skips pairs of sleeping (or static) bodies: they stay as they were.
  carried.clear();
  for (const BodyPair& p : inside) {
    if (!p.a->bt->isActive() && !p.b->bt->isActive() && !Contains(nextInside, p.key)) carried.push_back(p);
  }
  if (!carried.empty()) {
    nextInside.insert(nextInside.end(), carried.begin(), carried.end());
    SortUnique(nextInside);
  }

  events.clear();
  collisions.clear();
  // Exits, then entries, then collision starts; each in key order.
  for (const BodyPair& p : inside) {
    if (!Contains(nextInside, p.key)) {
      events.push_back({StepEvent::Exit, true, 0, p.a, p.b, p.key, -1});
      DropKey(p.a->insideKeys, p.key);
      DropKey(p.b->insideKeys, p.key);
    }
  }
  for (const BodyPair& p : nextInside) {
    if (!Contains(inside, p.key)) {
      events.push_back({StepEvent::Entry, true, 0, p.a, p.b, p.key, -1});
      p.a->insideKeys.push_back(p.key);
      p.b->insideKeys.push_back(p.key);
    }
  }
  for (BodyPair& p : nextTouching) {
    if (!Contains(touching, p.key)) {
      int index = static_cast<int>(collisions.size());
      BuildCollision(*p.manifold, *p.a, *p.b);
      BuildCollision(*p.manifold, *p.b, *p.a);
      events.push_back({StepEvent::Collision, true, 0, p.a, p.b, p.key, index});
    }
    p.manifold = nullptr;
  }
  inside.swap(nextInside);
  touching.swap(nextTouching);
  // Nothing names the destroyed bodies any more: the pairs were rebuilt from Bullet's.
  departed.clear();
}

void PhysicsWorldImpl::BuildCollision(const btPersistentManifold& m, PhysicsBody& self, PhysicsBody& other) {
  bool selfFirst = BodyOf(m.getBody0()) == &self;
  Collision c;
  c.other = other.object;
  c.otherRigidbody = other.rigidbody;
  auto velocityOf = [](const PhysicsBody& b) {
    return b.dynamic ? b.velocityBefore : ToGlm(b.bt->getLinearVelocity());
  };
  c.relativeVelocity = velocityOf(other) - velocityOf(self);
  c.contactCount = std::min(m.getNumContacts(), Collision::MAX_CONTACTS);
  int selfIndex = -1;
  int otherIndex = -1;
  for (int k = 0; k < c.contactCount; ++k) {
    const btManifoldPoint& pt = m.getContactPoint(k);
    ContactPoint& out = c.contacts[static_cast<std::size_t>(k)];
    out.point = ToGlm((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
    // Bullet's normal points from body 1 towards body 0.
    out.normal = ToGlm(selfFirst ? pt.m_normalWorldOnB : -pt.m_normalWorldOnB);
    out.separation = pt.getDistance();
    if (k == 0) {
      selfIndex = selfFirst ? pt.m_index0 : pt.m_index1;
      otherIndex = selfFirst ? pt.m_index1 : pt.m_index0;
    }
  }
  c.collider = self.ColliderAt(self.colliders.size() > 1 ? selfIndex : 0);
  c.otherCollider = other.ColliderAt(other.colliders.size() > 1 ? otherIndex : 0);
  collisions.push_back(c);
}

// --- Calls

void PhysicsWorldImpl::Deliver() {
  // A call may take bodies out of the simulation; their events are then
  // settled by OweExitsOf and skipped here. Nothing adds events meanwhile.
  for (std::size_t i = 0; i < events.size(); ++i) {
    for (int side = 0; side < 2; ++side) {
      StepEvent& e = events[i];
      if (!e.live) break;
      SceneObject& self = side == 0 ? *e.a->object : *e.b->object;
      SceneObject& other = side == 0 ? *e.b->object : *e.a->object;
      e.delivered = static_cast<std::uint8_t>(e.delivered | (1 << side));
      switch (e.kind) {
        case StepEvent::Exit:
          world.DispatchTriggerExited(self, other);
          break;
        case StepEvent::Entry:
          world.DispatchTriggerEntered(self, other);
          break;
        case StepEvent::Collision:
          world.DispatchCollisionStarted(self, collisions[static_cast<std::size_t>(e.collision + side)]);
          break;
      }
    }
    events[i].live = false;
  }
  events.clear();
  collisions.clear();
}

void PhysicsWorldImpl::OweExitsOf(PhysicsBody& body) {
  auto owe = [this](PhysicsBody& to, PhysicsBody& from) { owed.push_back({to.object, from.object}); };
  auto find = [this](std::uint64_t key) -> BodyPair* {
    auto it = std::lower_bound(inside.begin(), inside.end(), key, KeyLess);
    return it == inside.end() || it->key != key || it->gone ? nullptr : &*it;
  };
  auto end = [](BodyPair& p) {
    p.gone = true;
    DropKey(p.a->insideKeys, p.key);
    DropKey(p.b->insideKeys, p.key);
  };
  // Calls of the current step not yet delivered: an entry half delivered is
  // closed on the side that had it; an exit is finished at once.
  for (StepEvent& e : events) {
    if (!e.live || !Names(e, body)) continue;
    e.live = false;
    if (e.kind == StepEvent::Entry) {
      if (e.delivered & 1) owe(*e.a, *e.b);
      if (e.delivered & 2) owe(*e.b, *e.a);
      if (BodyPair* p = find(e.key)) end(*p);
    } else if (e.kind == StepEvent::Exit) {
      if (!(e.delivered & 1)) owe(*e.a, *e.b);
      if (!(e.delivered & 2)) owe(*e.b, *e.a);
    }
  }
  // Solid pairs need no call: the next scan finds them gone. The trigger
  // pairs' exits are owed in the order the pairs are listed.
  if (body.insideKeys.empty()) return;
  std::vector<std::uint64_t> keys = body.insideKeys;
  std::sort(keys.begin(), keys.end());
  for (std::uint64_t key : keys) {
    BodyPair* p = find(key);
    assert(p && "a body's list of trigger pairs names one no longer listed");
    if (!p) continue;
    owe(*p->a, *p->b);
    owe(*p->b, *p->a);
    end(*p);
  }
  assert(body.insideKeys.empty());
}

void PhysicsWorldImpl::PayOwedExits() {
  // Calls made from here may cause more exits; they join the queue.
  if (payingOwed) return;
  payingOwed = true;
  struct Reset {
    PhysicsWorldImpl& impl;
    ~Reset() {
      impl.payingOwed = false;
      impl.owed.clear();
    }
  } reset{*this};
  for (std::size_t i = 0; i < owed.size(); ++i) {
    OwedExit exit = owed[i];
    SceneObject* to = exit.to.Get();
    SceneObject* other = exit.other.Get();
    // An object being destroyed has had its disabling calls already.
    if (to && other && !world.IsBeingDestroyed(*to)) world.DispatchTriggerExited(*to, *other);
  }
}

// --- Ray tests

namespace {

struct NearestHit final : btCollisionWorld::ClosestRayResultCallback {
  NearestHit(const btVector3& from, const btVector3& to, std::uint32_t layers, bool hitTriggers)
      : ClosestRayResultCallback(from, to), layerMask(layers), triggers(hitTriggers) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const PhysicsBody* b = BodyOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    // The object's layer now: code may have changed it since the step.
    if (!b || ((layerMask >> b->object->Layer()) & 1u) == 0) return false;
    return triggers || !b->trigger;
  }

  btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
    // A compound shape reports which child was hit here.
    childIndex = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
    return ClosestRayResultCallback::addSingleResult(result, normalInWorldSpace);
  }

  std::uint32_t layerMask;
  bool triggers;
  int childIndex = -1;
};

// The bodies whose bounds a (thick) ray passes, each tested exactly.
struct CandidateBodies final : btBroadphaseRayCallback {
  CandidateBodies(const btVector3& rayFrom, const btVector3& rayTo, NearestHit& nearest)
      : from(btQuaternion::getIdentity(), rayFrom), to(btQuaternion::getIdentity(), rayTo), hit(nearest) {
    btVector3 direction = (rayTo - rayFrom).normalized();
    for (int i = 0; i < 3; ++i) {
      m_rayDirectionInverse[i] = direction[i] == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / direction[i];
      m_signs[i] = m_rayDirectionInverse[i] < 0;
    }
    m_lambda_max = direction.dot(rayTo - rayFrom);
  }

  bool process(const btBroadphaseProxy* proxy) override {
    if (hit.m_closestHitFraction == 0) return false;
    auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
    // Moved since the step: tested where it is now, not where Bullet has it.
    if (const PhysicsBody* b = BodyOf(object); b && b->rayTestsAtPose) return true;
    if (hit.needsCollision(object->getBroadphaseHandle())) {
      btCollisionWorld::rayTestSingle(from, to, object, object->getCollisionShape(), object->getWorldTransform(), hit);
    }
    return true;
  }

  btTransform from;
  btTransform to;
  NearestHit& hit;
};

}  // namespace

// --- The public interface

PhysicsWorld::PhysicsWorld() : world_(&World::Current()), impl_(std::make_unique<PhysicsWorldImpl>(*world_)) {
  world_->AddSystem(this);
}

PhysicsWorld::~PhysicsWorld() { world_->RemoveSystem(this); }

glm::vec3 PhysicsWorld::Gravity() const { return impl_->gravity; }

void PhysicsWorld::SetGravity(const glm::vec3& gravity) {
  impl_->gravity = gravity;
  // Bodies that ignore gravity carry a flag that keeps them out of this.
  impl_->dynamics.setGravity(ToBt(gravity));
  for (PhysicsBody* b : impl_->dynamicBodies) b->bt->activate(true);
}

bool PhysicsWorld::LayersCollide(int a, int b) const {
  assert(a >= 0 && a < LAYER_COUNT && b >= 0 && b < LAYER_COUNT);
  return ((impl_->masks[a] >> b) & 1u) != 0;
}

void PhysicsWorld::SetLayersCollide(int a, int b, bool collide) {
  assert(a >= 0 && a < LAYER_COUNT && b >= 0 && b < LAYER_COUNT);
  if (LayersCollide(a, b) == collide) return;
  std::uint32_t bitA = 1u << a;
  std::uint32_t bitB = 1u << b;
  if (collide) {
    impl_->masks[a] |= bitB;
    impl_->masks[b] |= bitA;
  } else {
    impl_->masks[a] &= ~bitB;
    impl_->masks[b] &= ~bitA;
  }
  // Pairs are filtered when they form: the bodies on these layers form theirs anew.
  for (std::size_t i = 0; i < impl_->bodies.size(); ++i) {
    PhysicsBody& body = *impl_->bodies[i];
    if (body.layer == a || body.layer == b) impl_->Readd(body);
  }
}

std::uint32_t PhysicsWorld::CollisionMask(int layer) const {
  assert(layer >= 0 && layer < LAYER_COUNT);
  return impl_->masks[layer];
}

std::optional<RaycastHit> PhysicsWorld::Raycast(const Ray& ray, float maxDistance, std::uint32_t layerMask,
                                                TriggerQuery triggers) {
  PhysicsWorldImpl& impl = *impl_;
  float length = glm::length(ray.direction);
  if (!(maxDistance > 0) || !(length > 0) || !std::isfinite(length)) return std::nullopt;
  float distance = std::min(maxDistance, MAX_RAY_DISTANCE);
  glm::vec3 direction = ray.direction / length;
  btVector3 from = ToBt(ray.origin);
  btVector3 to = ToBt(ray.origin + direction * distance);
  NearestHit hit(from, to, layerMask, triggers == TriggerQuery::Collide);
  // Nothing is pushed into the simulation here: which pairs the broadphase
  // keeps, and so the order the solver meets contacts in, would then depend
  // on how many frames (and rays) come between two steps. Bodies code moved
  // since the step are tested where they are now; the others are found in the
  // broadphase by a ray as thick as the furthest move the step made, each
  // then tested exactly at its pose.
  impl.FindMovedSinceStep();
  CandidateBodies candidates(from, to, hit);
  float reach = impl.staleReach;
  impl.broadphase.rayTest(from, to, candidates, btVector3(-reach, -reach, -reach), btVector3(reach, reach, reach));
  btTransform fromPose(btQuaternion::getIdentity(), from);
  btTransform toPose(btQuaternion::getIdentity(), to);
  for (const PhysicsWorldImpl::MovedBody& m : impl.movedSinceStep) {
    m.body->rayTestsAtPose = false;
    btRigidBody* object = m.body->bt.get();
    if (hit.m_closestHitFraction > 0 && hit.needsCollision(object->getBroadphaseHandle())) {
      btCollisionWorld::rayTestSingle(fromPose, toPose, object, m.shape, m.transform, hit);
    }
  }
  impl.movedSinceStep.clear();
  impl.rescaledShapes.clear();
  if (!hit.hasHit()) return std::nullopt;
  const PhysicsBody* body = BodyOf(hit.m_collisionObject);
  if (!body) return std::nullopt;
  RaycastHit result;
  result.point = ToGlm(hit.m_hitPointWorld);
  result.normal = glm::normalize(ToGlm(hit.m_hitNormalWorld));
  result.distance = hit.m_closestHitFraction * distance;
  result.collider = body->ColliderAt(body->colliders.size() > 1 ? hit.childIndex : 0);
  result.rigidbody = body->rigidbody;
  result.object = body->object;
  return result;
}

const PhysicsWorld::StepTimes& PhysicsWorld::Times() const { return impl_->times; }

int PhysicsWorld::BodyCount() const { return impl_->simulated; }

void PhysicsWorld::OnPhase(FramePhase phase, float dt) {
  if (phase == FramePhase::PhysicsStep) impl_->Step(dt);
}

}  // namespace platform
