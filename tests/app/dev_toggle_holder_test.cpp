// --hold-dev-toggles: scripted fingers hold the main scene's hidden toggles
// long enough to show both overlays, while the built-in player plays.
#include "app/dev_toggle_holder.h"

#include <gtest/gtest.h>

#include <string>

#include "app/autoplayer.h"
#include "app/command_line.h"
#include "app/game_session.h"
#include "core/level_manager.h"
#include "platform/device/screen.h"
#include "platform/scene/world.h"

namespace {

// The autoplayer and the toggle holder share one object and one clock, so the level has to get
// started by the player's finger while the other fingers are waiting on the hidden toggles.
TEST(DevToggleHolderTest, ShowsBothOverlaysOfTheMainSceneDuringTheBattle) {
  auto parsed = app::ParseCommandLine({"--autoplay", "--hold-dev-toggles"});
  ASSERT_TRUE(parsed.error.empty()) << parsed.error;
  ASSERT_TRUE(parsed.options.holdDevToggles);
  app::Options options = parsed.options;
  options.headless = true;
  options.assetsPath = LOGJAM_SOURCE_DIR "/assets";
  platform::Screen::SetSize(540, 960);
  app::GameSession session(options, false);
  std::string error;
  ASSERT_TRUE(session.Start(error)) << error;
  platform::World& world = session.World();
  platform::SceneObject& players = world.CreateObject("Players");
  players.AddComponent<app::Autoplayer>();
  auto& holder = players.AddComponent<app::DevToggleHolder>();

  // Both overlays are looked up while still switched off, and the same pointers are read again
  // after the flip. The ASSERT stops the test before a null one is used.
  platform::SceneObject* console = world.ActiveScene().Find("DevTools/LogConsole");
  platform::SceneObject* stats = world.ActiveScene().Find("DevTools/StatsOverlay");
  ASSERT_TRUE(console && stats);
  // The two runs bracket the flip: 3.9 s past START_DELAY nothing may show yet, and at 3.9 + 0.5 =
  // 4.4 s both must, so the hold completes between those times.
  world.RunFor(app::DevToggleHolder::START_DELAY + 3.9f);
  EXPECT_FALSE(console->ActiveSelf() || stats->ActiveSelf());
  EXPECT_EQ(LevelManager::Instance()->LevelState(), LevelManager::LevelStateType::Playing)
      << "the player's finger started the level";
  world.RunFor(0.5f);
  EXPECT_TRUE(console->ActiveInHierarchy());
  EXPECT_TRUE(stats->ActiveInHierarchy());
  EXPECT_TRUE(holder.Done()) << "the fingers are lifted after one flip";
  world.Quit();
}

}  // namespace
