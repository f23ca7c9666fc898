// The reference the battle benchmarks measure the engine against: a bare
// Bullet world with Bullet's default collision algorithms holding the
// battle's bodies. Characters are capsules of their shape, mass, drag,
// friction and frozen rotation, given their run velocity every step and kept
// at standing height as the characters keep themselves; the level's boxes
// (floor, walls, trigger zones, obstacles following their engine poses) and
// a body for the log are copies of the engine's.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

#include "battle_fixture.h"
#include "platform/physics/collider.h"
#include "platform/scene/object.h"

namespace bench {

class BareCrowd {
 public:
  BareCrowd(const Battle& battle, int players, int bots);
  ~BareCrowd();
  BareCrowd(const BareCrowd&) = delete;
  BareCrowd& operator=(const BareCrowd&) = delete;

  // One fixed step: the characters' run and standing rule, the moving
  // obstacles' poses, then Bullet's step.
  void Step();
  // Overlapping pairs in Bullet's broadphase.
  int Pairs();

 private:
  void AddLog(const Battle& battle);
  void AddLevel(const Battle& battle);
  void FollowLevel();

  btDefaultCollisionConfiguration configuration_;
  btCollisionDispatcher dispatcher_;
  btDbvtBroadphase broadphase_;
  btSequentialImpulseConstraintSolver solver_;
  btDiscreteDynamicsWorld world_;
  btCapsuleShape capsule_;
  std::vector<std::unique_ptr<btBoxShape>> shapes_;
  std::vector<std::unique_ptr<btRigidBody>> statics_;
  std::vector<std::unique_ptr<btRigidBody>> bodies_;
  std::unique_ptr<btRigidBody> log_;
  struct Mirror {
    platform::Handle<platform::BoxCollider> box;
    btRigidBody* body;
  };
  std::vector<Mirror> mirrors_;
  std::vector<float> direction_;
  std::vector<float> start_;
  std::vector<btVector3> slots_;
  int steps_ = 0;
  float lengthZ_ = 44;
};

}  // namespace bench
