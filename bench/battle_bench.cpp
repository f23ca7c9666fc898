// What one headless frame of a battle costs, and how that grows with the crowd.
//
// BM_BattleFrame: the game as it ships (main scene, level chain, the built-in
// player holding the finger down) on the busiest catalogue level, the crowds
// kept full at 50 players and 21 bots. Each World::Frame(1/60) (update,
// physics, routines, tweens) is timed on its own; the counters give the
// median and the 99th percentile in milliseconds (goal: median <= 0.4 ms).
//
// BM_Crowd/N: the same battle with N characters (70 % players, 30 % bots,
// the spawn caps no longer the limit), side by side with a bare Bullet world
// holding N capsules of the characters' shape, mass, drag and friction in
// the level's boxes (floor, walls, obstacles standing still, trigger zones)
// with a body for its log, each given its run velocity every step and kept
// at standing height as the characters are. The two alternate frame by frame, the bare world taking
// as many steps as the engine took in that frame; counters give the ratio
// engine/bare (goal <= 1.3) and the engine's microseconds per character,
// split into the physics library's own step inside the engine (library_ms)
// and everything else (own_ms: game code, engine layer, and the library
// work it asks for outside the step, such as adding and removing bodies).
// The overlapping pairs of both worlds show how alike their workloads are.
//
// Characters that fall, merge or split change the engine's crowd; the bench
// tops it up between frames (outside the timing) so that N stays N. Merging
// is what the game does, but it makes the engine's crowd a different
// workload (bigger bodies, more pairs, hundreds of characters destroyed and
// made per frame in a packed crowd); BM_Crowd/N/0 gives the topped-up
// characters tags of their own, so they never merge and the engine holds
// the same bodies as the bare world: that is the overhead comparison.
// BM_Crowd/N/1 is the crowd as played.
//
//   cmake --preset bench && cmake --build build/bench && ./build/bench/battle_bench
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "bare_bullet.h"
#include "battle/battle_stats.h"
#include "battle/character_behaviour.h"
#include "battle_fixture.h"
#include "platform/log.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/time.h"
#include "platform/scene/world.h"

namespace {

using bench::Battle;
using bench::CHARACTER_HEIGHT;
using bench::CHARACTER_RADIUS;
using bench::Clock;
using bench::EnsurePlaying;
using bench::FRAME;
using bench::Label;
using bench::Percentile;
using bench::Seconds;

constexpr float RUN_SPEED = 10.0f;  // force 10 x one unit ahead
constexpr float FALLEN_Y = -5.0f;
constexpr float STANDING_Y = 1.5f;  // a character's world scale y (1) + its standing offset (0.5)  // where a character
                                    // that fell off the track is destroyed

// --- Bare Bullet: the same floor, walls and character bodies

class BareCrowd {
 public:
  BareCrowd(const Battle& battle, int players, int bots)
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

  ~BareCrowd() {
    if (log_) world_.removeRigidBody(log_.get());
    for (auto& b : bodies_) world_.removeRigidBody(b.get());
    for (auto& b : statics_) world_.removeRigidBody(b.get());
  }

  void Step() {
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

  int Pairs() { return world_.getBroadphase()->getOverlappingPairCache()->getNumOverlappingPairs(); }

 private:
  // The level's log as a body of its solid box, mass and drag, rotation frozen, where the crowds meet it.
  void AddLog(const Battle& battle) {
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
  void AddLevel(const Battle& battle) {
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
      if (box->IsTrigger())
        body.setCollisionFlags(body.getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
      world_.addRigidBody(&body);
      mirrors_.push_back({platform::Handle<platform::BoxCollider>(const_cast<platform::BoxCollider*>(box)), &body});
    }
  }

  // Moving obstacles move here as in the engine: each box takes its
  // collider's pose before a step, as a kinematic body once it has moved.
  void FollowLevel() {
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

void BM_BattleFrame(benchmark::State& state) {
  platform::Log::SetMinimumLevel(platform::LogLevel::Error);
  const int players = 50;
  const int bots = 21;
  std::unique_ptr<Battle> battle;
  if (!EnsurePlaying(battle, state)) return;
  std::vector<double> times;
  std::vector<double> ownTimes;  // the frame less the physics library's own step
  double library = 0;
  double characters = 0;
  int restarts = 0;
  for (auto _ : state) {
    state.PauseTiming();
    if (!battle->Playing()) {
      ++restarts;
      battle.reset();
      if (!EnsurePlaying(battle, state)) return;
    }
    battle->TopUp(players, bots);
    const platform::PhysicsWorld::StepTimes& steps = platform::PhysicsWorld::Of(battle->world()).Times();
    double libraryBefore = steps.simulationSeconds;
    state.ResumeTiming();
    Clock::time_point t0 = Clock::now();
    battle->world().Frame(FRAME);
    double ms = Seconds(Clock::now() - t0) * 1e3;
    double libraryMs = (steps.simulationSeconds - libraryBefore) * 1e3;
    times.push_back(ms);
    ownTimes.push_back(ms - libraryMs);
    library += libraryMs;
    characters += battle->Players() + battle->Bots();
  }
  Label(state, *battle);
  double frames = static_cast<double>(std::max<std::size_t>(1, times.size()));
  state.counters["median_ms"] = Percentile(times, 0.5);
  state.counters["p99_ms"] = Percentile(times, 0.99);
  state.counters["library_mean_ms"] = library / frames;
  state.counters["own_median_ms"] = Percentile(ownTimes, 0.5);
  state.counters["characters"] = characters / frames;
  state.counters["restarts"] = restarts;
}

void BM_Crowd(benchmark::State& state) {
  platform::Log::SetMinimumLevel(platform::LogLevel::Error);
  const int n = static_cast<int>(state.range(0));
  const bool merging = state.range(1) != 0;
  const int players = n * 7 / 10;
  const int bots = n - players;
  std::unique_ptr<Battle> battle;
  if (!EnsurePlaying(battle, state)) return;
  battle->SetMerging(merging);
  battle->TopUp(players, bots);
  BareCrowd bare(*battle, players, bots);
  double engineTime = 0;
  double libraryTime = 0;  // inside the engine: the physics library's own step
  double bareTime = 0;
  double characters = 0;
  double enginePairs = 0;
  double barePairs = 0;
  long long steps = 0;
  int restarts = 0;
  for (auto _ : state) {
    if (!battle->Playing()) {
      ++restarts;
      battle.reset();
      if (!EnsurePlaying(battle, state)) return;
      battle->SetMerging(merging);
    }
    battle->TopUp(players, bots);
    const platform::PhysicsWorld::StepTimes& times = platform::PhysicsWorld::Of(battle->world()).Times();
    long long stepsBefore = times.steps;
    double libraryBefore = times.simulationSeconds;
    Clock::time_point t0 = Clock::now();
    battle->world().Frame(FRAME);
    Clock::time_point t1 = Clock::now();
    // The bare world takes the steps the engine took in this frame (0 or 1 or 2 at 60 frames per second).
    long long frameSteps = times.steps - stepsBefore;
    for (long long i = 0; i < frameSteps; ++i) bare.Step();
    Clock::time_point t2 = Clock::now();
    engineTime += Seconds(t1 - t0);
    libraryTime += times.simulationSeconds - libraryBefore;
    bareTime += Seconds(t2 - t1);
    steps += frameSteps;
    characters += battle->Players() + battle->Bots();
    enginePairs += times.pairs;
    barePairs += bare.Pairs();
    state.SetIterationTime(Seconds(t2 - t0));
  }
  double frames = static_cast<double>(state.iterations());
  Label(state, *battle);
  state.counters["characters"] = characters / frames;
  state.counters["engine_ms"] = engineTime / frames * 1e3;
  state.counters["library_ms"] = libraryTime / frames * 1e3;
  state.counters["own_ms"] = (engineTime - libraryTime) / frames * 1e3;
  state.counters["bare_ms"] = bareTime / frames * 1e3;
  state.counters["ratio"] = bareTime > 0 ? engineTime / bareTime : 0;
  state.counters["library_ratio"] = bareTime > 0 ? libraryTime / bareTime : 0;
  state.counters["us_per_character"] = engineTime / frames * 1e6 / n;
  state.counters["own_us_per_character"] = (engineTime - libraryTime) / frames * 1e6 / n;
  state.counters["bare_us_per_character"] = bareTime / frames * 1e6 / n;
  state.counters["engine_pairs"] = enginePairs / frames;
  state.counters["bare_pairs"] = barePairs / frames;
  state.counters["steps_per_frame"] = static_cast<double>(steps) / frames;
  state.counters["restarts"] = restarts;
  BattleStats& stats = battle->world().Statics<BattleStats>();
  state.counters["created_per_frame"] = (stats.playerCharacters + stats.botCharacters) / frames;
  state.counters["merges_per_frame"] = stats.merges / frames;
  state.counters["splits_per_frame"] = stats.splits / frames;
  state.counters["falls_per_frame"] = stats.falls / frames;
}

BENCHMARK(BM_BattleFrame)->Iterations(1200)->Unit(benchmark::kMillisecond);
// {characters, merging}: merging as the game plays, and off (the same bodies as the bare world).
BENCHMARK(BM_Crowd)->Args({500, 0})->Args({500, 1})->Iterations(300)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Crowd)->Args({2000, 0})->Args({2000, 1})->Iterations(60)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Crowd)->Args({10000, 0})->Args({10000, 1})->Iterations(20)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
