#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/asset_check.h"
#include "app/register_types.h"
#include "core/level_manager.h"
#include "platform/asset_database.h"
#include "platform/world.h"
#include "support/asset_folder.h"

namespace app {
namespace {

const std::string ASSETS = std::string(LOGJAM_SOURCE_DIR) + "/assets";

TEST(AssetsCheckTest, EveryFileOfTheGamesAssetsFolderIsGood) {
  std::vector<std::string> reported;
  EXPECT_EQ(CheckAssets(ASSETS, [&](const std::string& line) { reported.push_back(line); }), 0);
  EXPECT_TRUE(reported.empty()) << ::testing::PrintToString(reported);
}

TEST(AssetsCheckTest, ABadFileFailsTheCheckWithItsMessage) {
  test_support::AssetFolder folder;
  folder.Write("scenes/main.scene.json", R"({"objects": [{"name": "M", "components": [{"type": "LevelManager",
    "GoToNextLevelOnLevelWin": "yes"}]}]})");
  folder.Write("ok.template.json", R"({"name": "Decoration", "components": [{"type": "TransformPRSShifter",
    "rotationRange": {"Min": [0, -10, 0], "Max": [0, 10, 0]}, "space": "World"}]})");
  std::vector<std::string> reported;
  EXPECT_EQ(CheckAssets(folder.Root(), [&](const std::string& line) { reported.push_back(line); }), 1);
  ASSERT_EQ(reported.size(), 1u) << ::testing::PrintToString(reported);
  EXPECT_EQ(reported[0],
            folder.Root() +
                "/scenes/main.scene.json: M: LevelManager.GoToNextLevelOnLevelWin: expected true or false, "
                "got \"yes\"");
}

TEST(AssetsCheckTest, TheMainSceneStartsTheLevelManager) {
  RegisterTypes();
  platform::AssetDatabase assets(ASSETS);
  platform::World world;
  std::string error;
  ASSERT_TRUE(assets.LoadScene(world, "scenes/main.scene.json", &error)) << error;
  LevelManager* manager = LevelManager::Instance();
  ASSERT_TRUE(manager);
  EXPECT_TRUE(manager->GoToNextLevelOnLevelWin);
  world.Frame(1.0f / 60);
  EXPECT_EQ(manager->LevelState(), LevelManager::LevelStateType::NotPlaying);
}

}  // namespace
}  // namespace app
