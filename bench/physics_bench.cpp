// The cost of the engine layer's physics over bare Bullet.
//
// N spheres on a floor, each given a new horizontal velocity every step (as
// crowd characters are), stepped once through the engine (World::Frame with
// one physics step: components, transform sync, contact scan) and once in a
// bare Bullet world holding the same bodies with the same settings. The two
// alternate step by step so that both see the same machine load; the counters
// give the milliseconds per step of each and their ratio (goal: <= 1.3).
//
//   cmake --preset bench && cmake --build build/bench && ./build/bench/physics_bench
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "bare_bullet.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/time.h"
#include "platform/scene/world.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr float STEP = platform::Time::FIXED_DELTA_TIME;
constexpr float RADIUS = 0.5f;
constexpr float SPACING = 1.4f;
constexpr int WARM_UP_STEPS = 100;

// Where body i starts: a square grid resting on the floor.
btVector3 Start(int i, int n) {
  int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n))));
  float half = static_cast<float>(side) * SPACING / 2;
  return {static_cast<float>(i % side) * SPACING - half, RADIUS, static_cast<float>(i / side) * SPACING - half};
}

float FloorSize(int n) { return std::ceil(std::sqrt(static_cast<float>(n))) * SPACING + 20; }

// The horizontal velocity body i is given at a step: running in slow circles.
void Drive(int i, int step, float& vx, float& vz) {
  float t = static_cast<float>(i) * 0.37f + static_cast<float>(step) * 0.05f;
  vx = 2 * std::cos(t);
  vz = 2 * std::sin(t);
}

// --- Through the engine

class Runner final : public platform::Component {
 public:
  explicit Runner(int index = 0) : index_(index) {}

 protected:
  void OnCreated() override { body_ = GetComponent<platform::Rigidbody>(); }
  void OnPhysicsStep() override {
    glm::vec3 v = body_->Velocity();
    Drive(index_, step_++, v.x, v.z);
    body_->SetVelocity(v);
  }

 private:
  int index_;
  int step_ = 0;
  platform::Rigidbody* body_ = nullptr;
};

class EngineScene {
 public:
  explicit EngineScene(int n) {
    platform::SceneObject& floor = world_.CreateObject("Floor");
    floor.GetTransform().SetPosition({0, -0.5f, 0});
    floor.AddComponent<platform::BoxCollider>().SetSize({FloorSize(n), 1, FloorSize(n)});
    // Characters are children of their spawner.
    platform::SceneObject& crowd = world_.CreateObject("Crowd");
    for (int i = 0; i < n; ++i) {
      platform::SceneObject& o = crowd.CreateChild("Runner");
      btVector3 p = Start(i, n);
      o.GetTransform().SetPosition({p.x(), p.y(), p.z()});
      o.AddComponent<platform::Rigidbody>();
      o.AddComponent<platform::SphereCollider>().SetRadius(RADIUS);
      o.AddComponent<Runner>(i);
    }
  }
  void Step() { world_.Frame(STEP); }

 private:
  platform::World world_;
};

// --- Bare Bullet, set up as the engine sets up its bodies

class BareScene {
 public:
  explicit BareScene(int n)
      : dispatcher_(&configuration_),
        world_(&dispatcher_, &broadphase_, &solver_, &configuration_),
        floorShape_(btVector3(FloorSize(n) / 2, 0.5f, FloorSize(n) / 2)),
        sphere_(RADIUS) {
    world_.setGravity(btVector3(0, -9.81f, 0));
    world_.setForceUpdateAllAabbs(false);
    btRigidBody::btRigidBodyConstructionInfo floorInfo(0, nullptr, &floorShape_);
    floorInfo.m_friction = 0.6f;
    floor_ = std::make_unique<btRigidBody>(floorInfo);
    floor_->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)));
    world_.addRigidBody(floor_.get());

    btVector3 inertia(0, 0, 0);
    sphere_.calculateLocalInertia(1, inertia);
    // The engine's default angular drag of 0.05 per second.
    float angularDamping = bench::BulletDamping(0.05f);
    for (int i = 0; i < n; ++i) {
      btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, &sphere_, inertia);
      info.m_friction = 0.6f;
      info.m_linearSleepingThreshold = 0.1f;
      info.m_angularSleepingThreshold = 0.1f;
      info.m_angularDamping = angularDamping;
      info.m_startWorldTransform = btTransform(btQuaternion::getIdentity(), Start(i, n));
      bodies_.push_back(std::make_unique<btRigidBody>(info));
      world_.addRigidBody(bodies_.back().get());
    }
  }

  ~BareScene() {
    for (auto& b : bodies_) world_.removeRigidBody(b.get());
    world_.removeRigidBody(floor_.get());
  }

  void Step() {
    for (std::size_t i = 0; i < bodies_.size(); ++i) {
      btRigidBody& b = *bodies_[i];
      float vx = 0, vz = 0;
      float vy = b.getLinearVelocity().y();
      Drive(static_cast<int>(i), step_, vx, vz);
      b.setLinearVelocity(btVector3(vx, vy, vz));
      b.activate();
    }
    ++step_;
    world_.stepSimulation(STEP, 0);
  }

 private:
  btDefaultCollisionConfiguration configuration_;
  btCollisionDispatcher dispatcher_;
  btDbvtBroadphase broadphase_;
  btSequentialImpulseConstraintSolver solver_;
  btDiscreteDynamicsWorld world_;
  btBoxShape floorShape_;
  btSphereShape sphere_;
  std::unique_ptr<btRigidBody> floor_;
  std::vector<std::unique_ptr<btRigidBody>> bodies_;
  int step_ = 0;
};

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

void BM_EngineOverBareBullet(benchmark::State& state) {
  int n = static_cast<int>(state.range(0));
  EngineScene engine(n);
  BareScene bare(n);
  for (int i = 0; i < WARM_UP_STEPS; ++i) {
    engine.Step();
    bare.Step();
  }
  double engineTime = 0;
  double bareTime = 0;
  for (auto _ : state) {
    Clock::time_point t0 = Clock::now();
    engine.Step();
    Clock::time_point t1 = Clock::now();
    bare.Step();
    Clock::time_point t2 = Clock::now();
    engineTime += Seconds(t1 - t0);
    bareTime += Seconds(t2 - t1);
    state.SetIterationTime(Seconds(t2 - t0));
  }
  double steps = static_cast<double>(state.iterations());
  state.counters["bodies"] = n;
  state.counters["engine_ms"] = engineTime / steps * 1e3;
  state.counters["bare_ms"] = bareTime / steps * 1e3;
  state.counters["ratio"] = bareTime > 0 ? engineTime / bareTime : 0;
}

BENCHMARK(BM_EngineOverBareBullet)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
