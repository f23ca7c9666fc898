#include "app/autoplayer.h"

#include <gtest/gtest.h>

#include "core/level_manager.h"
#include "platform/input/input.h"
#include "platform/scene/world.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// In a window the interstitial covers the game between levels; the built-in
// player used to leave it there for the rest of the run.
TEST(AutoplayerTest, InAWindowItClosesTheAdAfterItsCountdownAndTouchesNothingUnderIt) {
  platform::World world;
  world.CreateObject("LevelManager").AddComponent<LevelManager>();
  platform::AdOverlay ad;
  world.CreateObject("Autoplay").AddComponent<app::Autoplayer>().adOverlay = &ad;
  ad.Show("unit", 5.0f);
  world.RunFor(2.0f, kFrame);
  EXPECT_TRUE(ad.Visible()) << "not before the countdown";
  EXPECT_EQ(platform::Input::TouchCount(), 0) << "nothing pressed under the card";

  ad.Advance(5.0f);
  world.Frame(kFrame);
  EXPECT_FALSE(ad.Visible());
  EXPECT_EQ(ad.ClosedCount(), 1);

  world.RunFor(app::Autoplayer::START_PAUSE - 0.1f, kFrame);
  EXPECT_EQ(platform::Input::TouchCount(), 0) << "the look at the start screen begins when the card goes";
  world.RunFor(0.3f, kFrame);
  EXPECT_EQ(platform::Input::TouchCount(), 1) << "then the finger goes down to start the level";
  world.Quit();
}

}  // namespace
