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
// holding N capsules of the characters' shape, mass, drag and friction on the
// same floor and walls, each given its run velocity every step as the
// characters are. The two alternate frame by frame; counters give the ratio
// engine/bare (goal <= 1.3) and the engine's microseconds per character.
//
// Characters that fall, merge or split change the engine's crowd; the bench
// tops it up between frames (outside the timing) so that N stays N.
//
//   cmake --preset bench && cmake --build build/bench && ./build/bench/battle_bench
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/autoplayer.h"
#include "app/game_session.h"
#include "battle/bot_behaviour.h"
#include "battle/character_behaviour.h"
#include "battle/level_behaviour.h"
#include "core/level_manager.h"
#include "platform/log.h"
#include "platform/physics/collider.h"
#include "platform/scene_object.h"
#include "platform/time.h"
#include "platform/world.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr float FRAME = 1.0f / 60.0f;
constexpr float CHARACTER_RADIUS = 0.45f;
constexpr float CHARACTER_HEIGHT = 2.0f;
constexpr float RUN_SPEED = 10.0f;  // force 10 x one unit ahead
constexpr float HALF_TRACK = 9.5f;  // spawn x range of both spawners
constexpr float WALL_X = 11.0f;
constexpr double MAX_WAIT_SECONDS = 30.0;  // game seconds to wait for the battle to begin

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  std::size_t i = static_cast<std::size_t>(p * static_cast<double>(v.size() - 1) + 0.5);
  return v[std::min(i, v.size() - 1)];
}

// --- Choosing the level

struct LevelChoice {
  int number = 1;     // the level number that plays it on the first pass of the catalogue
  std::string asset;  // its template
  int colliders = 0;  // how busy it is: static and moving obstacles, walls, log
  std::string note;
};

int CountColliders(const platform::SceneObject& o) {
  int n = o.GetComponent<platform::Collider>() ? 1 : 0;
  for (std::size_t i = 0; i < o.GetTransform().ChildCount(); ++i) n += CountColliders(o.GetTransform().Child(i).Owner());
  return n;
}

bool HasBattle(const platform::SceneObject& o) {
  if (o.GetComponent<LevelBehaviour>()) return true;
  for (std::size_t i = 0; i < o.GetTransform().ChildCount(); ++i) {
    if (HasBattle(o.GetTransform().Child(i).Owner())) return true;
  }
  return false;
}

// The catalogue level with the most colliders that has a battle in it.
LevelChoice BusiestLevel() {
  LevelChoice best;
  app::Options options;
  app::GameSession session(options, false);
  std::string root = session.Assets().Root();
  std::ifstream in(root + "/levels/level_catalogue.data.json");
  std::stringstream text;
  text << in.rdbuf();
  nlohmann::json catalogue = nlohmann::json::parse(text.str(), nullptr, false, true);
  if (catalogue.is_discarded() || !catalogue.contains("levels")) {
    best.note = "catalogue unreadable; level 1";
    return best;
  }
  // The level number that plays each catalogue entry on the first pass:
  // special levels take their own numbers (From, From + Repeat, ...).
  auto isSpecial = [&](int number) {
    if (!catalogue.contains("specialLevels")) return false;
    for (const nlohmann::json& special : catalogue["specialLevels"]) {
      int from = special.value("From", 0), repeat = special.value("Repeat", 0);
      if (from > 0 && number >= from && (number == from || (repeat > 0 && (number - from) % repeat == 0))) return true;
    }
    return false;
  };
  int number = 0;
  for (const nlohmann::json& entry : catalogue["levels"]) {
    do {
      ++number;
    } while (isSpecial(number));
    std::string asset = entry.value("asset", "");
    std::string error;
    platform::SceneObject* level = session.Assets().LoadTemplate(asset, &error);
    if (!level) {
      best.note += asset + " failed to load (" + error + "); ";
      continue;
    }
    if (!HasBattle(*level)) continue;
    int n = CountColliders(*level);
    if (n > best.colliders) {
      best.number = number;
      best.asset = asset;
      best.colliders = n;
    }
  }
  if (best.asset.empty()) best.note += "no catalogue level has a battle; level 1";
  return best;
}

const LevelChoice& Chosen() {
  static LevelChoice choice = BusiestLevel();
  return choice;
}

// --- The game, headless

class Battle {
 public:
  explicit Battle(int levelNumber) : session_(app::Options{}, false) {
    session_.Preferences().SetInt("Level", levelNumber);
    std::string error;
    if (!session_.Start(error)) {
      error_ = error;
      return;
    }
    world().CreateObject("Autoplay").AddComponent<app::Autoplayer>();
    while (world().GameTime() < MAX_WAIT_SECONDS && !Playing()) world().Frame(FRAME);
    if (!Playing()) error_ = "the battle did not start within 30 game seconds";
  }

  const std::string& Error() const { return error_; }
  platform::World& world() { return session_.World(); }

  bool Playing() {
    LevelManager* manager = LevelManager::Instance();
    level_ = world().FindFirstActive<LevelBehaviour>();
    bots_ = world().FindFirstActive<BotBehaviour>();
    return manager && level_ && bots_ && level_->InGame() &&
           manager->LevelState() == LevelManager::LevelStateType::Playing;
  }

  int Players() const { return level_ ? level_->Players() : 0; }
  int Bots() const { return bots_ ? bots_->Bots() : 0; }
  std::string LevelName() const {
    const platform::SceneObject* o = level_ ? &level_->Owner() : nullptr;
    while (o && o->GetTransform().Parent()) o = &o->GetTransform().Parent()->Owner();
    return o ? o->Name() : "?";
  }

  // Where the track lies: the players' flag, the bots' flag (z) and the floor height.
  float PlayerZ() const { return level_->playerFlag ? level_->playerFlag->GetTransform().Position().z : 0; }
  float BotsZ() const { return level_->botsFlag ? level_->botsFlag->GetTransform().Position().z : 44; }

  // Brings each side up to its count: new characters in rows behind their
  // side's line, in layers when a row block is full.
  void TopUp(int players, int bots) {
    if (!level_ || !bots_ || !level_->characterTemplate || !bots_->botTemplate) return;
    for (int i = Players(); i < players; ++i) Spawn(*level_->characterTemplate, level_->Owner(), level_, false, i);
    for (int i = Bots(); i < bots; ++i) Spawn(*bots_->botTemplate, bots_->Owner(), bots_, true, i);
    // Characters count themselves at their first frame.
    counted_ = true;
  }

  // Slot i of a side: columns across the track, rows toward the middle, layers upward.
  glm::vec3 Slot(bool bot, int i) const {
    constexpr int COLUMNS = 19;
    float half = (BotsZ() - PlayerZ()) / 2;
    int rows = std::max(1, static_cast<int>(half / (2 * CHARACTER_RADIUS + 0.1f)) - 2);
    int column = i % COLUMNS;
    int row = (i / COLUMNS) % rows;
    int layer = i / (COLUMNS * rows);
    float x = -HALF_TRACK + static_cast<float>(column) * (2 * HALF_TRACK / (COLUMNS - 1));
    float dz = static_cast<float>(row) * (2 * CHARACTER_RADIUS + 0.1f) + 1.0f;
    float z = bot ? BotsZ() - dz : PlayerZ() + dz;
    return {x, 1.5f + static_cast<float>(layer) * (CHARACTER_HEIGHT + 0.2f), z};
  }

 private:
  void Spawn(const platform::SceneObject& original, platform::SceneObject& parent, CharacterCounter* counter, bool bot,
             int i) {
    glm::quat facing = bot ? glm::quat(0, 0, 1, 0) : glm::quat(1, 0, 0, 0);
    platform::SceneObject& copy = world().Instantiate(original, Slot(bot, i + spawned_++ % 7), facing, &parent);
    if (CharacterBehaviour* c = copy.GetComponent<CharacterBehaviour>()) c->SetCounter(counter);
  }

  app::GameSession session_;
  LevelBehaviour* level_ = nullptr;
  BotBehaviour* bots_ = nullptr;
  std::string error_;
  bool counted_ = false;
  int spawned_ = 0;
};

// --- Bare Bullet: the same floor, walls and character bodies

class BareCrowd {
 public:
  BareCrowd(const Battle& battle, int players, int bots)
      : dispatcher_(&configuration_),
        world_(&dispatcher_, &broadphase_, &solver_, &configuration_),
        capsule_(CHARACTER_RADIUS, CHARACTER_HEIGHT - 2 * CHARACTER_RADIUS) {
    world_.setGravity(btVector3(0, -9.81f, 0));
    world_.setForceUpdateAllAabbs(false);
    float z0 = battle.PlayerZ() - 14;
    float z1 = battle.BotsZ() + 14;
    float mid = (z0 + z1) / 2;
    float half = (z1 - z0) / 2;
    AddStatic(btVector3(WALL_X + 0.25f, 0.5f, half), btVector3(0, -0.5f, mid));
    AddStatic(btVector3(0.25f, 2, half), btVector3(-WALL_X, 1.5f, mid));
    AddStatic(btVector3(0.25f, 2, half), btVector3(WALL_X, 1.5f, mid));

    btVector3 inertia(0, 0, 0);
    capsule_.calculateLocalInertia(1, inertia);
    float linearDamping = 1.0f - std::pow(1.0f + 1.0f * platform::Time::FIXED_DELTA_TIME,
                                          -1.0f / platform::Time::FIXED_DELTA_TIME);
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
      }
    }
    lengthZ_ = battle.BotsZ() - battle.PlayerZ();
  }

  ~BareCrowd() {
    for (auto& b : bodies_) world_.removeRigidBody(b.get());
    for (auto& b : statics_) world_.removeRigidBody(b.get());
  }

  void Step() {
    for (std::size_t i = 0; i < bodies_.size(); ++i) {
      btRigidBody& b = *bodies_[i];
      btVector3 v = b.getLinearVelocity();
      b.setLinearVelocity(btVector3(0, v.y(), RUN_SPEED * direction_[i]));
      b.activate();
      // A runner past the far line goes back to its start, as the engine's crowd is topped up.
      btTransform t = b.getWorldTransform();
      if ((t.getOrigin().z() - start_[i]) * direction_[i] > lengthZ_) {
        t.getOrigin().setZ(start_[i]);
        b.setWorldTransform(t);
      }
    }
    world_.stepSimulation(platform::Time::FIXED_DELTA_TIME, 0);
  }

 private:
  void AddStatic(const btVector3& halfExtents, const btVector3& at) {
    shapes_.push_back(std::make_unique<btBoxShape>(halfExtents));
    btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, shapes_.back().get());
    info.m_friction = 0.6f;
    statics_.push_back(std::make_unique<btRigidBody>(info));
    statics_.back()->setWorldTransform(btTransform(btQuaternion::getIdentity(), at));
    world_.addRigidBody(statics_.back().get());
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
  std::vector<float> direction_;
  std::vector<float> start_;
  float lengthZ_ = 44;
};

void Label(benchmark::State& state, const Battle& battle) {
  std::string label = battle.LevelName() + " <- level " + std::to_string(Chosen().number) + " " + Chosen().asset;
  if (!Chosen().note.empty()) label += " (" + Chosen().note + ")";
  state.SetLabel(label);
}

// Restarts the battle when it ends (win or lose) so every timed frame is one of play.
bool EnsurePlaying(std::unique_ptr<Battle>& battle, benchmark::State& state) {
  if (battle && battle->Playing()) return true;
  battle = std::make_unique<Battle>(Chosen().number);
  if (!battle->Error().empty()) {
    state.SkipWithError(battle->Error().c_str());
    return false;
  }
  return true;
}

void BM_BattleFrame(benchmark::State& state) {
  platform::Log::SetMinimumLevel(platform::LogLevel::Error);
  const int players = 50;
  const int bots = 21;
  std::unique_ptr<Battle> battle;
  if (!EnsurePlaying(battle, state)) return;
  std::vector<double> times;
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
    state.ResumeTiming();
    Clock::time_point t0 = Clock::now();
    battle->world().Frame(FRAME);
    times.push_back(Seconds(Clock::now() - t0) * 1e3);
    characters += battle->Players() + battle->Bots();
  }
  Label(state, *battle);
  state.counters["median_ms"] = Percentile(times, 0.5);
  state.counters["p99_ms"] = Percentile(times, 0.99);
  state.counters["characters"] = characters / static_cast<double>(std::max<std::size_t>(1, times.size()));
  state.counters["restarts"] = restarts;
}

void BM_Crowd(benchmark::State& state) {
  platform::Log::SetMinimumLevel(platform::LogLevel::Error);
  const int n = static_cast<int>(state.range(0));
  const int players = n * 7 / 10;
  const int bots = n - players;
  std::unique_ptr<Battle> battle;
  if (!EnsurePlaying(battle, state)) return;
  battle->TopUp(players, bots);
  BareCrowd bare(*battle, players, bots);
  double engineTime = 0;
  double bareTime = 0;
  double characters = 0;
  int restarts = 0;
  for (auto _ : state) {
    if (!battle->Playing()) {
      ++restarts;
      battle.reset();
      if (!EnsurePlaying(battle, state)) return;
    }
    battle->TopUp(players, bots);
    Clock::time_point t0 = Clock::now();
    battle->world().Frame(FRAME);
    Clock::time_point t1 = Clock::now();
    bare.Step();
    Clock::time_point t2 = Clock::now();
    engineTime += Seconds(t1 - t0);
    bareTime += Seconds(t2 - t1);
    characters += battle->Players() + battle->Bots();
    state.SetIterationTime(Seconds(t2 - t0));
  }
  double frames = static_cast<double>(state.iterations());
  Label(state, *battle);
  state.counters["characters"] = characters / frames;
  state.counters["engine_ms"] = engineTime / frames * 1e3;
  state.counters["bare_ms"] = bareTime / frames * 1e3;
  state.counters["ratio"] = bareTime > 0 ? engineTime / bareTime : 0;
  state.counters["us_per_character"] = engineTime / frames * 1e6 / n;
  state.counters["restarts"] = restarts;
}

BENCHMARK(BM_BattleFrame)->Iterations(1200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Crowd)->Arg(500)->Iterations(300)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Crowd)->Arg(2000)->Iterations(60)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Crowd)->Arg(10000)->Iterations(8)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
