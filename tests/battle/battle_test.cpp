// A whole battle on a small track built in code, played on the real physics
// with a finger held down and swept across the track.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "battle/bot_behaviour.h"
#include "battle/level_behaviour.h"
#include "battle/log_behaviour.h"
#include "battle_fixture.h"
#include "core/input_manager.h"
#include "core/input_panel.h"
#include "platform/input/scripted_finger.h"
#include "platform/physics/physics_world.h"
#include "platform/render/camera.h"

namespace battle_test {
namespace {

// Counts the physics steps and, after the log's own call, where each step starts the log.
class StepProbe final : public platform::Component {
 public:
  int steps = 0;
  float fastestStep = 0;  // units per second along z, over one step

 protected:
  void OnPhysicsStep() override {
    float z = GetTransform().Position().z;
    if (steps > 0) fastestStep = std::max(fastestStep, std::abs(z - lastZ_) / platform::Time::FIXED_DELTA_TIME);
    lastZ_ = z;
    ++steps;
  }

 private:
  float lastZ_ = 0;
};

class BattlePlayTest : public BattleTest {
 protected:
  static constexpr float FLOOR_TOP = 0.5f;  // where a character of scale 1 stands on its capsule

  BattlePlayTest() {
    platform::Random::InitState(GetSeed());
    panel = &world.CreateObject("InputPanel").AddComponent<Hypercasual::Core::InputPanel>();
    world.CreateObject("InputManager").AddComponent<InputManager>();
    SceneObject& cameraObject = world.CreateObject("Camera");
    cameraObject.SetTag(platform::Camera::MAIN_CAMERA_TAG);
    cameraObject.GetTransform().SetPosition({0, 30, -28});
    cameraObject.GetTransform().LookAt({0, 0, -28}, {0, 0, 1});
    cameraObject.AddComponent<platform::Camera>();

    // Flags stop the log only: the crowds walk through them.
    platform::PhysicsWorld::Current().SetLayersCollide(FLAG_LAYER, CROWD_LAYER, false);
    Block("Track", {0, FLOOR_TOP - 0.5f, 0}, {24, 1, 66});
    Block("LeftSide", {-12.5f, FLOOR_TOP + 1.5f, 0}, {1, 3, 66});
    Block("RightSide", {12.5f, FLOOR_TOP + 1.5f, 0}, {1, 3, 66});
    Block("PlayerEnd", {0, FLOOR_TOP + 1.5f, -33.5f}, {26, 3, 1});
    Block("BotsEnd", {0, FLOOR_TOP + 1.5f, 33.5f}, {26, 3, 1});

    level = &world.CreateObject("Level");
    level->SetActive(false);
    SceneObject& playerFlag = Wall("PlayerFlag", "FinishFlagPlayer", -25);
    SceneObject& botsFlag = Wall("BotsFlag", "FinishFlagBot", 25);

    SceneObject& logObject = level->CreateChild("Log");
    logObject.SetTag("Log");
    logObject.GetTransform().SetPosition({0, FLOOR_TOP + 0.6f, 0});
    auto& body = logObject.AddComponent<platform::Rigidbody>();
    body.SetMass(40);
    body.SetDrag(1);
    body.SetConstraints(platform::RigidbodyConstraints::FreezeRotation);
    logObject.AddComponent<platform::BoxCollider>().SetSize({18, 1.2f, 1.2f});
    auto& zone = logObject.AddComponent<platform::BoxCollider>();
    zone.SetIsTrigger(true);
    zone.SetSize({18.6f, 1.0f, 3.2f});
    zone.SetCenter({0, 0.3f, 0});  // clear of the track
    log = &logObject.AddComponent<LogBehaviour>();
    probe = &logObject.AddComponent<StepProbe>();

    auto& players = level->AddComponent<LevelBehaviour>();
    players.playerFlag = playerFlag.GetComponent<platform::MeshRenderer>();
    players.botsFlag = botsFlag.GetComponent<platform::MeshRenderer>();
    SceneObject& playerPoint = level->CreateChild("SpawnPointPlayer");
    playerPoint.GetTransform().SetPosition({0, FLOOR_TOP - 1 + 1.5f, -28});
    players.spawnPointPlayer = &playerPoint;
    players.characterTemplate = &Crowd(false);
    players.log = log;
    playerSpawner = &players;

    auto& bots = level->AddComponent<BotBehaviour>();
    SceneObject& botPoint = level->CreateChild("SpawnPointBot");
    botPoint.GetTransform().SetPosition({0, FLOOR_TOP - 1 + 1.5f, 28});
    bots.spawnPointBot = &botPoint;
    bots.botTemplate = &Crowd(true);
    botSpawner = &bots;
    level->SetActive(true);

    manager->OnLevelWin.Subscribe([this] { ++wins; });
    manager->OnLevelLose.Subscribe([this] { ++losses; });
  }

  static std::uint32_t GetSeed() { return 1234; }
  static constexpr int FLAG_LAYER = 8;
  static constexpr int CROWD_LAYER = 9;

  void Block(const char* name, const glm::vec3& at, const glm::vec3& size) {
    SceneObject& block = world.CreateObject(name);
    block.GetTransform().SetPosition(at);
    block.AddComponent<platform::BoxCollider>().SetSize(size);
  }

  // A static wall across the whole track: a finish flag.
  SceneObject& Wall(const char* name, const char* tag, float z) {
    SceneObject& wall = level->CreateChild(name);
    wall.SetTag(tag);
    wall.SetLayer(FLAG_LAYER);
    wall.GetTransform().SetPosition({0, FLOOR_TOP + 1.5f, z});
    wall.AddComponent<platform::BoxCollider>().SetSize({24, 3, 1});
    wall.AddComponent<platform::MeshRenderer>();
    return wall;
  }

  // A crowd character standing on a capsule of its height.
  SceneObject& Crowd(bool bot) {
    SceneObject& t = CharacterTemplate({.bot = bot});
    t.SetLayer(CROWD_LAYER);
    auto& body = t.AddComponent<platform::Rigidbody>();
    body.SetConstraints(platform::RigidbodyConstraints::FreezeRotation);
    auto& capsule = t.AddComponent<platform::CapsuleCollider>();
    capsule.SetRadius(0.45f);
    capsule.SetHeight(2);
    return t;
  }

  int Counted(bool bots) const {
    int n = 0;
    for (CharacterBehaviour* c : Characters(bots)) n += c->IsCounted() ? 1 : 0;
    return n;
  }

  Hypercasual::Core::InputPanel* panel = nullptr;
  SceneObject* level = nullptr;
  LogBehaviour* log = nullptr;
  StepProbe* probe = nullptr;
  LevelBehaviour* playerSpawner = nullptr;
  BotBehaviour* botSpawner = nullptr;
  int wins = 0;
  int losses = 0;
};

TEST_F(BattlePlayTest, AFingerHeldAndSweptPlaysTheLevelToExactlyOneEnd) {
  manager->StartLevel();
  platform::ScriptedFinger finger;
  finger.Press({270, 480});
  panel->OnInputStart.Invoke({0, 0});
  float previousZ = log->GetTransform().Position().z;
  int tooFast = 0;
  int stepsBefore = probe->steps;
  int frames = 0;
  int countMismatches = 0;
  double endedAt = -1;
  for (; frames < 60 * 240; ++frames) {
    float t = static_cast<float>(frames) * kFrame;
    finger.MoveTo({270 + 240 * std::sin(t * 1.3f), 480});
    world.Frame(kFrame);
    panel->OnInputMove.Invoke({0, 0});

    // Frames of 1/60 s hold zero, one or two steps of 1/50 s.
    float z = log->GetTransform().Position().z;
    int steps = probe->steps - stepsBefore;
    stepsBefore = probe->steps;
    if (std::abs(z - previousZ) > LogBehaviour::ZONE_SPEED * platform::Time::FIXED_DELTA_TIME * steps + 1e-4f) {
      ++tooFast;
    }
    previousZ = z;
    // What the labels show is what the spawners count: the living characters
    // that have had their first frame. Only one made this very frame waits
    // for its count.
    bool same = playersLabel->text == std::to_string(Counted(false)) &&
                playersLabel->text == std::to_string(playerSpawner->Players()) &&
                botsLabel->text == std::to_string(Counted(true)) &&
                botsLabel->text == std::to_string(botSpawner->Bots()) &&
                Characters(false).size() - static_cast<std::size_t>(Counted(false)) <= 1 &&
                Characters(true).size() - static_cast<std::size_t>(Counted(true)) <= 1;
    if (!same) ++countMismatches;
    if (wins + losses > 0) {
      endedAt = platform::Time::Now();
      break;
    }
  }
  ASSERT_GT(endedAt, 0) << "the battle ended within four minutes";
  EXPECT_EQ(tooFast, 0) << "frames in which the log outran 2 units a second";
  EXPECT_LE(probe->fastestStep, LogBehaviour::ZONE_SPEED + 1e-3f);
  EXPECT_EQ(countMismatches, 0);
  EXPECT_GT(Counted(false), 0);

  // Past the end, and past any start delay: nothing is spawned any more.
  Seconds(2);
  std::size_t players = Characters(false).size();
  std::size_t bots = Characters(true).size();
  Seconds(5);
  EXPECT_LE(Characters(false).size(), players);
  EXPECT_LE(Characters(true).size(), bots);
  EXPECT_EQ(wins + losses, 1) << "exactly one end";
}

}  // namespace
}  // namespace battle_test
