// The real program in its window under a private X server: level 1 played
// for a few seconds by the built-in player's scripted finger, a screenshot
// written, and the picture checked by colour in regions.
#include <fcntl.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/command_line.h"
#include "app/game_runs.h"
#include "platform/formats/picture.h"
#include "support/xvfb.h"

namespace {

enum class Kind { Orange, Blue, Grey, Other };

Kind Classify(const platform::Color& c) {
  float r = c.r * 255, g = c.g * 255, b = c.b * 255;
  if (r > 1.3f * g && g > 1.1f * b && r > 60) return Kind::Orange;
  if (b > 1.4f * r && b > 1.1f * g && b > 70) return Kind::Blue;
  if (std::abs(r - g) < 14 && std::abs(g - b) < 14 && r > 25 && r < 215) return Kind::Grey;
  return Kind::Other;
}

// Pixels of `kind` in the band of rows [top, bottom) (fractions of the height from the top).
int Count(const platform::Picture& p, Kind kind, float top, float bottom) {
  int n = 0;
  for (int y = static_cast<int>(top * p.height); y < static_cast<int>(bottom * p.height); ++y) {
    for (int x = 0; x < p.width; ++x) n += Classify(p.GetPixel(x, y)) == kind ? 1 : 0;
  }
  return n;
}

TEST(WindowPlayTest, LevelOneShowsTrackBothCrowdsAndTheProgressBar) {
  test_support::PrivateXServer x;
  if (!x.Running()) GTEST_SKIP() << "Xvfb is not installed";
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  char folder[] = "/tmp/logjam-window-XXXXXX";
  std::string dir = mkdtemp(folder);

  app::Options options;
  options.autoplay = true;
  options.prefsPath = dir + "/prefs.json";
  options.assetsPath = LOGJAM_SOURCE_DIR "/assets";
  options.screenshotPath = dir + "/shot.png";
  options.frames = 420;  // seven seconds of play at 60 frames a second
  ASSERT_EQ(app::RunWindowed(options, [](const std::string&) {}), 0);

  platform::Picture shot;
  std::string error;
  ASSERT_TRUE(platform::Picture::LoadPng(options.screenshotPath, shot, error)) << error;
  EXPECT_GT(Count(shot, Kind::Grey, 0.3f, 1.0f), shot.width * shot.height / 5) << "the track fills the view";
  EXPECT_GT(Count(shot, Kind::Orange, 0.35f, 1.0f), 150) << "the player's orange crowd";
  EXPECT_GT(Count(shot, Kind::Blue, 0.15f, 0.6f), 60) << "the bots' blue crowd";
  // The progress bar across the top, filled in the player's orange.
  int fill = 0;
  for (int y = 0; y < shot.height * 15 / 100; ++y) {
    for (int column = 0; column < shot.width; ++column) {
      const platform::Color c = shot.GetPixel(column, y);
      fill += c.r > 0.85f && c.g > 0.4f && c.g < 0.65f && c.b < 0.3f ? 1 : 0;
    }
  }
  EXPECT_GT(fill, 200) << "the level progress bar";
  std::remove(options.screenshotPath.c_str());
  std::remove(options.prefsPath.c_str());
  rmdir(dir.c_str());
}

}  // namespace
