// The effects in the real window under a private X server: the example
// scene being played, and the game's win screen with its confetti and the
// coins flying to the counter, each checked by colour in regions. With
// LOGJAM_KEEP_SCREENSHOTS=DIR the pictures are kept in DIR.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "app/autoplayer.h"
#include "app/game_session.h"
#include "core/level_manager.h"
#include "platform/formats/picture.h"
#include "platform/window/game_window.h"
#include "support/xvfb.h"

namespace {

namespace fs = std::filesystem;
using State = LevelManager::LevelStateType;

struct Hsv {
  float h, s, v;  // degrees, 0..1, 0..1
};

Hsv ToHsv(const platform::Color& c) {
  float mx = std::max({c.r, c.g, c.b}), mn = std::min({c.r, c.g, c.b});
  float d = mx - mn, h = 0;
  if (d > 1e-5f) {
    if (mx == c.r) {
      h = 60 * std::fmod((c.g - c.b) / d + 6, 6.0f);
    } else if (mx == c.g) {
      h = 60 * ((c.b - c.r) / d + 2);
    } else {
      h = 60 * ((c.r - c.g) / d + 4);
    }
  }
  return {h, mx > 0 ? d / mx : 0, mx};
}

struct Shot {
  platform::Picture picture;
  // Vivid pixels (saturated and bright) in the band [top, bottom) of rows,
  // and how many of twelve hue slices they fill with at least `perSlice`.
  int Vivid(float top, float bottom, int perSlice, int* slices) const {
    int n = 0, counts[12] = {};
    for (int y = static_cast<int>(top * picture.height); y < static_cast<int>(bottom * picture.height); ++y) {
      for (int x = 0; x < picture.width; ++x) {
        Hsv c = ToHsv(picture.GetPixel(x, y));
        if (c.s > 0.55f && c.v > 0.6f) {
          ++n;
          ++counts[static_cast<int>(c.h / 30) % 12];
        }
      }
    }
    *slices = 0;
    for (int c : counts) *slices += c >= perSlice ? 1 : 0;
    return n;
  }
  // Gold pixels (the coins) in a box given as fractions of the picture.
  int Gold(float left, float top, float right, float bottom) const {
    int n = 0;
    for (int y = static_cast<int>(top * picture.height); y < static_cast<int>(bottom * picture.height); ++y) {
      for (int x = static_cast<int>(left * picture.width); x < static_cast<int>(right * picture.width); ++x) {
        Hsv c = ToHsv(picture.GetPixel(x, y));
        n += c.h > 38 && c.h < 50 && c.s > 0.7f && c.v > 0.85f ? 1 : 0;
      }
    }
    return n;
  }
};

// Plays `scene` in a window for `frames` frames; `beforeFrame` may script
// the level. The picture is taken after the last frame.
Shot Play(const std::string& scene, int frames, bool autoplay,
          const std::function<void(platform::World&, int)>& beforeFrame, const std::string& keepAs) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  char folder[] = "/tmp/logjam-effects-XXXXXX";
  std::string dir = mkdtemp(folder);
  app::Options options;
  options.sceneName = scene;
  options.autoplay = autoplay;
  options.prefsPath = dir + "/prefs.json";
  options.assetsPath = LOGJAM_SOURCE_DIR "/assets";
  Shot shot;
  {
    app::GameSession session(options, true);
    std::string error;
    EXPECT_TRUE(session.Start(error)) << error;
    platform::GameWindow window;
    EXPECT_TRUE(window.Open(platform::WindowSettings{}, error)) << error;
    if (!error.empty()) return shot;
    if (autoplay) session.World().CreateObject("Autoplay").AddComponent<app::Autoplayer>();
    platform::WindowLoopOptions loop;
    loop.frames = frames;
    loop.screenshotFrame = frames;
    loop.screenshotPath = dir + "/shot.png";
    loop.beforeFrame = beforeFrame;
    EXPECT_TRUE(platform::RunWindowLoop(session.World(), window, loop, error)) << error;
    session.World().Quit();
    window.Close();
    EXPECT_TRUE(platform::Picture::LoadPng(loop.screenshotPath, shot.picture, error)) << error;
    if (const char* keep = std::getenv("LOGJAM_KEEP_SCREENSHOTS")) {
      fs::copy_file(loop.screenshotPath, fs::path(keep) / keepAs, fs::copy_options::overwrite_existing);
    }
  }
  fs::remove_all(dir);
  return shot;
}

TEST(WindowEffectsTest, TheExampleSceneShowsTheCubeThePlatesAndTheRace) {
  test_support::PrivateXServer x;
  if (!x.Running()) GTEST_SKIP() << "Xvfb is not installed";
  // The built-in player holds the finger; after about three seconds the cube
  // is past the first plate, whose word floats over the strip.
  Shot shot = Play("example", 200, true, nullptr, "example.png");
  ASSERT_GT(shot.picture.width, 0);
  int slices = 0;
  EXPECT_GT(shot.Vivid(0.25f, 1.0f, 300, &slices), 5000) << "coloured plates and the orange cube";
  EXPECT_GE(slices, 3) << "plates of several colours";
  EXPECT_GT(shot.Gold(0.75f, 0.12f, 0.95f, 0.22f), 300) << "the coin counter";
}

TEST(WindowEffectsTest, TheWinScreenShowsConfettiOverItsDimmingAndCoinsInFlight) {
  test_support::PrivateXServer x;
  if (!x.Running()) GTEST_SKIP() << "Xvfb is not installed";
  // The level starts at frame 10 and is won at frame 30; 40 frames later
  // (about two thirds of a second) the coins are on their way.
  auto script = [](platform::World&, int frame) {
    LevelManager* levels = LevelManager::Instance();
    if (!levels) return;
    if (frame == 10 && levels->LevelState() == State::NotPlaying) levels->StartLevel();
    if (frame == 30) levels->WinLevel();
  };
  Shot shot = Play("", 70, false, script, "win.png");
  ASSERT_GT(shot.picture.width, 0);
  int slices = 0;
  // Under the win screen's dimming nothing is this vivid but the confetti
  // and the screen's own title, button and coins.
  EXPECT_GT(shot.Vivid(0.7f, 1.0f, 40, &slices), 800) << "confetti low on the screen, over the dimming";
  EXPECT_GE(slices, 5) << "confetti of many colours, not dust of one";
  EXPECT_GT(shot.Gold(0.0f, 0.15f, 1.0f, 0.95f), 400) << "coins in flight";
}

}  // namespace
