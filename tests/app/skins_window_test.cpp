// The real program in its window under a private X server, on two levels
// that the skins manager gives different palettes: the pictures differ in
// sky and track, and both show the two crowds.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "app/command_line.h"
#include "app/game_runs.h"
#include "platform/formats/picture.h"
#include "support/xvfb.h"

namespace {

using platform::Color;
using platform::Picture;

bool Orange(const Color& c) { return c.r > 0.5f && c.r > 1.3f * c.g && c.g > 1.1f * c.b; }
bool Blue(const Color& c) { return c.b > 0.3f && c.b > 1.4f * c.r && c.b > 1.1f * c.g; }

int Count(const Picture& p, bool (*test)(const Color&), float top, float bottom) {
  int n = 0;
  for (int y = static_cast<int>(top * p.height); y < static_cast<int>(bottom * p.height); ++y) {
    for (int x = 0; x < p.width; ++x) n += test(p.GetPixel(x, y)) ? 1 : 0;
  }
  return n;
}

// The mean of the pixels in a band that belong to neither crowd: the track
// where the band crosses it.
Color MeanGround(const Picture& p, float top, float bottom) {
  double r = 0, g = 0, b = 0;
  int n = 0;
  for (int y = static_cast<int>(top * p.height); y < static_cast<int>(bottom * p.height); ++y) {
    for (int x = p.width / 4; x < p.width * 3 / 4; ++x) {
      Color c = p.GetPixel(x, y);
      if (Orange(c) || Blue(c)) continue;
      r += c.r, g += c.g, b += c.b, ++n;
    }
  }
  return n ? Color(static_cast<float>(r / n), static_cast<float>(g / n), static_cast<float>(b / n)) : Color();
}

float Distance(const Color& a, const Color& b) {
  return std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b);
}

Picture Play(const std::string& dir, int level) {
  const std::string prefs = dir + "/prefs" + std::to_string(level) + ".json";
  std::ofstream(prefs) << "{\"ints\": {\"Level\": " << level << "}}";
  app::Options options;
  options.autoplay = true;
  options.prefsPath = prefs;
  options.assetsPath = LOGJAM_SOURCE_DIR "/assets";
  options.screenshotPath = dir + "/level" + std::to_string(level) + ".png";
  options.frames = 300;  // five seconds: both crowds are on the track
  Picture shot;
  EXPECT_EQ(app::RunWindowed(options, [](const std::string&) {}), 0);
  std::string error;
  EXPECT_TRUE(Picture::LoadPng(options.screenshotPath, shot, error)) << error;
  std::remove(options.screenshotPath.c_str());
  std::remove(prefs.c_str());
  return shot;
}

TEST(SkinsWindowTest, TwoLevelsOfDifferentSkinsDifferInSkyAndTrackAndBothShowTheCrowds) {
  test_support::PrivateXServer x;
  if (!x.Running()) GTEST_SKIP() << "Xvfb is not installed";
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  char folder[] = "/tmp/logjam-skins-XXXXXX";
  const std::string dir = mkdtemp(folder);
  // Levels 1 and 3 are the first of the first and second palettes (2 levels a palette).
  const Picture first = Play(dir, 1);
  const Picture third = Play(dir, 3);
  rmdir(dir.c_str());
  ASSERT_FALSE(first.Empty());
  ASSERT_FALSE(third.Empty());
  EXPECT_GT(Distance(first.GetPixel(8, 8), third.GetPixel(8, 8)), 0.3f) << "the sky in the top corner";
  EXPECT_GT(Distance(MeanGround(first, 0.7f, 0.8f), MeanGround(third, 0.7f, 0.8f)), 0.08f) << "the track";
  for (const Picture* shot : {&first, &third}) {
    EXPECT_GT(Count(*shot, Orange, 0.35f, 1.0f), 150) << "the player's orange crowd";
    EXPECT_GT(Count(*shot, Blue, 0.2f, 0.6f), 60) << "the bots' blue crowd (below their counter and zone)";
  }
}

}  // namespace
