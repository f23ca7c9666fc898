#include "bare_crowd.h"

#include <glm/gtc/quaternion.hpp>

#include "bare_bullet.h"
#include "battle/character_behaviour.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/time.h"

namespace bench {
namespace {

constexpr float RUN_SPEED = 10.0f;  // force 10 x one unit ahead
// Where a character that fell off the track is destroyed.
constexpr float FALLEN_Y = -5.0f;
// A character's world scale y (1) + its standing offset (0.5).
constexpr float STANDING_Y = 1.5f;

}  // namespace

BareCrowd::BareCrowd(const Battle& battle, int players, int bots)
    : dispatcher_(&configuration_),
      world_(&dispatcher_, &broadphase_, &solver_, &configuration_),
      capsule_(CHARACTER_RADIUS, CHARACTER_HEIGHT - 2 * CHARACTER_RADIUS) {
  world_.setGravity(btVector3(0, -9.81f, 0));
  world_.setForceUpdateAllAabbs(false);
  AddLevel(battle);

  btVector3 inertia(0, 0, 0);
  capsule_.calculateLocalInertia(1, inertia);
  float linearDamping = bench::BulletDamping(1.0f);  // the characters' drag
  for (int side = 0; side < 2; ++side) {
    bool bot = side == 1;
    int n = bot ? bots : players;
    for (int i = 0; i < n; ++i) {
      glm::vec3 p = battle.Slot(bot, i);
      btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, &capsule_, inertia);
      info.m_friction = 0.3f;
      info.m_linearDamping = linearDamping;
      info.m_linearSleepingThreshold = 0.1f;
      info.m_angularSleepingThreshold = 0.1f;
      info.m_startWorldTransform = btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z));
      auto body = std::make_unique<btRigidBody>(info);
      body->setAngularFactor(btVector3(0, 0, 0));  // rotation frozen, as on the characters
      world_.addRigidBody(body.get());
      bodies_.push_back(std::move(body));
      direction_.push_back(bot ? -1.0f : 1.0f);
      start_.push_back(p.z);
      slots_.push_back(btVector3(p.x, p.y, p.z));
    }
  }
  lengthZ_ = battle.BotsZ() - battle.PlayerZ();
  AddLog(battle);
}

BareCrowd::~BareCrowd() {
  if (log_) world_.removeRigidBody(log_.get());
  for (auto& b : bodies_) world_.removeRigidBody(b.get());
  for (auto& b : statics_) world_.removeRigidBody(b.get());
}

void BareCrowd::Step() {
  // The characters' own rule: never above standing height, and every
  // 0.1 s back up to it too.
  bool bothWays = ++steps_ % 5 == 0;
  for (std::size_t i = 0; i < bodies_.size(); ++i) {
    btRigidBody& b = *bodies_[i];
    btTransform standing = b.getWorldTransform();
    float y = standing.getOrigin().y();
    if (y > STANDING_Y || (bothWays && y < STANDING_Y && y > FALLEN_Y)) {
      standing.getOrigin().setY(STANDING_Y);
      b.setWorldTransform(standing);
    }
    btVector3 v = b.getLinearVelocity();
    b.setLinearVelocity(btVector3(0, v.y(), RUN_SPEED * direction_[i]));
    b.activate();
    // A runner past the far line goes back to its start; one that fell off
    // the track to its slot.
    btTransform t = b.getWorldTransform();
    if (t.getOrigin().y() < FALLEN_Y) {
      // Out of the world and back in, as the engine destroys such a character and tops the crowd up.
      world_.removeRigidBody(&b);
      t.setOrigin(slots_[i]);
      b.setWorldTransform(t);
      b.setInterpolationWorldTransform(t);
      b.setLinearVelocity(btVector3(0, 0, 0));
      world_.addRigidBody(&b);
    } else if ((t.getOrigin().z() - start_[i]) * direction_[i] > lengthZ_) {
      t.getOrigin().setZ(start_[i]);
      b.setWorldTransform(t);
    }
  }
  FollowLevel();
  world_.stepSimulation(platform::Time::FIXED_DELTA_TIME, 0);
}

int BareCrowd::Pairs() { return world_.getBroadphase()->getOverlappingPairCache()->getNumOverlappingPairs(); }

// The level's log as a body of its solid box, mass and drag, rotation frozen, where the crowds meet it.
void BareCrowd::AddLog(const Battle& battle) {
  const platform::SceneObject* log = battle.Log();
  if (!log) return;
  const platform::BoxCollider* solid = nullptr;
  for (const platform::BoxCollider* box : log->GetComponents<platform::BoxCollider>()) {
    if (!box->IsTrigger()) solid = box;
  }
  const platform::Rigidbody* rb = log->GetComponent<platform::Rigidbody>();
  if (!solid || !rb) return;
  glm::vec3 half = solid->Size() * 0.5f;
  glm::vec3 at = log->GetTransform().Position() + solid->Center();
  shapes_.push_back(std::make_unique<btBoxShape>(btVector3(half.x, half.y, half.z)));
  btVector3 inertia(0, 0, 0);
  shapes_.back()->calculateLocalInertia(rb->Mass(), inertia);
  btRigidBody::btRigidBodyConstructionInfo info(rb->Mass(), nullptr, shapes_.back().get(), inertia);
  info.m_friction = solid->Friction();
  info.m_linearDamping = bench::BulletDamping(rb->Drag());
  info.m_startWorldTransform = btTransform(btQuaternion::getIdentity(), btVector3(at.x, at.y, at.z));
  log_ = std::make_unique<btRigidBody>(info);
  log_->setAngularFactor(btVector3(0, 0, 0));
  world_.addRigidBody(log_.get());
}

// Every box of the level but the log's and the characters', where it is
// now and standing still (moving obstacles too); trigger zones as Bullet
// objects without contact response.
void BareCrowd::AddLevel(const Battle& battle) {
  const platform::SceneObject* root = battle.LevelRoot();
  if (!root) return;
  for (const platform::BoxCollider* box : root->GetComponentsInChildren<platform::BoxCollider>()) {
    const platform::SceneObject& o = box->Owner();
    if (!box->Enabled() || o.GetComponentInParent<CharacterBehaviour>() || &o == battle.Log()) continue;
    const platform::Transform& t = o.GetTransform();
    glm::vec3 half = glm::abs(box->Size() * t.LossyScale()) * 0.5f;
    glm::vec3 at = t.TransformPoint(box->Center());
    glm::quat q = t.Rotation();
    shapes_.push_back(std::make_unique<btBoxShape>(btVector3(half.x, half.y, half.z)));
    btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, shapes_.back().get());
    info.m_friction = box->Friction();
    statics_.push_back(std::make_unique<btRigidBody>(info));
    btRigidBody& body = *statics_.back();
    body.setWorldTransform(btTransform(btQuaternion(q.x, q.y, q.z, q.w), btVector3(at.x, at.y, at.z)));
    if (box->IsTrigger()) body.setCollisionFlags(body.getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    world_.addRigidBody(&body);
    mirrors_.push_back({platform::Handle<platform::BoxCollider>(const_cast<platform::BoxCollider*>(box)), &body});
  }
}

// Moving obstacles move here as in the engine: each box takes its
// collider's pose before a step, as a kinematic body once it has moved.
void BareCrowd::FollowLevel() {
  for (Mirror& m : mirrors_) {
    const platform::BoxCollider* box = m.box.Get();
    if (!box) continue;  // a restarted battle: its level stands still here
    const platform::Transform& t = box->GetTransform();
    glm::vec3 at = t.TransformPoint(box->Center());
    glm::quat q = t.Rotation();
    btTransform pose(btQuaternion(q.x, q.y, q.z, q.w), btVector3(at.x, at.y, at.z));
    if (pose == m.body->getWorldTransform()) continue;
    if (!m.body->isKinematicObject()) {
      m.body->setCollisionFlags(m.body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
      m.body->setActivationState(DISABLE_DEACTIVATION);
    }
    m.body->setWorldTransform(pose);
  }
}

}  // namespace bench
