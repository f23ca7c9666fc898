/*
 * Loads the level catalogue and the main scene from the assets in the source tree and checks them
 * through the classes that use them. The first test looks at the catalogue's entries, the second
 * at the levels a provider picks from it, and the third at where the running scene places one
 * level after another. Each test registers the types before it opens the asset database.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/register_types.h"
#include "core/level_manager.h"
#include "generation/level_generation_manager.h"
#include "generation/level_provider.h"
#include "platform/assets/asset_database.h"
#include "platform/scene/world.h"
#include "support/math_expect.h"

namespace {

using Hypercasual::Core::LevelCatalogue;
using Hypercasual::Core::LevelProvider;
using Hypercasual::Core::LevelSelectorAdapter;

const std::string ASSETS = std::string(LOGJAM_SOURCE_DIR) + "/assets";

TEST(LevelCatalogueAssetTest, TheShippedCatalogueListsItsLevelsAndSpecials) {
  app::RegisterTypes();
  platform::World world;
  platform::AssetDatabase assets(ASSETS);
  std::string error;
  auto* catalogue = assets.LoadData<LevelCatalogue>("levels/level_catalogue.data.json", &error);
  // Stops the test here on failure, as the lines below dereference the catalogue.
  ASSERT_TRUE(catalogue) << error;
  ASSERT_GE(catalogue->levels.size(), 3u);
  for (auto& level : catalogue->levels) EXPECT_TRUE(level);
  EXPECT_EQ(catalogue->levels.front()->Name(), "Level 01");
  // Five special levels, one at every 8th number of the first pass, each
  // coming back every 40 levels.
  ASSERT_EQ(catalogue->specialLevels.size(), 5u);
  for (std::size_t i = 0; i < catalogue->specialLevels.size(); ++i) {
    EXPECT_TRUE(catalogue->specialLevels[i].Template) << i;
    // The five specials start at 8, 16, 24, 32 and 40; with a repeat of 40 the first is due again
    // at 48.
    EXPECT_EQ(catalogue->specialLevels[i].From, 8 * static_cast<int>(i + 1)) << i;
    EXPECT_EQ(catalogue->specialLevels[i].Repeat, 40) << i;
  }
  EXPECT_FALSE(catalogue->nonRandomProgression);
}

// The same catalogue read twice gives other template objects but the same
// levels: a template's identity is its place in the catalogue.
TEST(LevelCatalogueAssetTest, TheSameCatalogueGivesTheSameLevelsWhereverItsTemplatesLive) {
  app::RegisterTypes();
  std::vector<std::vector<std::string>> runs;
  for (int run = 0; run < 2; ++run) {
    platform::World world;
    // A leftover allocation shifts where the second run's templates live.
    std::vector<std::unique_ptr<platform::SceneObject>> padding;
    for (int i = 0; i < run * 7; ++i) padding.push_back(platform::SceneObject::CreateTemplate("pad"));
    platform::AssetDatabase assets(ASSETS);
    auto* catalogue = assets.LoadData<LevelCatalogue>("levels/level_catalogue.data.json");
    ASSERT_TRUE(catalogue);
    LevelSelectorAdapter adapter;
    auto& provider = world.CreateObject("Levels").AddComponent<LevelProvider>();
    provider.selector = &adapter;
    provider.catalogue = catalogue;
    provider.Initialize();
    std::vector<std::string> names;
    for (int level = 1; level <= 30; ++level) names.push_back(provider.Provide(level)->Name());
    runs.push_back(names);
  }
  EXPECT_EQ(runs[0], runs[1]);
  // Index 7 is level 8 and index 15 is level 16, the numbers at which the first two special levels
  // start.
  EXPECT_EQ(runs[0][7], "Level 08");
  EXPECT_EQ(runs[0][15], "Level 16");
}

TEST(LevelCatalogueAssetTest, TheMainSceneBuildsEachLevelAfterThePreviousOne) {
  app::RegisterTypes();
  platform::World world;
  platform::AssetDatabase assets(ASSETS);
  std::string error;
  ASSERT_TRUE(assets.LoadScene(world, "scenes/main.scene.json", &error)) << error;
  LevelManager* levels = LevelManager::Instance();
  LevelGenerationManager* generation = LevelGenerationManager::Instance();
  ASSERT_TRUE(levels && generation);
  world.Frame(1.0f / 60);
  platform::SceneObject* first = generation->GetLevel().Get();
  ASSERT_TRUE(first);
  EXPECT_EQ(first->Name(), "Level 01");
  // Read now, because completing the level clears it and its Ending marker goes with it.
  glm::vec3 end = first->Find("Ending")->GetTransform().Position();
  levels->StartLevel();
  levels->WinLevel();
  levels->CompleteLevel();
  // No frame is needed in between: CompleteLevel has built the next level by the time it returns.
  platform::SceneObject* second = generation->GetLevel().Get();
  ASSERT_TRUE(second);
  EXPECT_EQ(second->Name(), "Level 02");  // the catalogue's second entry
  // Compares marker with marker, since a level's pivot need not lie where the level begins.
  EXPECT_TRUE(test_support::VecNear(second->Find("Beginning")->GetTransform().Position(), end));
}

}  // namespace
