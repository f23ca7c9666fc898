// The developer overlays drawn in the real window under a private X server:
// the console's lines in their levels' colours on its dark backing, the
// performance overlay's text, and nothing of either once hidden.
#include <fcntl.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/formats/picture.h"
#include "platform/log.h"
#include "platform/overlay/log_console_manager.h"
#include "platform/overlay/stats_overlay_manager.h"
#include "platform/render/camera.h"
#include "platform/scene/world.h"
#include "platform/ui/elements.h"
#include "platform/window/game_window.h"
#include "support/xvfb.h"

namespace platform::overlay {
namespace {

// Other takes whatever is not plainly text: the dark backing, the blue background and glyph edges
// blended too far towards either.
enum class Ink { Info, Warning, Error, Stats, Other };

// The tests run in order, and the first match wins where ranges overlap: (225, 145, 100) fits both
// Warning and Error and counts as Warning. Stats likewise comes before Info, so a pale green such
// as (200, 230, 200) is not taken for white text.
Ink Classify(const Color& c) {
  float r = c.r * 255, g = c.g * 255, b = c.b * 255;
  if (r > 190 && g > 140 && b < 120 && r - g < 90) return Ink::Warning;
  if (r > 190 && g < 150 && b < 150 && r - g > 70) return Ink::Error;
  if (g > 190 && g > r + 25 && g > b + 25) return Ink::Stats;
  if (r > 170 && g > 170 && b > 170 && std::abs(r - b) < 40) return Ink::Info;
  return Ink::Other;
}

// Pixels of `ink` in rows [top, bottom) (pixels from the top).
int Count(const Picture& p, Ink ink, int top, int bottom) {
  int n = 0;
  for (int y = top; y < bottom; ++y) {
    for (int x = 0; x < p.width; ++x) n += Classify(p.GetPixel(x, y)) == ink ? 1 : 0;
  }
  return n;
}

// A plain mean of the channels. The camera's background gives (0.2 + 0.35 + 0.6) / 3 = 0.38, which
// lies clear of both limits used below, 0.15 and 0.3.
float Brightness(const Color& c) { return (c.r + c.g + c.b) / 3; }

TEST(OverlayWindowTest, TheConsoleAndTheOverlayDrawTheirTextAndNothingOnceHidden) {
  test_support::PrivateXServer x;
  if (!x.Running()) GTEST_SKIP() << "Xvfb is not installed";
  // SDL reads the variable when its audio starts, so it has to be set before anything can start
  // it.
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  GameWindow window;
  WindowSettings settings;
  settings.fitToDisplay = false;
  std::string error;
  if (!window.Open(settings, error)) GTEST_SKIP() << "no window: " << error;

  Log::SetConsoleEnabled(false);
  // Declared before the lines are logged, so that it is there to receive them, and before the
  // world, so that it outlives the console component holding its address.
  LogHistory history;
  Log::Info("level 1 built from levels/level_01.template.json");
  Log::Warning("no skin for level 1: the default skin stays");
  Log::Error("missing sound sounds/win.wav");
  Log::SetConsoleEnabled(true);

  World world;
  SceneObject& cameraObject = world.CreateObject("Camera");
  cameraObject.SetTag(Camera::MAIN_CAMERA_TAG);
  // This blue comes to about (51, 89, 153), which Classify calls Other, so the background adds
  // nothing to the ink counts.
  cameraObject.AddComponent<Camera>().backgroundColor = {0.2f, 0.35f, 0.6f, 1};
  SceneObject& canvas = ui::CreateCanvas(world.ActiveScene()).Owner();
  // Canvas units are half a pixel on the 540 x 960 window.
  ui::LayoutRect& consoleRect = ui::CreateElement(canvas, "Console");
  consoleRect.SetAnchorMin({0.05f, 0.1f});
  consoleRect.SetAnchorMax({0.95f, 0.45f});
  consoleRect.SetSizeDelta({0, 0});
  consoleRect.Owner().AddComponent<LogConsoleManager>().SetHistory(&history);
  ui::LayoutRect& statsRect = ui::CreateElement(canvas, "Stats");
  statsRect.SetAnchorMin({0.05f, 0.75f});
  statsRect.SetAnchorMax({0.95f, 0.95f});
  statsRect.SetSizeDelta({0, 0});
  statsRect.Owner().AddComponent<StatsOverlayManager>();

  window.Attach(world);
  auto frame = [&] {
    window.PumpEvents();
    world.Frame(1.0f / 60);
    // Read before the swap: once the buffers are swapped, the back buffer's contents are no longer
    // defined.
    Picture picture = window.ReadPixels();
    window.SwapAndPace();
    return picture;
  };
  Picture shown = frame();
  ASSERT_EQ(shown.height, 960);
  // Anchors run from the bottom, rows from the top: the console's 0.1 to 0.45 becomes 960 * 0.55 =
  // 528 to 960 * 0.9 = 864, and the overlay's 0.75 to 0.95 becomes 48 to 240.
  const int consoleTop = 528, consoleBottom = 864, statsTop = 48, statsBottom = 240;
  EXPECT_GT(Count(shown, Ink::Info, consoleTop, consoleBottom), 40) << "the information line";
  EXPECT_GT(Count(shown, Ink::Warning, consoleTop, consoleBottom), 40) << "the warning, in its colour";
  EXPECT_GT(Count(shown, Ink::Error, consoleTop, consoleBottom), 40) << "the error, in its colour";
  EXPECT_GT(Count(shown, Ink::Stats, statsTop, statsBottom), 100) << "the performance overlay's text";
  // The left anchor lies at 0.05 * 540 = 27, so column 30 is just inside the panel, in its margin.
  EXPECT_LT(Brightness(shown.GetPixel(30, consoleTop + 3)), 0.15f) << "the console's dark backing";
  EXPECT_LT(Brightness(shown.GetPixel(30, statsBottom - 3)), 0.15f) << "the overlay's dark backing";

  consoleRect.Owner().SetActive(false);
  statsRect.Owner().SetActive(false);
  Picture hidden = frame();
  // The whole picture is searched, not just the two bands, so text left anywhere fails the test.
  for (Ink ink : {Ink::Info, Ink::Warning, Ink::Error, Ink::Stats}) {
    EXPECT_EQ(Count(hidden, ink, 0, hidden.height), 0) << "hidden, nothing of them is drawn";
  }
  EXPECT_GT(Brightness(hidden.GetPixel(30, consoleTop + 3)), 0.3f) << "the background shows again";

  // The world, declared later, is destroyed before the window, so the two are parted while both
  // still exist.
  window.Detach();
  window.Close();
}

}  // namespace
}  // namespace platform::overlay
