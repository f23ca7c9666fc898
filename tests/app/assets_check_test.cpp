/*
 * Holds the shipped assets folder, and copies of it with one thing broken, against the asset
 * check, the asset database and the start of the game. Tests of good assets read the shipped
 * folder in place, while the breaking ones edit JSON in a temporary copy and only then run the
 * check. The rows of CONTRACT_CASES feed two parameterised tests: one wants the row's message from
 * both CheckAssets and a headless run, the other wants a session to refuse alike with and without
 * a preload. The last tests cover nesting depth and links that lead out of the folder.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/asset_check.h"
#include "app/game_runs.h"
#include "app/game_session.h"
#include "app/register_types.h"
#include "core/level_manager.h"
#include "platform/assets/asset_database.h"
#include "platform/formats/json_text.h"
#include "platform/log.h"
#include "platform/scene/world.h"
#include "support/asset_folder.h"

namespace app {
namespace {

// Read in place, so no test may write below this path; whatever needs altered files works on a
// copy.
const std::string ASSETS = std::string(LOGJAM_SOURCE_DIR) + "/assets";

TEST(AssetsCheckTest, EveryFileOfTheGamesAssetsFolderIsGood) {
  std::vector<std::string> reported;
  // Both the returned code and the collected lines are checked, so a check that reports something
  // yet returns 0 still fails here.
  EXPECT_EQ(CheckAssets(ASSETS, [&](const std::string& line) { reported.push_back(line); }), 0);
  EXPECT_TRUE(reported.empty()) << ::testing::PrintToString(reported);
}

// The scene also lacks a LevelController, yet one line is expected: a scene that fails to load is
// reported for that alone, not for what it lacks as well.
TEST(AssetsCheckTest, ABadFileFailsTheCheckWithItsMessage) {
  test_support::AssetFolder folder;
  folder.Write("scenes/main.scene.json", R"({"objects": [{"name": "M", "components": [{"type": "LevelManager",
    "GoToNextLevelOnLevelWin": "yes"}]}]})");
  // A good file beside the bad one; any complaint about it would make the count below 2.
  folder.Write("ok.template.json", R"({"name": "Decoration", "components": [{"type": "TransformPRSShifter",
    "rotationRange": {"Min": [0, -10, 0], "Max": [0, 10, 0]}, "space": "World"}]})");
  std::vector<std::string> reported;
  EXPECT_EQ(CheckAssets(folder.Root(), [&](const std::string& line) { reported.push_back(line); }), 1);
  // Has to be an ASSERT, because reported[0] on an empty vector would be undefined behaviour.
  ASSERT_EQ(reported.size(), 1u) << ::testing::PrintToString(reported);
  EXPECT_EQ(reported[0],
            folder.Root() +
                "/scenes/main.scene.json: M: LevelManager.GoToNextLevelOnLevelWin: expected true or false, "
                "got \"yes\"");
}

TEST(AssetsCheckTest, TheMainSceneStartsTheLevelManager) {
  // The database is used directly here, with neither CheckAssets nor a session in between, so the
  // test registers the component types itself before loading a scene that names them.
  RegisterTypes();
  platform::AssetDatabase assets(ASSETS);
  platform::World world;
  std::string error;
  ASSERT_TRUE(assets.LoadScene(world, "scenes/main.scene.json", &error)) << error;
  LevelManager* manager = LevelManager::Instance();
  ASSERT_TRUE(manager);
  EXPECT_TRUE(manager->GoToNextLevelOnLevelWin);
  // One frame lets the loaded components run; the manager must then still be waiting, since
  // nothing has started a level.
  world.Frame(1.0f / 60);
  EXPECT_EQ(manager->LevelState(), LevelManager::LevelStateType::NotPlaying);
}

// What a window reads while it opens is what the session plays.
TEST(AssetsCheckTest, ASessionStartsFromAssetsReadBeforeIt) {
  Options options;
  options.assetsPath = ASSETS;
  AssetPreload preload(options);
  // The session receives a pointer to the preload, which is declared first and therefore destroyed
  // after the session.
  GameSession session(options, false, &preload);
  // Checked already, in the database the session took over.
  EXPECT_TRUE(session.Assets().IsLoaded(GameSession::MAIN_SCENE));
  // Asked before Start(), which could load the files itself and so hide a preload that read too
  // little. A level template is tested as well as the main scene, to show the reading went on to
  // the levels.
  EXPECT_TRUE(session.Assets().IsLoaded("levels/level_40.template.json"));
  std::string error;
  ASSERT_TRUE(session.Start(error)) << error;
  ASSERT_TRUE(LevelManager::Instance());
  session.World().Frame(1.0f / 60);
  EXPECT_EQ(LevelManager::Instance()->LevelState(), LevelManager::LevelStateType::NotPlaying);
}

}  // namespace
}  // namespace app

namespace app {
namespace {

namespace fs = std::filesystem;
using platform::Json;

// The shipped assets, copied so that one thing can be broken.
class BrokenAssetsTest : public ::testing::Test {
 protected:
  // Runs before each test on a fresh folder_, so a break made by one test can't reach the next.
  // Copying a directory onto an existing one copies its contents, which puts the scenes and levels
  // directly under Root().
  void SetUp() override { fs::copy(ASSETS, folder_.Root(), fs::copy_options::recursive); }

  // Uses the game's own parser, so it accepts the same text as the game. A parse failure is
  // recorded with EXPECT and the Json is returned regardless, so the test carries on to its later
  // checks.
  Json Read(const std::string& path) {
    Json json;
    std::string error;
    EXPECT_TRUE(platform::ParseJsonText(folder_.Read(path), path, json, error)) << error;
    return json;
  }
  void Write(const std::string& path, const Json& json) { folder_.Write(path, json.dump(2)); }

  // Every line the check reports.
  std::vector<std::string> Check(int expectedCode = 1) {
    std::vector<std::string> reported;
    // An EXPECT rather than an ASSERT, so that the lines are still returned and can be printed
    // when the code is wrong.
    EXPECT_EQ(CheckAssets(folder_.Root(), [&](const std::string& line) { reported.push_back(line); }), expectedCode);
    return reported;
  }

  // Searches direct children only and returns a pointer into the caller's Json, valid until that
  // children array changes. The callers dereference it unchecked, so the names they pass must
  // exist in the level. It is static so that edit lambdas holding nothing but a Json& can call it.
  static Json* Child(Json& object, const std::string& name) {
    for (Json& child : object["children"]) {
      if (child.value("name", "") == name) return &child;
    }
    return nullptr;
  }

  test_support::AssetFolder folder_;
};

// One way to break the assets and the message it must produce. The type comes before the fixture
// it refers to, hence the class declared inside the std::function signature.
struct ContractCase {
  // Becomes the last part of the test's name, so it must be unique in the table and made of
  // letters, digits and underscores.
  const char* name;
  std::function<void(class GameContractTest&)> breakIt;
  // Looked up as a substring, so it may leave out the temporary folder's path and any detail that
  // follows.
  const char* message;
};

// The using declarations make the protected helpers public, because the breakIt lambdas and the
// free functions below are not members of the fixture.
class GameContractTest : public BrokenAssetsTest, public ::testing::WithParamInterface<ContractCase> {
 public:
  using BrokenAssetsTest::Child;
  using BrokenAssetsTest::Read;
  using BrokenAssetsTest::Write;
  test_support::AssetFolder& Folder() { return folder_; }
};

const char* const CATALOGUE = "levels/level_catalogue.data.json";
const char* const MAIN = "scenes/main.scene.json";
const char* const LEVEL = "levels/level_01.template.json";

// Looks at top-level scene objects only and removes the first match. If no object has the name,
// the scene is written back unbroken and the test fails on the check's exit code.
void RemoveSceneObject(GameContractTest& t, const std::string& name) {
  Json scene = t.Read(MAIN);
  Json& objects = scene["objects"];
  for (auto it = objects.begin(); it != objects.end(); ++it) {
    if (it->value("name", "") == name) {
      objects.erase(it);
      // Erasing invalidates the iterator, so the loop has to end here.
      break;
    }
  }
  t.Write(MAIN, scene);
}

// Takes a component out wherever it stands, leaving its object (which other
// objects may name) in place.
void RemoveComponentType(GameContractTest& t, const std::string& type) {
  // A std::function captured by reference, so that the lambda can call itself for children at any
  // depth.
  std::function<void(Json&)> strip = [&](Json& object) {
    if (object.contains("components")) {
      Json& components = object["components"];
      for (auto it = components.begin(); it != components.end();) {
        // erase() returns the element after the removed one, which is why the loop header has no
        // increment. With [A, X, B] and X removed, the iterator stands on B next and skips
        // nothing.
        it = it->value("type", "") == type ? components.erase(it) : it + 1;
      }
    }
    if (object.contains("children")) {
      for (Json& child : object["children"]) strip(child);
    }
  };
  Json scene = t.Read(MAIN);
  for (Json& object : scene["objects"]) strip(object);
  t.Write(MAIN, scene);
}

// The edit works on the parsed level in memory; the file changes only when the edit has returned.
void EditLevelOne(GameContractTest& t, const std::function<void(Json&)>& edit) {
  Json level = t.Read(LEVEL);
  edit(level);
  t.Write(LEVEL, level);
}

TEST_P(GameContractTest, IsReportedByTheCheckAndRefusedAtStart) {
  GetParam().breakIt(*this);
  std::vector<std::string> reported = Check();
  bool found = false;
  // One break may bring several lines, so it is enough that one of them holds the message.
  for (const std::string& line : reported) found = found || line.find(GetParam().message) != std::string::npos;
  EXPECT_TRUE(found) << ::testing::PrintToString(reported);

  // The game refuses to start with the same message rather than failing in play.
  Options options;
  options.headless = true;
  options.assetsPath = Folder().Root();
  options.levels = 1;
  // Created before the run, so that it is in place when the refusal is logged.
  platform::LogCapture log;
  EXPECT_EQ(RunHeadless(options, [](const std::string&) {}), 1);
  EXPECT_TRUE(log.Contains(platform::LogLevel::Error, GetParam().message));
}

// Read while the window opens, the assets are refused as they are by a
// session that reads them itself.
TEST_P(GameContractTest, IsRefusedTheSameWhenReadAheadOfTheSession) {
  GetParam().breakIt(*this);
  Options options;
  options.assetsPath = Folder().Root();
  std::string alone;
  {
    // The block ends this session before the preload and the second session are made, so the two
    // attempts never overlap; only the message outlives it.
    GameSession session(options, false);
    EXPECT_FALSE(session.Start(alone));
  }
  // Without this, two sessions failing alike for some unrelated reason would pass the comparison
  // below.
  EXPECT_NE(alone.find(GetParam().message), std::string::npos) << alone;
  AssetPreload preload(options);
  GameSession session(options, false, &preload);
  std::string ahead;
  EXPECT_FALSE(session.Start(ahead));
  EXPECT_EQ(ahead, alone);
}

const ContractCase CONTRACT_CASES[] = {
    {"MainSceneMissing", [](GameContractTest& t) { fs::remove(t.Folder().PathOf(MAIN)); },
     "scenes/main.scene.json: the game's main scene is missing"},
    {"NoLevelManager", [](GameContractTest& t) { RemoveSceneObject(t, "LevelManager"); },
     "main.scene.json: the main scene has no LevelManager; the game needs one"},
    {"NoLevelController", [](GameContractTest& t) { RemoveSceneObject(t, "LevelController"); },
     "the main scene has no LevelController"},
    {"NoLevelGeneration", [](GameContractTest& t) { RemoveSceneObject(t, "LevelGeneration"); },
     "the main scene has no LevelGenerationManager"},
    {"NoWinScreen", [](GameContractTest& t) { RemoveComponentType(t, "WinPanel"); }, "the main scene has no WinPanel"},
    {"EmptyLevelList",
     [](GameContractTest& t) {
       Json c = t.Read(CATALOGUE);
       // The special levels stay in place here and the next row empties them too: both must be
       // refused, so specials don't make up for an empty main list.
       c["levels"] = Json::array();
       t.Write(CATALOGUE, c);
     },
     "level_catalogue.data.json: the catalogue lists no levels"},
    {"NoLevelsAndNoSpecials",
     [](GameContractTest& t) {
       Json c = t.Read(CATALOGUE);
       c["levels"] = Json::array();
       c["specialLevels"] = Json::array();
       t.Write(CATALOGUE, c);
     },
     "the catalogue lists no levels"},
    {"EntryIsNotALevel",
     [](GameContractTest& t) {
       Json c = t.Read(CATALOGUE);
       // Replaces the third entry, as indices count from 0, with a template that exists but isn't
       // a level.
       c["levels"][2] = {{"asset", "parts/wall.template.json"}};
       t.Write(CATALOGUE, c);
     },
     "levels[2] is "},
    {"LevelWithoutItsPlayerSpawner",
     [](GameContractTest& t) {
       // The object stays and only its components go, so the complaint is about the missing
       // behaviour and not about a missing object.
       EditLevelOne(t, [](Json& l) { GameContractTest::Child(l, "PlayerSpawner")->erase("components"); });
     },
     "level_01.template.json: the level has no LevelBehaviour (the player's spawner)"},
    {"LevelWithoutItsBotSpawner",
     [](GameContractTest& t) {
       EditLevelOne(t, [](Json& l) { GameContractTest::Child(l, "BotSpawner")->erase("components"); });
     },
     "level_01.template.json: the level has no BotBehaviour (the bots' spawner)"},
    {"SpawnerWithoutItsLog",
     [](GameContractTest& t) {
       // Relies on the spawner's LevelBehaviour being its first component.
       EditLevelOne(t, [](Json& l) { (*GameContractTest::Child(l, "PlayerSpawner"))["components"][0].erase("log"); });
     },
     "LevelBehaviour.log is not set"},
    {"LevelWithoutItsCamera",
     [](GameContractTest& t) {
       EditLevelOne(t, [](Json& l) {
         Json& children = l["children"];
         for (auto it = children.begin(); it != children.end(); ++it) {
           if (it->value("name", "") == "CameraRig") {
             children.erase(it);
             break;
           }
         }
       });
     },
     "level_01.template.json: neither the level nor the main scene has a Camera"},
    {"LevelWithoutTheBotsFlag",
     [](GameContractTest& t) {
       // Retagged rather than removed, so the flag is still in the level and only the search by
       // tag finds nothing.
       EditLevelOne(t, [](Json& l) { (*GameContractTest::Child(l, "BotsFlag"))["tag"] = "Untagged"; });
     },
     "level_01.template.json: the level has no object tagged \"FinishFlagBot\""},
    {"SecondLevelManager",
     [](GameContractTest& t) {
       Json scene = t.Read(MAIN);
       // The nested braces after "components" build an array holding one object. The original
       // manager is untouched, which makes the count 2.
       scene["objects"].push_back({{"name", "Extra"}, {"components", {{{"type", "LevelManager"}}}}});
       t.Write(MAIN, scene);
     },
     "the main scene has 2 LevelManager components; the game needs exactly one"},
    // Each bot spawned would be a whole level, spawning levels in turn.
    {"LevelCopiedIntoItselfForItsBots",
     [](GameContractTest& t) {
       EditLevelOne(t, [](Json& l) {
         (*GameContractTest::Child(l, "BotSpawner"))["components"][0]["botTemplate"] = {{"asset", LEVEL}};
       });
     },
     "level_01.template.json: Level 01/BotSpawner: BotBehaviour.botTemplate copies levels/level_01.template.json, "
     "which holds the field, into itself; the copies would never end"},
    {"SpawnerCopiedIntoItself",
     [](GameContractTest& t) {
       // A string names an object within the level, so this loop closes inside one file, unlike
       // the row above, which goes through an asset reference.
       EditLevelOne(t, [](Json& l) {
         (*GameContractTest::Child(l, "BotSpawner"))["components"][0]["botTemplate"] = "Level 01/BotSpawner";
       });
     },
     "BotBehaviour.botTemplate copies Level 01/BotSpawner, which holds the field, into itself"},
    {"LevelCopiedBackThroughItsBots",
     [](GameContractTest& t) {
       // A loop over two files: level 01 spawns this bot, and the bot's own BotBehaviour spawns
       // level 01.
       t.Folder().Write("characters/looping_bot.template.json", R"({"name": "LoopingBot", "components": [
         {"type": "CharacterBehaviour"}, {"type": "BotBehaviour", "botTemplate": {"asset": "levels/level_01.template.json"}}]})");
       EditLevelOne(t, [](Json& l) {
         (*GameContractTest::Child(l, "BotSpawner"))["components"][0]["botTemplate"] = {
             {"asset", "characters/looping_bot.template.json"}};
       });
     },
     "looping_bot.template.json: LoopingBot: BotBehaviour.botTemplate copies levels/level_01.template.json, in which "},
    {"SkinSetterNamingAnUnknownTag",
     [](GameContractTest& t) {
       Json log = t.Read("parts/log.template.json");
       // Searches depth first and stops at the first SkinSetter; the returned true ends the search
       // in every caller up the chain.
       std::function<bool(Json&)> retag = [&](Json& object) {
         if (object.contains("components")) {
           for (Json& c : object["components"]) {
             if (c.value("type", "") != "SkinSetter") continue;
             c["skinSetterModuleRenderer"]["baseColorType"]["name"] = "NoSuchTag";
             return true;
           }
         }
         if (!object.contains("children")) return false;
         for (Json& child : object["children"]) {
           if (retag(child)) return true;
         }
         return false;
       };
       // If the log had no SkinSetter, nothing would be broken. ASSERT leaves only this lambda, so
       // the test body still runs on and reports its own failures.
       ASSERT_TRUE(retag(log));
       t.Write("parts/log.template.json", log);
     },
     "SkinSetter.skinSetterModuleRenderer.baseColorType: \"NoSuchTag\" is not a colour tag of the catalogue"},
};

// The row's name ends the test's name, as in
// Broken/GameContractTest.IsReportedByTheCheckAndRefusedAtStart/NoWinScreen, so a single row can
// be run with a filter.
INSTANTIATE_TEST_SUITE_P(Broken, GameContractTest, ::testing::ValuesIn(CONTRACT_CASES),
                         [](const ::testing::TestParamInfo<ContractCase>& p) { return p.param.name; });

TEST_F(BrokenAssetsTest, DeepNestingAfterACarriageReturnCommentIsRefusedNotACrash) {
  // 30 000 nested children after a comment ended by a lone carriage return
  // overflowed the stack of the check and of the game.
  std::string text = "// a note\r";
  for (int i = 0; i < 30000; ++i) text += "{\"name\": \"N\", \"children\": [";
  for (int i = 0; i < 30000; ++i) text += "]}";
  folder_.Write("parts/deep.template.json", text);
  std::vector<std::string> reported = Check();
  ASSERT_EQ(reported.size(), 1u) << ::testing::PrintToString(reported);
  EXPECT_EQ(reported[0], folder_.PathOf("parts/deep.template.json") +
                             ": line 2, column 1729: invalid JSON: nested more than 128 levels deep");
}

TEST_F(BrokenAssetsTest, NoRouteLeadsOutOfTheAssetsFolder) {
  test_support::AssetFolder outside;
  // The number in the name is a marker: an error that quoted the file's contents would contain it.
  outside.Write("secret.template.json", R"({"name": "Secret value 1234"})");
  outside.Write("more/other.template.json", R"({"name": "Other"})");
  fs::create_directory_symlink(outside.PathOf("more"), folder_.PathOf("linked"));
  fs::create_symlink(outside.PathOf("secret.template.json"), folder_.PathOf("parts/secret.template.json"));
  fs::create_directory_symlink(folder_.PathOf("parts"), folder_.PathOf("inside"));  // within the folder: fine

  RegisterTypes();
  platform::AssetDatabase assets(folder_.Root());
  std::string error;
  EXPECT_FALSE(assets.LoadTemplate("linked/other.template.json", &error));
  EXPECT_EQ(error, folder_.PathOf("linked/other.template.json") +
                       ": leads outside the assets folder (through a link); every asset must lie inside it");
  EXPECT_FALSE(assets.LoadTemplate("parts/secret.template.json", &error));
  // Named by the link, and nothing of what lies outside is quoted.
  EXPECT_EQ(error.rfind(folder_.PathOf("parts/secret.template.json") + ": leads outside", 0), 0u) << error;
  EXPECT_EQ(error.find("1234"), std::string::npos) << error;
  EXPECT_TRUE(assets.LoadTemplate("inside/log.template.json", &error)) << error;

  // Saving cannot write through such a link either.
  platform::SceneObject* log = assets.LoadTemplate("parts/log.template.json", &error);
  // ASSERT, because the saves below dereference the pointer.
  ASSERT_TRUE(log) << error;
  EXPECT_FALSE(assets.SaveTemplate(*log, "linked/written.template.json", &error));
  // Looks at the disk as well as the result, since a save could return false after writing the
  // file.
  EXPECT_FALSE(fs::exists(outside.PathOf("more/written.template.json")));
  // The same escape by a relative path, with no link involved.
  EXPECT_FALSE(assets.SaveTemplate(*log, "../written.template.json", &error));
  EXPECT_TRUE(assets.SaveTemplate(*log, "written.template.json", &error)) << error;
  // Succeeds through a link that stays in the folder, so links as such are not what is refused.
  EXPECT_TRUE(assets.SaveTemplate(*log, "inside/written.template.json", &error)) << error;

  // Runs after the saves, so the newly written templates are checked too and must add no line. The
  // bad file link is listed once, under parts, and not again by way of the link named inside.
  std::vector<std::string> reported = Check();
  EXPECT_EQ(reported, (std::vector<std::string>{
                          folder_.PathOf("linked") + ": leads outside the assets folder (through a link); every "
                                                     "asset must lie inside it",
                          folder_.PathOf("parts/secret.template.json") +
                              ": leads outside the assets folder (through a link); every asset must lie inside it",
                      }));
}

}  // namespace
}  // namespace app
