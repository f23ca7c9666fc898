// The test track played to the end from its files: the main scene's services
// and screens, the test track built from its template, and a finger that
// touches the screen to start the level and then stays down, swept from one
// side of the track to the other, until the level is decided.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/register_types.h"
#include "battle/bot_behaviour.h"
#include "battle/character_behaviour.h"
#include "battle/game_controller.h"
#include "battle/level_behaviour.h"
#include "battle/log_behaviour.h"
#include "core/level_manager.h"
#include "generation/level_controller.h"
#include "platform/assets/asset_database.h"
#include "platform/device/screen.h"
#include "platform/input/scripted_finger.h"
#include "platform/scene/time.h"
#include "platform/scene/world.h"
#include "platform/ui/label.h"

namespace battle_test {
namespace {

using State = LevelManager::LevelStateType;

const std::string ASSETS = std::string(LOGJAM_SOURCE_DIR) + "/assets";
constexpr const char* TEST_TRACK = "tracks/test_track.template.json";
constexpr float kFrame = 1.0f / 60.0f;
// Game seconds the battle may take before the test gives up on it.
constexpr float kMaxSeconds = 120;
// Seconds watched after the end (and after the bots' start delay) for new characters.
constexpr float kAfterEndSeconds = 3;

// Calls `check` in its every-frame call and counts the physics steps. Made
// before the track, it comes before the spawners in the frame: every
// character alive then has had its first frame (and counted itself), and
// this frame's spawns are still to come.
class FrameProbe final : public platform::Component {
 public:
  std::function<void()> check;
  int steps = 0;

 protected:
  void OnPhysicsStep() override { ++steps; }
  void OnFrame() override {
    if (check) check();
  }
};

std::vector<CharacterBehaviour*> Characters(const platform::World& world, bool bots) {
  std::vector<CharacterBehaviour*> found;
  for (platform::Scene* scene : world.Scenes()) {
    for (std::size_t i = 0; i < scene->RootCount(); ++i) {
      for (CharacterBehaviour* c : scene->Root(i).GetComponentsInChildren<CharacterBehaviour>(true)) {
        if (c->isBot == bots) found.push_back(c);
      }
    }
  }
  return found;
}

struct Playthrough {
  int wins = 0;
  int losses = 0;
  float seconds = 0;     // from the first touch to the result
  float fastestLog = 0;  // units per second along the track, over each frame's physics steps
  int countFrames = 0;   // frames the counters were compared
  int countMismatches = 0;
  std::string firstMismatch;
  int spawnedAfterEnd = 0;
  std::string firstSpawnAfterEnd;
  int playersCreated = 0;
  int botsCreated = 0;
};

class BattlePlaythroughTest : public ::testing::TestWithParam<std::uint32_t> {
 protected:
  static platform::WorldSettings Settings(std::uint32_t seed) {
    platform::WorldSettings settings;
    settings.seed = seed;
    return settings;
  }

  // Plays the test track once with the world's random generator seeded by `seed`.
  static Playthrough Play(std::uint32_t seed) {
    Playthrough out;
    app::RegisterTypes();
    platform::Screen::SetSize(540, 960);
    // The assets outlive the world: its objects refer to them to the end.
    platform::AssetDatabase assets(ASSETS);
    platform::World world(Settings(seed));
    std::string error;
    if (!assets.LoadScene(world, "scenes/main.scene.json", &error)) {
      ADD_FAILURE() << error;
      return out;
    }
    // The test track stands in for the catalogue's levels.
    LevelController* levels = world.FindFirstActive<LevelController>();
    if (levels) levels->Owner().SetActive(false);
    FrameProbe& probe = world.CreateObject("Probe").AddComponent<FrameProbe>();
    world.Frame(kFrame);  // the level manager's first frame: level init, the start screen opens

    LevelManager* manager = LevelManager::Instance();
    GameController* controller = GameController::Instance();
    const platform::SceneObject* track = assets.LoadTemplate(TEST_TRACK, &error);
    if (!manager || !controller || !controller->playersCount || !controller->botsCount || !track) {
      ADD_FAILURE() << "the main scene lacks its services or the track does not load: " << error;
      return out;
    }
    platform::SceneObject& level = world.Instantiate(*track);
    LevelBehaviour* players = level.GetComponentInChildren<LevelBehaviour>();
    BotBehaviour* bots = level.GetComponentInChildren<BotBehaviour>();
    LogBehaviour* log = level.GetComponentInChildren<LogBehaviour>();
    if (!players || !bots || !log) {
      ADD_FAILURE() << "the track lacks a spawner or its log";
      return out;
    }
    manager->OnLevelWin.Subscribe([&out] { ++out.wins; });
    manager->OnLevelLose.Subscribe([&out] { ++out.losses; });

    // The counters against the characters alive, once a frame.
    probe.check = [&] {
      ++out.countFrames;
      for (bool side : {false, true}) {
        const platform::ui::Label& label = side ? *controller->botsCount : *controller->playersCount;
        std::string alive = std::to_string(Characters(world, side).size());
        if (label.text == alive) continue;
        if (out.countMismatches++ == 0) {
          out.firstMismatch = std::string(side ? "bots" : "players") + " counter reads \"" + label.text + "\" with " +
                              alive + " alive at " + std::to_string(world.GameTime()) + " s";
        }
      }
    };
    world.Frame(kFrame);  // the track's first frame

    // Characters seen so far; a new one that may merge at once is a spawn
    // (a split's new piece starts its one-second guard when it is made).
    std::vector<platform::Handle<CharacterBehaviour>> seen;
    auto newCharacters = [&](bool count) {
      std::vector<platform::Handle<CharacterBehaviour>> alive;
      for (auto& h : seen) {
        if (h) alive.push_back(h);
      }
      seen = alive;
      for (bool side : {false, true}) {
        for (CharacterBehaviour* c : Characters(world, side)) {
          bool known = std::any_of(seen.begin(), seen.end(), [c](const auto& h) { return h.Get() == c; });
          if (known) continue;
          seen.emplace_back(c);
          (side ? out.botsCreated : out.playersCreated)++;
          if (!count || !c->IsMerge()) continue;
          if (out.spawnedAfterEnd++ == 0) {
            out.firstSpawnAfterEnd =
                std::string(side ? "a bot" : "a player character") + " at " + std::to_string(world.GameTime()) + " s";
          }
        }
      }
    };
    newCharacters(false);

    // The finger goes down low on the screen, over the player's half, and
    // sweeps across the track and back every 4 s.
    platform::ScriptedFinger finger;
    const glm::vec2 centre{270, 220};
    finger.Press(centre);
    double startTime = world.GameTime();
    float previousZ = log->GetTransform().Position().z;
    auto frame = [&](double since) {
      float phase = static_cast<float>(world.GameTime() - since) * 2 * 3.14159265f / 4;
      finger.MoveTo({centre.x + 230 * std::sin(phase), centre.y});
      probe.steps = 0;
      world.Frame(kFrame);
      // The log moves in the physics steps: a frame without one must leave it be.
      float moved = std::abs(log->GetTransform().Position().z - previousZ);
      float stepTime = static_cast<float>(probe.steps) * platform::Time::FIXED_DELTA_TIME;
      float speed = stepTime > 0 ? moved / stepTime : (moved > 1e-5f ? INFINITY : 0);
      out.fastestLog = std::max(out.fastestLog, speed);
      previousZ = log->GetTransform().Position().z;
    };
    frame(startTime);
    if (manager->LevelState() != State::Playing) {
      ADD_FAILURE() << "the first touch did not start the level";
      return out;
    }
    while (out.wins + out.losses == 0 && world.GameTime() - startTime < kMaxSeconds) {
      frame(startTime);
      newCharacters(false);
    }
    out.seconds = static_cast<float>(world.GameTime() - startTime);

    // After the end, with the finger still down and sweeping.
    double endTime = world.GameTime();
    while (world.GameTime() - startTime < BotBehaviour::MAX_START_DELAY) {
      frame(startTime);
      newCharacters(false);
    }
    while (world.GameTime() - std::max(endTime, startTime + BotBehaviour::MAX_START_DELAY) < kAfterEndSeconds) {
      frame(startTime);
      newCharacters(true);
    }
    finger.Release();
    world.Frame(kFrame);
    world.Quit();
    return out;
  }
};

TEST_P(BattlePlaythroughTest, HeldAndSweptFingerPlaysTheTestTrackToExactlyOneResult) {
  Playthrough run = Play(GetParam());
  EXPECT_EQ(run.wins + run.losses, 1) << run.wins << " wins and " << run.losses << " losses in " << run.seconds
                                      << " s of play";
  EXPECT_LT(run.seconds, kMaxSeconds);
  EXPECT_LE(run.fastestLog, LogBehaviour::ZONE_SPEED + 1e-3f);
  EXPECT_GT(run.countFrames, 60);
  EXPECT_EQ(run.countMismatches, 0) << run.firstMismatch;
  EXPECT_EQ(run.spawnedAfterEnd, 0) << run.firstSpawnAfterEnd;
  // The crowds were really there: a held finger makes about three a second.
  EXPECT_GT(run.playersCreated, 20);
  EXPECT_GT(run.botsCreated, 5);
}

INSTANTIATE_TEST_SUITE_P(Seeds, BattlePlaythroughTest, ::testing::Values(1u, 2u, 3u));

}  // namespace
}  // namespace battle_test
