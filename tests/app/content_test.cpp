// The game's authored content, read from the shipped assets folder: the
// character templates, every level the catalogue can build (and the test
// track), and the main scene with its services and screens, played through
// its first level.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/register_types.h"
#include "battle/bot_behaviour.h"
#include "battle/character_behaviour.h"
#include "battle/game_controller.h"
#include "battle/level_behaviour.h"
#include "battle/log_behaviour.h"
#include "battle/move_log_behaviour.h"
#include "battle/move_orch_behaviour.h"
#include "battle/rotation_log_behaviour.h"
#include "battle/spike_behaviour.h"
#include "core/camera_manager.h"
#include "core/camera_target.h"
#include "core/input_manager.h"
#include "core/level_manager.h"
#include "core/score_manager.h"
#include "core/target_manager.h"
#include "feedback/haptic_manager.h"
#include "generation/level_controller.h"
#include "generation/level_generation_manager.h"
#include "generation/level_provider.h"
#include "platform/assets/asset_database.h"
#include "platform/device/screen.h"
#include "platform/input/scripted_finger.h"
#include "platform/overlay/log_console_manager.h"
#include "platform/overlay/stats_overlay_manager.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/animator.h"
#include "platform/render/camera.h"
#include "platform/render/renderer.h"
#include "platform/scene/world.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/layout_rect.h"
#include "platform/ui/panels.h"
#include "services/ad_manager.h"
#include "services/analytics_manager.h"
#include "ui/level_progress_panel.h"
#include "ui/start_panel.h"
#include "ui/win_panel.h"

namespace app {
namespace {

using platform::SceneObject;
using State = LevelManager::LevelStateType;

const std::string ASSETS = std::string(LOGJAM_SOURCE_DIR) + "/assets";
constexpr const char* MAIN_SCENE = "scenes/main.scene.json";
constexpr const char* PLAYER = "characters/player.template.json";
constexpr const char* BOT = "characters/bot.template.json";
constexpr float kFrame = 1.0f / 60.0f;
// Spawn points stay within this |x|; a character is 0.45 wide on each side of its centre.
constexpr float kSpawnHalfWidth = 9.5f;
constexpr float kCharacterRadius = 0.45f;
constexpr float kFloorTop = 0.5f;

struct Box {
  glm::vec3 min;
  glm::vec3 max;
};

// World bounds of a box collider (the content turns none of its colliders).
Box WorldBox(const platform::BoxCollider& box) {
  const platform::Transform& t = box.GetTransform();
  glm::vec3 centre = t.TransformPoint(box.Center());
  glm::vec3 half = glm::abs(box.Size() * t.LossyScale()) * 0.5f;
  return {centre - half, centre + half};
}

template <class T>
std::vector<T*> All(const SceneObject& root) {
  return root.GetComponentsInChildren<T>(true);
}

std::vector<platform::BoxCollider*> Boxes(const SceneObject& object, bool triggers) {
  std::vector<platform::BoxCollider*> out;
  for (platform::BoxCollider* box : object.GetComponents<platform::BoxCollider>()) {
    if (box->IsTrigger() == triggers) out.push_back(box);
  }
  return out;
}

bool Inside(const SceneObject& object, const SceneObject& root) { return &object == &root || object.IsChildOf(root); }

class ContentTest : public ::testing::Test {
 protected:
  ContentTest() : assets(ASSETS) { RegisterTypes(); }

  const SceneObject& Template(const std::string& path) {
    std::string error;
    const SceneObject* t = assets.LoadTemplate(path, &error);
    EXPECT_TRUE(t) << error;
    return *t;
  }

  // Every level the catalogue can build, in play order, then its special
  // levels, then the test track.
  std::vector<const SceneObject*> Levels() {
    std::string error;
    auto* catalogue = assets.LoadData<Hypercasual::Core::LevelCatalogue>("levels/level_catalogue.data.json", &error);
    EXPECT_TRUE(catalogue) << error;
    std::vector<const SceneObject*> levels;
    if (!catalogue) return levels;
    for (auto& level : catalogue->levels) levels.push_back(level.Get());
    for (auto& special : catalogue->specialLevels) levels.push_back(special.Template.Get());
    levels.push_back(&Template("tracks/test_track.template.json"));
    return levels;
  }

  platform::AssetDatabase assets;
};

TEST_F(ContentTest, CharacterTemplatesTellTheSidesApartAndSplitIntoThemselves) {
  const SceneObject& player = Template(PLAYER);
  const SceneObject& bot = Template(BOT);
  EXPECT_NE(player.Tag(), bot.Tag());
  EXPECT_NE(player.Tag(), SceneObject::DEFAULT_TAG);
  EXPECT_NE(bot.Tag(), SceneObject::DEFAULT_TAG);
  for (const SceneObject* t : {&player, &bot}) {
    SCOPED_TRACE(t->Name());
    auto* c = t->GetComponent<CharacterBehaviour>();
    ASSERT_TRUE(c);
    EXPECT_EQ(c->isBot, t == &bot);
    EXPECT_EQ(c->characterTemplate.Get(), t) << "a split makes a character of the same template";
    ASSERT_TRUE(c->direction);
    EXPECT_TRUE(c->direction->IsChildOf(*t));
    // Ahead along the character's own forward axis and level with it, so
    // it runs straight along the track (bots are created turned around).
    glm::vec3 ahead = c->direction->GetTransform().LocalPosition();
    EXPECT_GT(ahead.z, 0);
    EXPECT_EQ(ahead.x, 0);
    EXPECT_EQ(ahead.y, 0);
    EXPECT_TRUE(c->character && c->ikController && c->_renderer && c->disconnectEffect);
    ASSERT_TRUE(c->ikController);
    EXPECT_TRUE(c->ikController->leftHand && c->ikController->rightHand && c->ikController->lookAtTransform &&
                c->ikController->spineRotation && c->ikController->chestIkRotation);
    EXPECT_EQ(c->ikController->character.Get(), c->character.Get());
    EXPECT_FALSE(c->disconnectEffect->playOnEnable) << "it plays on a split, not when the character appears";

    auto* body = t->GetComponent<platform::Rigidbody>();
    ASSERT_TRUE(body);
    EXPECT_TRUE(platform::HasConstraint(body->Constraints(), platform::RigidbodyConstraints::FreezeRotation));
    // Standing height is scale + 0.5: a capsule reaching one unit (times the
    // scale) below the centre rests on the floor's top at every scale.
    auto* capsule = t->GetComponent<platform::CapsuleCollider>();
    ASSERT_TRUE(capsule);
    EXPECT_FALSE(capsule->IsTrigger());
    EXPECT_EQ(capsule->Direction(), 1);
    EXPECT_FLOAT_EQ(capsule->Height() / 2 - capsule->Center().y, 1.0f);
    EXPECT_FLOAT_EQ(capsule->Radius(), kCharacterRadius);
    EXPECT_EQ(t->GetTransform().LocalScale(), glm::vec3(1));
  }
}

// From each state, each trigger: where the animator goes. Once a character
// dances or falls at the level's end, a late push (a teammate still pushing)
// or run must not take it out of that state.
TEST_F(ContentTest, AnimatorTablesLeadEachTriggerToItsStateAndKeepTheEnding) {
  const std::vector<std::string> endings = {"ChikenDance", "HipHopDance", "TwistDance", "YmcaDance", "Lose"};
  platform::World world;
  for (const char* path : {PLAYER, BOT}) {
    SCOPED_TRACE(path);
    const SceneObject& t = Template(path);
    auto play = [&](const std::vector<std::string>& triggers) {
      SceneObject& copy = world.Instantiate(t);
      auto* animator = copy.GetComponent<platform::Animator>();
      std::string states;
      for (const std::string& trigger : triggers) {
        animator->SetTrigger(trigger);
        animator->Update(0.1f);
        states += (states.empty() ? "" : " ") + animator->CurrentStateName();
      }
      platform::Destroy(copy);
      return states;
    };
    EXPECT_EQ(play({"Run", "Push", "Push"}), "Run Push Push");
    EXPECT_EQ(play({"Push"}), "Push") << "a character placed before the start may be pushed";
    for (const std::string& end : endings) {
      EXPECT_EQ(play({"Run", "Push", end, "Push", "Run"}), "Run Push " + end + " " + end + " " + end);
      EXPECT_EQ(play({"Run", end, "Push"}), "Run " + end + " " + end);
    }
    world.Frame(kFrame);
  }
}

// Each level holds its own battle: both spawners, the log, the flags, the
// start zones, the camera that follows the log, all wired inside the level,
// and shaped so that the pieces meet as the battle needs.
TEST_F(ContentTest, EveryLevelHoldsABattleWiredInsideItself) {
  const SceneObject& playerTemplate = Template(PLAYER);
  const SceneObject& botTemplate = Template(BOT);
  std::vector<const SceneObject*> levels = Levels();
  ASSERT_GE(levels.size(), 12u);
  std::set<std::string> names;
  for (const SceneObject* level : levels) {
    ASSERT_TRUE(level);
    SCOPED_TRACE(level->Name());
    EXPECT_TRUE(names.insert(level->Name()).second) << "two levels share a name";
    SceneObject* beginning = level->Find("Beginning");
    SceneObject* ending = level->Find("Ending");
    ASSERT_TRUE(beginning && ending);
    EXPECT_GT(ending->GetTransform().Position().z, beginning->GetTransform().Position().z);

    auto spawners = All<LevelBehaviour>(*level);
    auto botSpawners = All<BotBehaviour>(*level);
    auto logs = All<LogBehaviour>(*level);
    ASSERT_EQ(spawners.size(), 1u);
    ASSERT_EQ(botSpawners.size(), 1u);
    ASSERT_EQ(logs.size(), 1u);
    LevelBehaviour& players = *spawners[0];
    BotBehaviour& bots = *botSpawners[0];
    LogBehaviour& log = *logs[0];
    ASSERT_TRUE(players.spawnPointPlayer && players.playerFlag && players.botsFlag && players.playerStartZone &&
                players.botsStartZone && players.log && bots.spawnPointBot);
    for (const SceneObject* part :
         {players.spawnPointPlayer.Get(), &players.playerFlag->Owner(), &players.botsFlag->Owner(),
          &players.playerStartZone->Owner(), &players.botsStartZone->Owner(), bots.spawnPointBot.Get()}) {
      EXPECT_TRUE(Inside(*part, *level)) << part->Path();
    }
    EXPECT_EQ(players.log.Get(), &log);
    EXPECT_EQ(players.characterTemplate.Get(), &playerTemplate);
    EXPECT_EQ(bots.botTemplate.Get(), &botTemplate);

    // The log: tagged, a body that keeps upright, a solid box and a trigger zone.
    SceneObject& logObject = log.Owner();
    EXPECT_TRUE(logObject.CompareTag("Log"));
    auto* body = logObject.GetComponent<platform::Rigidbody>();
    ASSERT_TRUE(body);
    EXPECT_FALSE(body->IsKinematic());
    EXPECT_TRUE(platform::HasConstraint(body->Constraints(), platform::RigidbodyConstraints::FreezeRotation));
    ASSERT_EQ(Boxes(logObject, false).size(), 1u);
    ASSERT_EQ(Boxes(logObject, true).size(), 1u);
    Box solid = WorldBox(*Boxes(logObject, false)[0]);
    Box zone = WorldBox(*Boxes(logObject, true)[0]);
    EXPECT_NEAR(solid.min.y, kFloorTop, 1e-4f) << "the log lies on the floor";
    EXPECT_LT(zone.min.z, solid.min.z - 2 * kCharacterRadius) << "the zone takes in the pushers behind the log";
    EXPECT_GT(zone.max.z, solid.max.z + 2 * kCharacterRadius) << "and in front of it";
    EXPECT_GT(zone.min.y, kFloorTop) << "and stays off the floor";

    // Along the track: player's spawn, player's flag, log, bots' flag, bots' spawn.
    auto z = [](const SceneObject& o) { return o.GetTransform().Position().z; };
    float playerFlagZ = z(players.playerFlag->Owner());
    float botsFlagZ = z(players.botsFlag->Owner());
    EXPECT_LT(z(*players.spawnPointPlayer), playerFlagZ);
    EXPECT_LT(playerFlagZ, solid.min.z);
    EXPECT_GT(botsFlagZ, solid.max.z);
    EXPECT_GT(z(*bots.spawnPointBot), botsFlagZ);

    // A wave waiting at the start: bots between the log and their flag,
    // turned toward the player, inside the spawn width and far enough apart
    // that they do not merge before they charge.
    std::vector<glm::vec3> waiting;
    for (CharacterBehaviour* c : All<CharacterBehaviour>(*level)) {
      glm::vec3 p = c->GetTransform().Position();
      SCOPED_TRACE(c->Owner().Path());
      EXPECT_TRUE(c->isBot) << "no player character waits in a level";
      EXPECT_GT(p.z, solid.max.z + 2 * kCharacterRadius);
      EXPECT_LT(p.z, botsFlagZ);
      EXPECT_LE(std::abs(p.x), kSpawnHalfWidth);
      EXPECT_LT(c->GetTransform().Forward().z, -0.99f);
      for (const glm::vec3& other : waiting) EXPECT_GT(glm::distance(p, other), 2.2f * kCharacterRadius);
      waiting.push_back(p);
    }

    // The flags: tagged solids the log's ends strike, with room between them for the crowds.
    std::map<std::string, int> flagsFound;
    for (const char* tag : {"FinishFlagPlayer", "FinishFlagBot"}) {
      const SceneObject& painted = tag[10] == 'P' ? players.playerFlag->Owner() : players.botsFlag->Owner();
      const SceneObject* flag = &painted;
      while (flag && !flag->CompareTag(tag)) flag = flag->Parent();
      ASSERT_TRUE(flag) << tag << " is not above the painted flag " << painted.Path();
      auto posts = Boxes(*flag, false);
      ASSERT_FALSE(posts.empty());
      for (platform::BoxCollider* post : posts) {
        Box b = WorldBox(*post);
        bool struck = b.max.x > solid.min.x && b.min.x < solid.max.x && b.min.y < solid.max.y;
        EXPECT_TRUE(struck) << tag << ": a post the log passes by";
        EXPECT_TRUE(b.min.x > kSpawnHalfWidth + kCharacterRadius || b.max.x < -kSpawnHalfWidth - kCharacterRadius)
            << tag << ": a post in the crowds' way";
      }
    }

    // The walls hold the log and every spawn position between them.
    SceneObject* left = level->Find("WallLeft");
    SceneObject* right = level->Find("WallRight");
    ASSERT_TRUE(left && right);
    Box wallLeft = WorldBox(*left->GetComponent<platform::BoxCollider>());
    Box wallRight = WorldBox(*right->GetComponent<platform::BoxCollider>());
    EXPECT_LT(wallLeft.max.x, solid.min.x);
    EXPECT_GT(wallRight.min.x, solid.max.x);
    EXPECT_LT(wallLeft.max.x, -kSpawnHalfWidth - kCharacterRadius);
    EXPECT_GT(wallRight.min.x, kSpawnHalfWidth + kCharacterRadius);
    EXPECT_LE(wallLeft.min.z, z(*players.spawnPointPlayer));
    EXPECT_GE(wallLeft.max.z, z(*bots.spawnPointBot));

    // A floor under the whole way, top at 0.5, for the characters and the spawn ray.
    bool floored = false;
    for (platform::BoxCollider* box : All<platform::BoxCollider>(*level)) {
      if (box->IsTrigger()) continue;
      Box b = WorldBox(*box);
      floored = floored ||
                (std::abs(b.max.y - kFloorTop) < 1e-4f && b.min.x <= wallLeft.max.x && b.max.x >= wallRight.min.x &&
                 b.min.z <= z(*players.spawnPointPlayer) - 1 && b.max.z >= z(*bots.spawnPointBot) + 1);
    }
    EXPECT_TRUE(floored);

    // Holes and spikes reach the characters' feet but not the log's zone;
    // the obstacles' own zones reach the log's body but not its zone, so
    // each sees the log once, by its body.
    for (platform::BoxCollider* box : All<platform::BoxCollider>(*level)) {
      const SceneObject& owner = box->Owner();
      if (!box->IsTrigger() || &owner == &logObject) continue;
      Box b = WorldBox(*box);
      bool hazard = owner.CompareTag("Hole") || owner.CompareTag("Spike");
      bool watcher = owner.GetComponent<MoveLogBehaviour>() || owner.GetComponent<RotationLogBehaviour>() ||
                     owner.GetComponent<SpikeBehaviour>();
      if (hazard) {
        EXPECT_GT(b.max.y, kFloorTop) << owner.Path();
        EXPECT_LT(b.max.y, zone.min.y) << owner.Path();
      }
      if (watcher) {
        EXPECT_GT(b.max.y, solid.min.y) << owner.Path();
        EXPECT_LT(b.max.y, zone.min.y) << owner.Path();
        // A spike zone is tagged on the moving spikes, never on the watcher.
        EXPECT_FALSE(owner.CompareTag("Spike")) << owner.Path();
      }
    }
    for (SpikeBehaviour* spikes : All<SpikeBehaviour>(*level)) {
      ASSERT_TRUE(spikes->spike);
      EXPECT_TRUE(spikes->spike->CompareTag("Spike"));
      EXPECT_TRUE(spikes->spike->IsChildOf(spikes->Owner()));
    }

    // The camera follows this level's log.
    int cameras = 0;
    for (platform::Camera* camera : All<platform::Camera>(*level)) {
      if (!camera->Owner().CompareTag(platform::Camera::MAIN_CAMERA_TAG)) continue;
      ++cameras;
      auto* follow = camera->GetComponentInParent<Hypercasual::Core::CameraTarget>(true);
      ASSERT_TRUE(follow);
      EXPECT_FALSE(follow->UseTargetManager);
      EXPECT_EQ(follow->Target.Get(), &logObject);
      EXPECT_TRUE(follow->LockX && follow->LockY && !follow->LockZ);
    }
    EXPECT_EQ(cameras, 1);
  }
}

TEST_F(ContentTest, TheCatalogueOpensGentlyAndUsesEveryObstacleKind) {
  std::vector<const SceneObject*> levels = Levels();
  ASSERT_GE(levels.size(), 12u);
  levels.pop_back();  // the test track is not in the catalogue
  auto kinds = [](const SceneObject& level) {
    std::set<std::string> found;
    for (platform::Collider* c : All<platform::Collider>(level)) {
      if (c->IsTrigger() && c->Owner().CompareTag("Hole")) found.insert("hole");
    }
    if (!All<SpikeBehaviour>(level).empty()) found.insert("spikes");
    if (!All<MoveLogBehaviour>(level).empty()) found.insert("sliding bar");
    if (!All<RotationLogBehaviour>(level).empty()) found.insert("spinning bar");
    if (!All<MoveOrchBehaviour>(level).empty()) found.insert("moving body");
    return found;
  };
  std::set<std::string> used;
  auto logMass = [](const SceneObject& level) {
    return All<LogBehaviour>(level)[0]->GetComponent<platform::Rigidbody>()->Mass();
  };
  float lightestLog = logMass(*levels.front());
  for (const SceneObject* level : levels) {
    for (const std::string& kind : kinds(*level)) used.insert(kind);
    lightestLog = std::min(lightestLog, logMass(*level));
  }
  EXPECT_EQ(used, (std::set<std::string>{"hole", "spikes", "sliding bar", "spinning bar", "moving body"}));
  const SceneObject& first = *levels.front();
  EXPECT_TRUE(kinds(first).empty()) << "level 1 has the track to itself";
  EXPECT_EQ(logMass(first), lightestLog) << "and the lightest log";
  // The special levels close the catalogue: each combines obstacles, the
  // first of them is a gauntlet of four kinds or more.
  std::size_t specials = 0;
  {
    std::string error;
    auto* catalogue = assets.LoadData<Hypercasual::Core::LevelCatalogue>("levels/level_catalogue.data.json", &error);
    ASSERT_TRUE(catalogue) << error;
    specials = catalogue->specialLevels.size();
  }
  ASSERT_GE(specials, 1u);
  ASSERT_LT(specials, levels.size());
  const std::size_t firstSpecial = levels.size() - specials;
  EXPECT_GE(kinds(*levels[firstSpecial]).size(), 4u) << "the first special level is a gauntlet";
  for (std::size_t i = firstSpecial; i < levels.size(); ++i) {
    EXPECT_GE(kinds(*levels[i]).size(), 3u) << levels[i]->Name() << " combines obstacles";
  }
}

// A hole between the player's spawn point and flag takes the runners of its
// lanes before the screen shows them (the camera keeps to the log), so the
// lanes are painted from the hole to the bots' flag.
TEST_F(ContentTest, EveryHoleAtTheMouthHasItsLanesPainted) {
  int mouths = 0;
  for (const SceneObject* level : Levels()) {
    SCOPED_TRACE(level->Name());
    auto spawners = All<LevelBehaviour>(*level);
    ASSERT_EQ(spawners.size(), 1u);
    const float playerFlagZ = spawners[0]->playerFlag->GetTransform().Position().z;
    const float botsFlagZ = spawners[0]->botsFlag->GetTransform().Position().z;
    std::vector<Box> marks;
    for (platform::MeshRenderer* paint : All<platform::MeshRenderer>(*level)) {
      if (paint->Owner().Name() != "Paint") continue;
      const SceneObject* mark = paint->Owner().Parent();
      if (!mark || mark->Name().size() < 4 || mark->Name().substr(mark->Name().size() - 4) != "Lane") continue;
      glm::vec3 centre = mark->GetTransform().Position();
      glm::vec3 half = glm::abs(mark->GetTransform().LossyScale()) * 0.5f;
      marks.push_back({centre - half, centre + half});
    }
    for (platform::BoxCollider* box : All<platform::BoxCollider>(*level)) {
      if (!box->IsTrigger() || !box->Owner().CompareTag("Hole")) continue;
      Box hole = WorldBox(*box);
      if (hole.min.z >= playerFlagZ) continue;
      ++mouths;
      bool painted = false;
      for (const Box& mark : marks) {
        painted = painted || (mark.min.x <= hole.min.x + 0.01f && mark.max.x >= hole.max.x - 0.01f &&
                              mark.min.z <= hole.max.z + 0.01f && mark.max.z >= botsFlagZ - 0.01f);
      }
      EXPECT_TRUE(painted) << box->Owner().Path() << " x " << hole.min.x << " to " << hole.max.x;
    }
  }
  EXPECT_GT(mouths, 0) << "the catalogue has holes at the mouth";
}

// The main scene from its file, with the first level built by its level controller.
struct MainScene {
  MainScene() : assets(ASSETS) {
    RegisterTypes();
    platform::Screen::SetSize(540, 960);
    std::string error;
    loaded = assets.LoadScene(world, MAIN_SCENE, &error) != nullptr;
    EXPECT_TRUE(loaded) << error;
    if (loaded) world.Frame(kFrame);  // level init: level 1 is built, the start screen opens
  }
  ~MainScene() { world.Quit(); }

  platform::AssetDatabase assets;
  platform::World world;
  bool loaded = false;
  platform::ScriptedFinger finger;
};

TEST(ContentMainSceneTest, HoldsEveryServiceAndItsWiring) {
  MainScene main;
  ASSERT_TRUE(main.loaded);
  std::string error;
  const SceneObject* file = main.assets.LoadSceneObjects(MAIN_SCENE, &error);
  ASSERT_TRUE(file && file->ChildCount() > 0) << error;
  // Creating the score manager clears the score's subscribers: it comes
  // before everything that may subscribe (the level flow and the screens).
  auto indexOf = [&](const std::string& name) {
    for (std::size_t i = 0; i < file->ChildCount(); ++i) {
      if (file->Child(i).Name() == name) return static_cast<int>(i);
    }
    return -1;
  };
  int scores = -1;
  for (std::size_t i = 0; i < file->ChildCount() && scores < 0; ++i) {
    if (file->Child(i).GetComponent<ScoreManager>()) scores = static_cast<int>(i);
  }
  ASSERT_GE(scores, 0);
  for (const char* later : {"LevelManager", "GameController", "LevelGeneration", "LevelController", "Canvas"}) {
    EXPECT_GT(indexOf(later), scores) << later;
  }

  EXPECT_TRUE(ScoreManager::Instance());
  EXPECT_TRUE(LevelManager::Instance());
  EXPECT_TRUE(AdManager::Instance());
  EXPECT_TRUE(HapticManager::Instance());
  EXPECT_TRUE(main.world.FindFirstActive<AnalyticsManager>());
  EXPECT_TRUE(InputManager::Instance());
  EXPECT_TRUE(Hypercasual::Core::CameraManager::Instance());
  EXPECT_TRUE(Hypercasual::Core::TargetManager::Instance());
  EXPECT_TRUE(LevelGenerationManager::Instance());
  EXPECT_TRUE(main.world.FindFirstActive<LevelController>());
  EXPECT_TRUE(InputManager::Instance() && InputManager::Instance()->InputPanel());

  GameController* controller = GameController::Instance();
  ASSERT_TRUE(controller);
  ASSERT_TRUE(controller->playersCount && controller->botsCount);
  EXPECT_NE(controller->playersCount.Get(), controller->botsCount.Get());
  EXPECT_FALSE(controller->playersCount->raycastTarget || controller->botsCount->raycastTarget);
  std::set<platform::Material*> materials{
      controller->orangeMaterial.Get(),          controller->blueMaterial.Get(),
      controller->orangeStartZoneMaterial.Get(), controller->blueStartZoneMaterial.Get(),
      controller->bigScale1Material.Get(),       controller->bigScale2Material.Get()};
  EXPECT_EQ(materials.size(), 6u);
  EXPECT_FALSE(materials.count(nullptr));
  for (platform::Material* m : materials) {
    if (m) {
      EXPECT_TRUE(m->HasProperty(platform::Material::BASE_COLOR));
    }
  }

  // The first level is there, with the camera that the finger's rays start from.
  SceneObject* level = LevelGenerationManager::Instance()->GetLevel().Get();
  ASSERT_TRUE(level);
  EXPECT_EQ(level->Name(), "Level 01");
  ASSERT_TRUE(platform::Camera::Main());
  EXPECT_TRUE(platform::Camera::Main()->Owner().IsChildOf(*level));
  auto* start = platform::ui::Panels::Get<StartPanel>();
  ASSERT_TRUE(start);
  EXPECT_TRUE(start->IsOpen());
}

// Nothing drawn over the input panel may take the press that starts the
// level: a touch anywhere on the start screen starts it, but for the two
// top corners, which hold the hidden developer toggles.
TEST(ContentMainSceneTest, ATouchAnywhereOnTheStartScreenStartsTheLevel) {
  const std::vector<glm::vec2> points = {{270, 480}, {270, 300}, {270, 230}, {270, 640}, {120, 830}, {420, 830},
                                         {270, 900}, {20, 20},   {520, 20},  {520, 860}, {440, 940}};
  for (glm::vec2 point : points) {
    SCOPED_TRACE(::testing::PrintToString(std::vector<float>{point.x, point.y}));
    MainScene main;
    ASSERT_TRUE(main.loaded);
    main.finger.Press(point);
    main.world.Frame(kFrame);
    EXPECT_EQ(LevelManager::Instance()->LevelState(), State::Playing);
    EXPECT_FALSE(platform::ui::Panels::Get<StartPanel>()->IsOpen());
  }
}

// The top corners hide the developer toggles (80 x 80 pixels here): a 4 s
// hold shows the log console (top left) or the performance overlay (top
// right), both hidden at start; a tap there neither starts the level nor
// flips anything.
TEST(ContentMainSceneTest, TheTopCornersHoldTheHiddenDeveloperToggles) {
  MainScene main;
  ASSERT_TRUE(main.loaded);
  SceneObject* console = main.world.ActiveScene().Find("DevTools/LogConsole");
  SceneObject* stats = main.world.ActiveScene().Find("DevTools/StatsOverlay");
  ASSERT_TRUE(console && console->GetComponent<platform::overlay::LogConsoleManager>());
  ASSERT_TRUE(stats && stats->GetComponent<platform::overlay::StatsOverlayManager>());
  EXPECT_FALSE(console->ActiveSelf());
  EXPECT_FALSE(stats->ActiveSelf());

  auto hold = [&](glm::vec2 point, float seconds) {
    main.finger.Press(point);
    main.world.RunFor(seconds, kFrame);
    main.finger.Release();
    main.world.Frame(kFrame);
  };
  hold({20, 940}, 0.1f);
  hold({520, 940}, 0.1f);
  EXPECT_EQ(LevelManager::Instance()->LevelState(), State::NotPlaying);
  EXPECT_FALSE(console->ActiveSelf() || stats->ActiveSelf());

  hold({20, 940}, 4.1f);
  EXPECT_TRUE(console->ActiveInHierarchy());
  EXPECT_FALSE(stats->ActiveSelf());
  hold({520, 940}, 4.1f);
  EXPECT_TRUE(stats->ActiveInHierarchy());
  hold({20, 940}, 4.1f);
  EXPECT_FALSE(console->ActiveSelf());
  EXPECT_TRUE(stats->ActiveSelf());
}

// Level 1 teaches by itself: holding the finger down and sliding it wins,
// and the win screen's button brings level 2, built after level 1, with the
// start screen and the progress panel's numbers moved on.
TEST(ContentMainSceneTest, LevelOneIsWonByAHeldFingerAndTheWinButtonBringsLevelTwo) {
  MainScene main;
  ASSERT_TRUE(main.loaded);
  LevelManager& levels = *LevelManager::Instance();
  LevelGenerationManager& generation = *LevelGenerationManager::Instance();
  SceneObject* first = generation.GetLevel().Get();
  ASSERT_TRUE(first);
  glm::vec3 ending = first->Find("Ending")->GetTransform().Position();

  main.finger.Press({270, 220});
  double started = main.world.GameTime();
  while (levels.LevelState() != State::Won && levels.LevelState() != State::Lost &&
         main.world.GameTime() - started < 40) {
    float phase = static_cast<float>(main.world.GameTime() - started) * 2 * 3.14159265f / 3;
    main.finger.MoveTo({270 + 200 * std::sin(phase), 220});
    main.world.Frame(kFrame);
  }
  ASSERT_EQ(levels.LevelState(), State::Won) << "after " << main.world.GameTime() - started << " s";
  main.finger.Release();
  main.world.RunFor(1.0f, kFrame);

  auto* win = platform::ui::Panels::Get<WinPanel>();
  ASSERT_TRUE(win && win->IsOpen() && win->CloseButton);
  platform::ui::Rect button = win->CloseButton->GetComponent<platform::ui::LayoutRect>()->ScreenRect();
  glm::vec2 centre = button.min + button.size * 0.5f;
  main.finger.Press(centre);
  main.world.Frame(kFrame);
  main.finger.Release(centre);
  main.world.Frame(kFrame);
  main.world.RunFor(0.5f, kFrame);

  EXPECT_EQ(levels.LevelState(), State::NotPlaying);
  EXPECT_EQ(levels.Level(), 2);
  SceneObject* second = generation.GetLevel().Get();
  ASSERT_TRUE(second);
  EXPECT_EQ(second->Name(), "Level 02");  // the catalogue's second entry
  glm::vec3 beginning = second->Find("Beginning")->GetTransform().Position();
  EXPECT_LT(glm::distance(beginning, ending), 1e-3f);
  EXPECT_TRUE(platform::ui::Panels::Get<StartPanel>()->IsOpen());
  auto* progress = Hypercasual::Core::LevelProgressPanel::Instance();
  ASSERT_TRUE(progress && progress->currentLevelIndicator && progress->nextLevelIndicator);
  EXPECT_EQ(progress->currentLevelIndicator->text, "2");
  EXPECT_EQ(progress->nextLevelIndicator->text, "3");

  // Once level 2 starts the crowds shown are its own: its waiting wave, not
  // the count of level 1's crowd as it was cleared away.
  main.finger.Press({270, 220});
  main.world.RunFor(0.5f, kFrame);
  ASSERT_EQ(levels.LevelState(), State::Playing);
  GameController* controller = GameController::Instance();
  BotBehaviour& bots = *All<BotBehaviour>(*second)[0];
  LevelBehaviour& players = *All<LevelBehaviour>(*second)[0];
  EXPECT_GT(bots.Bots(), 0);
  EXPECT_EQ(controller->botsCount->text, std::to_string(bots.Bots()));
  EXPECT_EQ(controller->playersCount->text, std::to_string(players.Players()));
}

}  // namespace
}  // namespace app
