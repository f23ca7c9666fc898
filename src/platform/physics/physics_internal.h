// Inside the physics module only: the simulated bodies and the world's state.
// This is the one header that includes Bullet; the public headers do not.
//
// Contents: conversions; PhysicsBody (one Bullet object); PhysicsWorldImpl
// (the Bullet world, the body lists, the pair state and the calls it owes).
#pragma once

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <vector>

#include "platform/physics/collider.h"
#include "platform/physics/collision.h"
#include "platform/physics/contact_algorithms.h"
#include "platform/physics/pair_cache.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/object.h"

namespace platform {

inline btVector3 ToBt(const glm::vec3& v) { return {v.x, v.y, v.z}; }
inline btQuaternion ToBt(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }
inline glm::vec3 ToGlm(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline glm::quat ToGlm(const btQuaternion& q) { return {q.w(), q.x(), q.y(), q.z()}; }

// An object's pose in world space, with its lossy scale.
struct Pose {
  glm::vec3 position{0, 0, 0};
  glm::quat rotation{1, 0, 0, 0};
  glm::vec3 scale{1, 1, 1};
};
Pose ObjectPose(const SceneObject& object);

// Who moves a collider, as pair filtering sees it: the enabled rigid body on
// its object, or nothing (code only).
enum class BodyRole : std::uint8_t { Static, Kinematic, Dynamic };

// One Bullet object: a rigid body with its object's solid colliders (or its
// triggers, when it has no solid one), or a collider on its own.
struct PhysicsBody {
  PhysicsWorldImpl* world = nullptr;
  std::unique_ptr<btRigidBody> bt;
  std::unique_ptr<btCollisionShape> shape;
  std::vector<std::unique_ptr<btCollisionShape>> childShapes;  // of a compound shape
  std::vector<Collider*> colliders;                            // child i of a compound is colliders[i]
  Rigidbody* rigidbody = nullptr;  // the rigid body it simulates; null for a collider on its own
  Rigidbody* attached = nullptr;   // the enabled rigid body on the object, if any
  SceneObject* object = nullptr;
  // Order of entering the simulation: sorts pairs and calls the same way
  // every run. A body that leaves takes a new one, so its old pairs lapse.
  std::uint32_t serial = 0;
  int layer = 0;
  bool inSimulation = false;
  bool trigger = false;
  bool dynamic = false;      // moved by the simulation
  bool movedByCode = false;  // a Bullet kinematic object; otherwise static, unless dynamic
  int allIndex = -1;         // in PhysicsWorldImpl::bodies
  int movingIndex = -1;      // in Bullet's list of bodies that are not static
  int listIndex = -1;        // in dynamicBodies or drivenBodies while simulated
  bool listedDynamic = false;
  bool moveWritten = false;               // moved by MovePosition this step: in kinematicMoved
  bool rayTestsAtPose = false;            // a ray test is looking at it where code has put it since the step
  std::vector<std::uint64_t> insideKeys;  // keys of the entries of `inside` naming this body
  BodyRole role = BodyRole::Static;
  glm::vec3 offset{0, 0, 0};  // the Bullet origin in object space, scaled (a lone collider's centre)
  // What the last sync saw: for dynamic bodies the transform's local values
  // as the simulation left them; for the others the world pose pushed.
  glm::vec3 syncPosition{0, 0, 0};
  glm::quat syncRotation{1, 0, 0, 0};
  glm::vec3 syncScale{1, 1, 1};  // dynamic: local scale; others: lossy scale
  // Dynamic bodies: the parent's world pose at the last sync. Their local
  // values stay put when a parent moves, yet the body must go with it.
  glm::vec3 syncParentPosition{0, 0, 0};
  glm::quat syncParentRotation{1, 0, 0, 0};
  glm::vec3 velocityBefore{0, 0, 0};  // linear velocity before the current step

  // The collider behind compound child `index`; the first one when unknown.
  Collider* ColliderAt(int index) const;
  // Records the parent's world pose; whether it moved since.
  void RememberParentPose();
  bool ParentMoved() const;
};

// Bullet's world less two costs: the bounds of static and kinematic bodies
// are not worked out anew every step (the physics refreshes them whenever code
// moves one), and a body leaving finds itself in the list of moving bodies at
// once instead of by a search through all of them (in the same order).
class DynamicsWorld final : public btDiscreteDynamicsWorld {
 public:
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
  void updateAabbs() override;
  void addRigidBody(btRigidBody* body) override;
  void addRigidBody(btRigidBody* body, int group, int mask) override;
  void removeRigidBody(btRigidBody* body) override;

 private:
  void Listed(btRigidBody& body, int before);
};

// Two bodies whose colliders overlap (triggers) or touch (solids), `a`
// created before `b`.
struct BodyPair {
  std::uint64_t key = 0;  // a's serial above b's
  PhysicsBody* a = nullptr;
  PhysicsBody* b = nullptr;
  btPersistentManifold* manifold = nullptr;  // valid during the contact scan only
  // Ended by a body leaving; dropped at the next contact scan, so a crowd
  // leaving at once does not close the list's gaps body by body.
  bool gone = false;
};

// A call the step owes, delivered to `a`'s object, then `b`'s.
struct StepEvent {
  enum Kind : std::uint8_t { Exit, Entry, Collision };
  Kind kind = Exit;
  bool live = true;
  std::uint8_t delivered = 0;  // bit 0: a's object had it, bit 1: b's
  PhysicsBody* a = nullptr;
  PhysicsBody* b = nullptr;
  std::uint64_t key = 0;
  int collision = -1;  // a's record in `collisions`, b's follows
};

// An exit owed because a collider left the simulation, delivered once the
// structure is whole again.
struct OwedExit {
  Handle<SceneObject> to;
  Handle<SceneObject> other;
};

struct PhysicsWorldImpl final : btOverlapFilterCallback {
  explicit PhysicsWorldImpl(World& world);
  ~PhysicsWorldImpl() override;

  World& world;
  btDefaultCollisionConfiguration configuration;
  ContactAlgorithms contacts;  // before the dispatcher, which points at them
  btCollisionDispatcher dispatcher;
  PairCache pairCache;  // before the broadphase, which uses it
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  DynamicsWorld dynamics;
  glm::vec3 gravity{0, -9.81f, 0};
  std::uint32_t masks[PhysicsWorld::LAYER_COUNT];

  std::vector<std::unique_ptr<PhysicsBody>> bodies;
  // Destroyed bodies that `touching` may still name, until the next contact scan.
  std::vector<std::unique_ptr<PhysicsBody>> departed;
  std::vector<PhysicsBody*> dynamicBodies;   // moved by the simulation
  std::vector<PhysicsBody*> drivenBodies;    // moved by code, or not at all
  std::vector<Rigidbody*> moves;             // MovePosition / MoveRotation waiting for the step
  std::vector<PhysicsBody*> kinematicMoved;  // moved by MovePosition this step: write back
  std::uint32_t nextSerial = 1;
  int simulated = 0;
  PhysicsWorld::StepTimes times;
  // The broadphase bounds are those of the poses a step began from; a ray
  // test widens itself by how far any body can have moved since.
  float staleReach = 0;
  // Bodies code has moved, turned, rescaled or put on another layer since the
  // step, where they are now: what a ray test between steps looks at.
  struct MovedBody {
    PhysicsBody* body = nullptr;
    btTransform transform;
    const btCollisionShape* shape = nullptr;
  };
  std::vector<MovedBody> movedSinceStep;
  std::vector<std::unique_ptr<btCollisionShape>> rescaledShapes;  // the shapes of those rescaled, meanwhile

  // Pair state after the last step, sorted by key.
  std::vector<BodyPair> inside;    // trigger pairs overlapping
  std::vector<BodyPair> touching;  // solid pairs in contact
  std::vector<BodyPair> nextInside, nextTouching, carried;
  // Trigger pairs of simple shapes found overlapping in this step's narrow
  // phase, which makes no contact points for them.
  std::vector<BodyPair> overlapping;
  std::vector<StepEvent> events;
  std::vector<Collision> collisions;
  std::vector<OwedExit> owed;
  bool payingOwed = false;

  // --- Pair filter (physics_world.cpp)
  bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override;
  bool PairAllowed(const PhysicsBody& a, const PhysicsBody& b) const;

  // --- Components (physics_body.cpp); each delivers the exits it causes before returning.
  void AddCollider(Collider& collider);
  void RemoveCollider(Collider& collider);
  void ColliderShapeChanged(Collider& collider);
  void ColliderTriggerChanged(Collider& collider);
  void ColliderMaterialChanged(Collider& collider);
  void AddRigidbody(Rigidbody& rigidbody);
  void RemoveRigidbody(Rigidbody& rigidbody);
  void RigidbodyKindChanged(Rigidbody& rigidbody);
  void ApplyRigidbodySettings(PhysicsBody& body);
  void QueueMove(Rigidbody& rigidbody);

  // --- Bodies (physics_body.cpp)
  static Rigidbody* RegisteredRigidbodyOn(const SceneObject& object);
  static void RegisteredCollidersOn(const SceneObject& object, std::vector<Collider*>& out);
  PhysicsBody& NewBody(SceneObject& object);
  PhysicsBody& NewLoneBody(Collider& collider, Rigidbody* attached);
  void DestroyBody(PhysicsBody& body);
  // Puts the body's colliders and rigid body settings into the simulation
  // at the object's pose; pairs it is in stay (no calls).
  void Build(PhysicsBody& body);
  // Out of the simulation: its pairs end, with exits owed.
  void LeaveSimulation(PhysicsBody& body);
  // Sorts the object's colliders between its rigid body and lone bodies.
  void UpdateMembers(PhysicsBody& rigidBody, bool rebuildRiders);
  // Only the scale changed: new shapes in place, the body staying in the broadphase.
  void Rescale(PhysicsBody& body);
  // The body's shape for its colliders at `scale` (a compound's children in
  // `children`) and the Bullet origin in object space that goes with it.
  static std::unique_ptr<btCollisionShape> MakeShapes(const PhysicsBody& body, const glm::vec3& scale,
                                                      std::vector<std::unique_ptr<btCollisionShape>>& children,
                                                      glm::vec3& offset);
  void Readd(PhysicsBody& body);
  void WakeDynamicIn(const btVector3& min, const btVector3& max);
  void ListBody(PhysicsBody& body);
  void UnlistBody(PhysicsBody& body);

  // --- Step (physics_world.cpp)
  void Step(float dt);
  // Takes the bodies of objects being destroyed out of the simulation.
  void RetireDestroyed();
  // Pushes transforms changed by code and the queued moves; only right
  // before a step, so what the broadphase holds follows from the steps alone.
  void SyncTransforms();
  // Fills movedSinceStep, marking those bodies.
  void FindMovedSinceStep();
  void Teleport(PhysicsBody& body);
  void MoveDriven(PhysicsBody& body, const Pose& pose);
  void WriteBack();
  // The narrow phase for one pair; trigger pairs of simple shapes are decided here.
  static void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info);
  void FindContacts();
  void BuildCollision(const btPersistentManifold& manifold, PhysicsBody& self, PhysicsBody& other);
  void Deliver();
  void OweExitsOf(PhysicsBody& body);
  void PayOwedExits();
  // How far (world units) the last step can have moved a body outside its broadphase bounds.
  float StaleReach() const;
};

inline PhysicsBody* BodyOf(const btCollisionObject* object) {
  return object ? static_cast<PhysicsBody*>(object->getUserPointer()) : nullptr;
}

// What the pair filter and the contact scan need, kept on the Bullet object
// itself (Bullet has just read it) instead of behind the body pointer:
// user index 1: layer (bits 0-4), role (bits 5-6), trigger (bit 7);
// user index 2: the object, hashed (equal for bodies of one object);
// user index 3: the serial.
namespace hot {
inline int Pack(int layer, BodyRole role, bool trigger) {
  return layer | (static_cast<int>(role) << 5) | (trigger ? 1 << 7 : 0);
}
inline int Layer(int packed) { return packed & 31; }
inline BodyRole Role(int packed) { return static_cast<BodyRole>((packed >> 5) & 3); }
inline bool Trigger(int packed) { return (packed & (1 << 7)) != 0; }
inline int ObjectHash(const SceneObject* object) {
  // Widened first: pointers are 32 bits in wasm.
  auto bits = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(object));
  return static_cast<int>(static_cast<std::uint32_t>(bits >> 4) ^ static_cast<std::uint32_t>(bits >> 36));
}
inline std::uint32_t Serial(const btCollisionObject& o) { return static_cast<std::uint32_t>(o.getUserIndex3()); }
}  // namespace hot

}  // namespace platform
