/*
 * Clicks the developer panel's save, load and reset buttons in a small world and checks the result
 * in the preference store and in the skins manager's list. Each test builds a Game, which wires
 * the managers, buttons and panel together and runs one frame before anything is clicked. Clicks
 * then travel from the panel through the serialize manager to the shared store and back into the
 * list.
 */
#include "skins/skins_developer_panel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "core/level_manager.h"
#include "platform/scene/world.h"
#include "skin_fixture.h"
#include "skins/skins_manager.h"
#include "skins/skins_serialize_manager.h"

namespace {

using namespace skin_test;
using namespace Hypercasual::Core;
using platform::Color;

struct Game {
  explicit Game(bool development) {
    platform::WorldSettings settings;
    settings.preferences = prefs;
    settings.developmentBuild = development;
    world = std::make_unique<platform::World>(settings);
    catalogue = Catalogue({"Sky"});
    a = Painted(*catalogue, {Color(1, 0, 0, 1)});
    b = Painted(*catalogue, {Color(0, 0, 1, 1)});
    world->CreateObject("LevelManager").AddComponent<LevelManager>();
    auto& o = world->CreateObject("Skins");
    manager = &o.AddComponent<SkinsManager>();
    manager->SetSkinsTagManager(catalogue.get());
    manager->SkinsInPlace() = {a.get(), b.get()};
    o.AddComponent<SkinsSerializeManager>();
    auto& panelObject = world->CreateObject("Developer");
    save = &world->CreateObject("Save").AddComponent<platform::ui::Button>();
    load = &world->CreateObject("Load").AddComponent<platform::ui::Button>();
    reset = &world->CreateObject("Reset").AddComponent<platform::ui::Button>();
    panel = &panelObject.AddComponent<SkinsDeveloperPanel>();
    panel->saveButton = save;
    panel->loadButton = load;
    panel->resetButton = reset;
    panel->SetEnabled(false);
    panel->SetEnabled(true);  // subscribes to the buttons now that they are set
    world->Frame(1.0f / 60);
  }
  // The components hold pointers to the skins and the catalogue. Members are destroyed in reverse
  // order, which would free those first, so the world is taken down by hand before them.
  ~Game() { world.reset(); }

  std::shared_ptr<platform::PreferenceStore> prefs = std::make_shared<platform::PreferenceStore>();
  std::unique_ptr<platform::World> world;
  std::unique_ptr<SkinsTagManager> catalogue;
  std::unique_ptr<Skin> a, b;
  SkinsManager* manager = nullptr;
  SkinsDeveloperPanel* panel = nullptr;
  platform::ui::Button *save = nullptr, *load = nullptr, *reset = nullptr;
};

TEST(SkinsDeveloperPanelTest, OnlyADevelopmentBuildShowsThePanel) {
  Game release(false);
  EXPECT_FALSE(release.panel->Owner().ActiveSelf());
}

TEST(SkinsDeveloperPanelTest, SaveLoadAndResetGoThroughThePreferenceStore) {
  Game game(true);
  ASSERT_TRUE(game.panel->Owner().ActiveSelf());
  game.a->SetColor(ColorTag("Sky"), Color(0, 1, 0, 1));
  game.save->Click();
  EXPECT_EQ(game.prefs->GetInt("SkinCount"), 2);
  EXPECT_EQ(game.prefs->GetInt("DefaultSkinCount"), 2);
  // White overwrites the saved green in memory only, so the green seen after the load can have
  // come only from the store.
  game.a->SetColor(ColorTag("Sky"), Color(1, 1, 1, 1));
  game.load->Click();
  ASSERT_NE(game.manager->ActiveSkin(), nullptr);
  EXPECT_NE(game.manager->ActiveSkin(), game.a.get()) << "the loaded copy is shown";
  EXPECT_EQ(game.manager->ActiveSkin()->GetColor(ColorTag("Sky")), Color(0, 1, 0, 1));
  game.reset->Click();
  // Reset sets the custom count to 0 but leaves two skins listed, since the list is refilled from
  // the default set.
  EXPECT_EQ(game.prefs->GetInt("SkinCount"), 0);
  EXPECT_EQ(game.manager->Skins().size(), 2u);
}

TEST(SkinsDeveloperPanelTest, LoadingAndResettingAgainAndAgainKeepsOnlyTheListedSkins) {
  Game game(true);
  // A handle tests false once its skin is destroyed, so keeping handles shows which skins are
  // still alive. Each round adds 2 + 1 + 2, which makes 100 after 20 rounds.
  std::vector<platform::Handle<Skin>> made;
  for (int round = 0; round < 20; ++round) {
    game.save->Click();
    game.load->Click();
    made.insert(made.end(), game.manager->Skins().begin(), game.manager->Skins().end());
    SkinsSerializeManager::Instance()->ResetSkin(1);
    made.push_back(game.manager->Skins()[1]);
    game.reset->Click();
    made.insert(made.end(), game.manager->Skins().begin(), game.manager->Skins().end());
  }
  const auto& listed = game.manager->Skins();
  ASSERT_EQ(listed.size(), 2u);
  // Each skin of the final list was recorded once, in the last round, so the living skins less the
  // unlisted ones must be exactly 2.
  std::size_t alive = 0, unlisted = 0;
  for (const platform::Handle<Skin>& skin : made) {
    if (!skin) continue;
    ++alive;
    if (std::find(listed.begin(), listed.end(), skin) == listed.end()) ++unlisted;
  }
  EXPECT_EQ(alive - unlisted, 2u);
  EXPECT_LE(unlisted, 1u) << "at most the one shown before the last change, freed at the next load";
}

}  // namespace
