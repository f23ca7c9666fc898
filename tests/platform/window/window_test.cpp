// The real window under a private X server (Xvfb, started by the test; the
// offscreen video driver where Xvfb is missing): a small scene drawn,
// read back through a PNG screenshot and checked by colour in regions.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <utility>

#include "platform/device/ads.h"
#include "platform/device/screen.h"
#include "platform/log.h"
#include "platform/render/animator.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/render_settings.h"
#include "platform/render/renderer.h"
#include "platform/scene/world.h"
#include "platform/ui/canvas.h"
#include "platform/ui/elements.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/ui/rect_clip.h"
#include "platform/window/game_window.h"

// SDL's D-Bus connection keeps a buffer that the leak checker of the
// sanitizer builds cannot see from any root; it is the library's, not ours.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }

namespace platform {
namespace {

// Tries each directory of PATH in turn and returns the first executable match, or an empty string
// when there is none. The loop runs while begin <= size so that the last entry, which has no colon
// after it, is handled like the others: for "/a:/b" begin goes 0, 3, 6, and 6 is past the size of
// 5.
std::string FindInPath(const char* program) {
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "/usr/bin:/bin";
  std::size_t begin = 0;
  while (begin <= dirs.size()) {
    std::size_t end = dirs.find(':', begin);
    if (end == std::string::npos) end = dirs.size();
    std::string candidate = dirs.substr(begin, end - begin) + "/" + program;
    if (access(candidate.c_str(), X_OK) == 0) return candidate;
    begin = end + 1;
  }
  return "";
}

// Environment variables set for the suite and put back afterwards.
class EnvironmentGuard {
 public:
  void Set(const char* name, const std::string& value) {
    // The old value is copied before setenv runs, since changing the variable may invalidate the
    // pointer getenv returned.
    const char* old = std::getenv(name);
    saved_.push_back({name, old ? old : "", old != nullptr});
    setenv(name, value.c_str(), 1);
  }
  void Restore() {
    // Goes backwards so that a name set twice ends with the value it had before the first Set.
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
      if (it->had) {
        setenv(it->name.c_str(), it->value.c_str(), 1);
      } else {
        unsetenv(it->name.c_str());
      }
    }
    saved_.clear();
  }

 private:
  struct Saved {
    std::string name, value;
    // Tells a variable that was unset from one that was set to an empty string. The first must be
    // removed again, the second put back as empty.
    bool had;
  };
  std::vector<Saved> saved_;
};

// One X server for the whole suite.
class Display {
 public:
  // Starts Xvfb on a free display; false when it is not installed or does
  // not come up. The server picks the display number itself and reports it
  // once it accepts connections, so tests running side by side never race
  // for the same number.
  bool Start(std::string& why) {
    std::string xvfb = FindInPath("Xvfb");
    if (xvfb.empty()) {
      why = "Xvfb is not installed";
      return false;
    }
    int fds[2];
    if (pipe(fds) != 0) {
      why = "no pipe";
      return false;
    }
    std::string writeEnd = std::to_string(fds[1]);
    const char* argv[] = {xvfb.c_str(), "-displayfd", writeEnd.c_str(), "-screen", "0", "600x1000x24",
                          "-nolisten",  "tcp",        nullptr};
    pid_ = fork();
    if (pid_ == 0) {
      // The server goes when the test program goes, however it ends.
      prctl(PR_SET_PDEATHSIG, SIGTERM);
      close(fds[0]);
      int quiet = open("/dev/null", O_WRONLY);
      dup2(quiet, 1);
      dup2(quiet, 2);
      execv(xvfb.c_str(), const_cast<char* const*>(argv));
      _exit(127);
    }
    close(fds[1]);
    if (pid_ < 0) {
      close(fds[0]);
      pid_ = 0;
      why = "cannot start Xvfb";
      return false;
    }
    std::string number;
    pollfd wait{fds[0], POLLIN, 0};
    while (number.find('\n') == std::string::npos && poll(&wait, 1, 5000) > 0) {
      char buffer[16];
      ssize_t n = read(fds[0], buffer, sizeof buffer);
      if (n <= 0) break;
      number.append(buffer, static_cast<std::size_t>(n));
    }
    close(fds[0]);
    if (number.empty() || number.find('\n') == std::string::npos) {
      Stop();
      why = "Xvfb did not come up";
      return false;
    }
    display_ = ":" + number.substr(0, number.find('\n'));
    return true;
  }

  void Stop() {
    // Does nothing when no server was started, and makes a second call harmless. The check also
    // matters to kill, for which zero and negative numbers mean process groups, not one process.
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    int status = 0;
    // Waits for the server to end, so no zombie is left and the display is gone when this returns.
    waitpid(pid_, &status, 0);
    pid_ = 0;
  }

  const std::string& Name() const { return display_; }

 private:
  // Zero means there is no child to stop.
  pid_t pid_ = 0;
  std::string display_;
};

// The display and the environment are shared by the suite, while each test gets a new world and a
// new window. The test bodies drive these two directly, and a machine that cannot open a window
// skips the tests instead of failing them.
class GameWindowTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    environment_ = new EnvironmentGuard;
    display_ = new Display;
    std::string why;
    if (display_->Start(why)) {
      // These variables have to be in place before the first window opens, since SDL reads them
      // when it starts its video system.
      environment_->Set("DISPLAY", display_->Name());
      environment_->Set("SDL_VIDEODRIVER", "x11");
    } else {
      // No X server of our own: SDL's offscreen driver draws with GL all the same.
      skipReason_ = why;
      environment_->Set("SDL_VIDEODRIVER", "offscreen");
    }
    environment_->Set("SDL_AUDIODRIVER", "dummy");
  }

  // Each test has closed its window by now, so the server is not taken away from under one. Stop
  // does nothing if Xvfb never started, which lets the offscreen case share this path.
  static void TearDownTestSuite() {
    display_->Stop();
    environment_->Restore();
    delete display_;
    delete environment_;
  }

  void SetUp() override {
    std::string error;
    WindowSettings settings;
    settings.fitToDisplay = false;  // the offscreen driver's display is smaller than a portrait window
    if (!window.Open(settings, error)) {
      // Adds the reason Xvfb was unavailable, if there was one, so the skip message explains both
      // failures.
      GTEST_SKIP() << "no window: " << error << (skipReason_.empty() ? "" : " (" + skipReason_ + ")");
    }
  }

  // GoogleTest calls this after a skipped SetUp as well, so Close also runs on a window that
  // failed to open.
  void TearDown() override { window.Close(); }

  static inline Display* display_ = nullptr;
  static inline EnvironmentGuard* environment_ = nullptr;
  static inline std::string skipReason_;

  World world;
  GameWindow window;
};

// A small scene in code: a track of green ground, an orange box, a blue
// running character and a title label, seen from behind and above.
struct TestScene {
  // Owns the materials. The renderers are handed plain pointers to them, so this object has to
  // live as long as frames are being drawn.
  std::vector<std::unique_ptr<Material>> materials;
  Camera* camera = nullptr;
  SceneObject* box = nullptr;
  SceneObject* character = nullptr;
  ui::LayoutRect* titleRect = nullptr;
  ui::LayoutRect* barRect = nullptr;

  // The reference returned stays valid when later calls grow the vector, because the vector holds
  // pointers and the materials themselves do not move.
  Material& Lit(const Color& color) {
    materials.push_back(std::make_unique<Material>(Material::LIT_SHADER));
    materials.back()->SetColor(Material::BASE_COLOR, color);
    return *materials.back();
  }

  explicit TestScene(World& world) {
    Scene& scene = world.ActiveScene();
    SceneObject& cameraObject = scene.CreateObject("Camera");
    cameraObject.SetTag(Camera::MAIN_CAMERA_TAG);
    cameraObject.GetTransform().SetPosition({0, 7, -9});
    cameraObject.GetTransform().LookAt({0, 0, 1});
    camera = &cameraObject.AddComponent<Camera>();
    camera->backgroundColor = {0.2f, 0.35f, 0.6f, 1};
    SceneObject& sun = scene.CreateObject("Sun");
    sun.GetTransform().SetEulerAngles({60, -20, 0});
    sun.AddComponent<Light>().intensity = 0.8f;
    RenderSettings::Current().ambientColor = {0.4f, 0.4f, 0.45f, 1};

    SceneObject& ground = scene.CreateObject("Ground");
    ground.GetTransform().SetPosition({0, 0, 10});
    ground.GetTransform().SetLocalScale({12, 1, 30});
    auto& groundRenderer = ground.AddComponent<MeshRenderer>();
    groundRenderer.mesh = MeshKind::Plane;
    groundRenderer.SetSharedMaterial(&Lit({0.3f, 0.75f, 0.3f, 1}));

    box = &scene.CreateObject("Box");
    // Half of the 1.5 scale is 0.75, so at this height the box stands on the ground at y 0 and its
    // top is at 1.5. The tests look for its colour just above that top centre.
    box->GetTransform().SetPosition({-2.5f, 0.75f, 1});
    box->GetTransform().SetLocalScale({1.5f, 1.5f, 1.5f});
    box->AddComponent<MeshRenderer>().SetSharedMaterial(&Lit({1, 0.5f, 0.1f, 1}));

    character = &scene.CreateObject("Character");
    character->GetTransform().SetPosition({2, 1, 1});
    character->GetTransform().SetLocalScale({1.2f, 1.2f, 1.2f});
    character->GetTransform().SetPosition({2, 1.2f, 1});
    character->AddComponent<SkinnedMeshRenderer>().SetSharedMaterial(&Lit({0.15f, 0.35f, 1, 1}));
    character->AddComponent<Animator>().Play("Run");

    ui::Canvas& canvas = ui::CreateCanvas(scene);
    titleRect = &ui::CreateElement(canvas.Owner(), "Title");
    titleRect->SetAnchorMin({0, 1});
    titleRect->SetAnchorMax({1, 1});
    titleRect->SetSizeDelta({0, 200});
    titleRect->SetAnchoredPosition({0, -150});
    auto& title = titleRect->Owner().AddComponent<ui::Label>();
    title.text = "LOGJAM";
    title.fontSize = 110;
    title.outlineWidth = 6;

    // A progress bar half full, along the bottom.
    barRect = &ui::CreateElement(canvas.Owner(), "Bar");
    barRect->SetAnchorMin({0.1f, 0});
    barRect->SetAnchorMax({0.9f, 0});
    barRect->SetSizeDelta({0, 60});
    barRect->SetAnchoredPosition({0, 120});
    auto& bar = barRect->Owner().AddComponent<ui::Image>();
    bar.color = {0.9f, 0.1f, 0.1f, 1};
    bar.type = ui::ImageType::Filled;
    bar.SetFillAmount(0.5f);
  }

  // The pixel of a world point in a picture (rows from the top).
  glm::ivec2 PixelOf(const glm::vec3& world, const Picture& picture) const {
    glm::vec3 p = camera->WorldToScreenPoint(world);
    // Screen y counts up from the bottom and picture rows count down from the top, hence the flip.
    // With a height of 960, y 0.5 falls in row 959 and y 959.5 in row 0.
    return {static_cast<int>(p.x), picture.height - 1 - static_cast<int>(p.y)};
  }
};

// A screen rectangle (bottom-left origin, pixels) as picture rows from the top.
struct Region {
  int x0, y0, x1, y1;
};
// The flip swaps the vertical edges: the upper edge of the rectangle gives the first row. In a
// picture 960 high, y from 90 to 150 becomes rows 810 to 870. As Count reads it, the right and
// bottom edges are not included.
Region RegionOf(const ui::Rect& screen, const Picture& picture) {
  return {static_cast<int>(screen.min.x), picture.height - static_cast<int>(screen.Max().y),
          static_cast<int>(screen.Max().x), picture.height - static_cast<int>(screen.min.y)};
}

// Counts the pixels of a region that pass the test. The region is clipped to the picture, so it
// may hang over an edge, and an empty or inverted one counts 0.
template <class Test>
int Count(const Picture& picture, const Region& r, Test test) {
  int n = 0;
  for (int y = std::max(r.y0, 0); y < std::min(r.y1, picture.height); ++y) {
    for (int x = std::max(r.x0, 0); x < std::min(r.x1, picture.width); ++x) {
      if (test(picture.GetPixel(x, y))) ++n;
    }
  }
  return n;
}

bool Orange(const Color& c) { return c.r > 0.6f && c.g > 0.2f && c.g < 0.65f * c.r && c.b < 0.25f; }
bool Blue(const Color& c) { return c.b > 0.4f && c.b > c.r + 0.25f && c.b > c.g + 0.15f; }
bool Green(const Color& c) { return c.g > c.r + 0.15f && c.g > c.b + 0.15f; }
// Each channel may differ by less than 0.03, which is under 8 of 255 levels. Alpha is not
// compared.
bool Near(const Color& a, const Color& b) {
  return std::abs(a.r - b.r) < 0.03f && std::abs(a.g - b.g) < 0.03f && std::abs(a.b - b.b) < 0.03f;
}
std::string Text(const Color& c) {
  return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")";
}

TEST_F(GameWindowTest, DrawsTheSceneAndTheInterfaceIntoAFlippedScreenshot) {
  EXPECT_EQ(Screen::Width(), 540);
  EXPECT_EQ(Screen::Height(), 960);
  EXPECT_EQ(window.DrawableSize(), glm::ivec2(540, 960));
  EXPECT_GT(Screen::Dpi(), 0);

  TestScene scene(world);
  const std::string path = ::testing::TempDir() + "logjam_window_test.png";
  WindowLoopOptions options;
  options.frames = 6;
  options.screenshotFrame = 6;
  options.screenshotPath = path;
  std::string error;
  ASSERT_TRUE(RunWindowLoop(world, window, options, error)) << error;
  EXPECT_EQ(world.FrameCount(), 6);
  EXPECT_EQ(window.Stats().characters, 1);

  Picture shot;
  ASSERT_TRUE(Picture::LoadPng(path, shot, error)) << error;
  std::remove(path.c_str());
  ASSERT_EQ(shot.width, 540);
  ASSERT_EQ(shot.height, 960);

  // The sky is at the top of the picture, the track below it.
  Color sky = shot.GetPixel(20, 150);
  EXPECT_TRUE(Near(sky, scene.camera->backgroundColor)) << Text(sky);
  glm::ivec2 groundPixel = scene.PixelOf({0, 0, 6}, shot);
  Color ground = shot.GetPixel(groundPixel.x, groundPixel.y);
  EXPECT_TRUE(Green(ground)) << Text(ground);

  // The top of the orange box and the blue figure's body.
  glm::ivec2 boxTop = scene.PixelOf(scene.box->GetTransform().Position() + glm::vec3(0, 0.76f, 0), shot);
  EXPECT_TRUE(Orange(shot.GetPixel(boxTop.x, boxTop.y))) << Text(shot.GetPixel(boxTop.x, boxTop.y));
  glm::ivec2 body = scene.PixelOf(scene.character->GetTransform().Position() + glm::vec3(0, 0.15f, 0), shot);
  Region around{body.x - 12, body.y - 12, body.x + 12, body.y + 12};
  EXPECT_GT(Count(shot, around, Blue), 200)
      << "pixel " << body.x << ", " << body.y << " " << Text(shot.GetPixel(body.x, body.y));

  // A shadow darkens the ground around the figure's feet.
  glm::vec3 feet = scene.character->GetTransform().Position() - glm::vec3(0, 1.2f, 0);
  glm::ivec2 f = scene.PixelOf(feet, shot);
  Region underFeet{f.x - 20, f.y - 12, f.x + 20, f.y + 12};
  int shaded = Count(shot, underFeet, [&](const Color& c) { return Green(c) && c.g < ground.g * 0.85f; });
  EXPECT_GT(shaded, 20);
  glm::ivec2 open = scene.PixelOf(feet + glm::vec3(-2, 0, 0), shot);
  Region plain{open.x - 20, open.y - 12, open.x + 20, open.y + 12};
  EXPECT_EQ(Count(shot, plain, [&](const Color& c) { return Green(c) && c.g < ground.g * 0.85f; }), 0);

  // The title: white letters ringed in black, in its rectangle only.
  Region title = RegionOf(scene.titleRect->ScreenRect(), shot);
  auto white = [](const Color& c) { return c.r > 0.9f && c.g > 0.9f && c.b > 0.9f; };
  auto black = [](const Color& c) { return c.r < 0.15f && c.g < 0.15f && c.b < 0.15f; };
  EXPECT_GT(Count(shot, title, white), 500);
  EXPECT_GT(Count(shot, title, black), 300);
  Region belowTitle{title.x0, title.y1 + 10, title.x1, title.y1 + 60};
  EXPECT_EQ(Count(shot, belowTitle, white), 0);

  // The bar is filled over its left half only.
  Region bar = RegionOf(scene.barRect->ScreenRect(), shot);
  auto red = [](const Color& c) { return c.r > 0.8f && c.g < 0.2f && c.b < 0.2f; };
  int width = bar.x1 - bar.x0;
  Region leftHalf{bar.x0 + 4, bar.y0 + 4, bar.x0 + width / 2 - 4, bar.y1 - 4};
  Region rightHalf{bar.x0 + width / 2 + 4, bar.y0 + 4, bar.x1 - 4, bar.y1 - 4};
  int leftArea = (leftHalf.x1 - leftHalf.x0) * (leftHalf.y1 - leftHalf.y0);
  EXPECT_EQ(Count(shot, leftHalf, red), leftArea);
  EXPECT_EQ(Count(shot, rightHalf, red), 0);
}

// Two digits set in the same font take the same room, so the title's texture
// is refilled in place as its text changes.
TEST_F(GameWindowTest, ATextChangedToOneOfTheSameSizeShowsTheNewText) {
  TestScene scene(world);
  ui::Label* title = scene.titleRect->Owner().GetComponent<ui::Label>();
  ASSERT_NE(title, nullptr);
  window.Attach(world);
  auto shoot = [&](const char* text) {
    title->text = text;
    window.PumpEvents();
    world.Frame(1.0f / 60);
    Picture picture = window.ReadPixels();
    window.SwapAndPace();
    Region r = RegionOf(scene.titleRect->ScreenRect(), picture);
    std::vector<std::uint8_t> pixels;
    for (int y = r.y0; y < r.y1; ++y) {
      for (int x = r.x0; x < r.x1; ++x) {
        const std::uint8_t* p = &picture.rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(picture.width) +
                                               static_cast<std::size_t>(x)) *
                                              4];
        pixels.insert(pixels.end(), p, p + 4);
      }
    }
    return pixels;
  };
  std::vector<std::uint8_t> first = shoot("49");
  std::vector<std::uint8_t> changed = shoot("50");
  std::vector<std::uint8_t> back = shoot("49");
  window.Detach();
  EXPECT_NE(changed, first) << "the title still shows 49";
  EXPECT_EQ(back, first) << "49 set again is not 49 as first drawn";
}

TEST_F(GameWindowTest, FixedStepsMoveTheGameByFramesWhateverTheClockSays) {
  TestScene scene(world);
  WindowLoopOptions options;
  options.frames = 9;
  options.frameRate = 30;
  options.fixedSteps = true;
  // A slow frame on the clock: without fixed steps it would count for more.
  options.beforeFrame = [](World&, int frame) {
    if (frame == 4) std::this_thread::sleep_for(std::chrono::milliseconds(120));
  };
  std::string error;
  ASSERT_TRUE(RunWindowLoop(world, window, options, error)) << error;
  EXPECT_NEAR(world.GameTime(), 9.0 / 30.0, 1e-5);
}

TEST_F(GameWindowTest, AShownInterstitialCoversTheGameUntilItsCloseControlIsPressed) {
  // The ad settings are shared beyond this test, so they are kept here and put back at its end.
  AdsSettings saved = InterstitialAd::Settings();
  AdsSettings settings;
  settings.loadImmediately = true;
  // With no countdown the first press on the close control counts.
  settings.showSeconds = 0;
  InterstitialAd::Configure(settings);

  TestScene scene(world);
  window.Attach(world);
  // Runs one frame by hand in place of RunWindowLoop. The pixels must be read before the swap,
  // because the back buffer's contents are undefined once it has been swapped.
  auto frame = [&]() {
    window.PumpEvents();
    world.Frame(1.0f / 60);
    Picture picture = window.ReadPixels();
    window.SwapAndPace();
    return picture;
  };
  Picture before = frame();
  glm::ivec2 boxTop = scene.PixelOf(scene.box->GetTransform().Position() + glm::vec3(0, 0.76f, 0), before);
  // Establishes that the box can be seen at this pixel before the ad appears. The later checks at
  // the same pixel mean nothing without that.
  ASSERT_TRUE(Orange(before.GetPixel(boxTop.x, boxTop.y)));

  InterstitialAd ad("test-unit");
  ad.Load(AdRequest{});
  ad.Show();
  EXPECT_TRUE(window.Ad().Visible()) << "the window presents shown ads";
  EXPECT_EQ(window.Ad().AdUnitId(), "test-unit");
  Picture covered = frame();
  EXPECT_FALSE(Near(covered.GetPixel(boxTop.x, boxTop.y), before.GetPixel(boxTop.x, boxTop.y)));
  Color edge = covered.GetPixel(10, 700);
  EXPECT_TRUE(edge.r < 0.15f && edge.g < 0.15f && edge.b < 0.15f) << "the dark backdrop: " << Text(edge);
  Color centre = covered.GetPixel(270, 480);
  EXPECT_TRUE(centre.r > 0.8f && centre.g > 0.6f && centre.b < 0.4f) << "the card: " << Text(centre);
  glm::vec2 screen(Screen::Width(), Screen::Height());
  glm::vec2 close = AdOverlay::CloseRect(screen).Center();
  // Samples 12 pixels to the right of the control's centre, to land on the disc and not on the
  // mark in its middle. The row is flipped as in PixelOf, because the control's rectangle has a
  // bottom-left origin.
  Color mark = covered.GetPixel(static_cast<int>(close.x) + 12, covered.height - 1 - static_cast<int>(close.y));
  EXPECT_GT(mark.r, 0.7f) << "the light disc of the close control";

  // The press goes straight to the overlay and not through the window's events, so what is tested
  // is the closing and the redraw after it.
  EXPECT_TRUE(window.Ad().Press(close, screen));
  EXPECT_FALSE(window.Ad().Visible());
  Picture after = frame();
  EXPECT_TRUE(Orange(after.GetPixel(boxTop.x, boxTop.y)));
  window.Detach();
  InterstitialAd::Configure(saved);
}

// A clip cuts the images and text under it to its rectangle on the screen;
// what comes after it is drawn whole.
TEST_F(GameWindowTest, AClipCutsTheInterfaceUnderItToItsRectangle) {
  // No camera: the frame is cleared to black. Canvas units are half a pixel.
  ui::Canvas& canvas = ui::CreateCanvas(world.ActiveScene());
  ui::LayoutRect& frameRect = ui::CreateElement(canvas.Owner(), "Frame");
  frameRect.SetSizeDelta({200, 200});  // pixels 220..320 across, 430..530 up
  frameRect.Owner().AddComponent<ui::RectClip>();
  ui::LayoutRect& wide = ui::CreateElement(frameRect.Owner(), "Wide");
  wide.SetSizeDelta({600, 600});
  wide.Owner().AddComponent<ui::Image>().color = {1, 0, 0, 1};
  auto& letters = ui::CreateElement(frameRect.Owner(), "Letters").Owner().AddComponent<ui::Label>();
  letters.GetLayoutRect()->SetSizeDelta({1000, 300});
  letters.text = "WWWWWW";
  letters.fontSize = 160;
  letters.color = {0, 1, 0, 1};
  ui::LayoutRect& after = ui::CreateElement(canvas.Owner(), "After");
  after.SetSizeDelta({600, 100});
  after.SetAnchoredPosition({0, -400});  // pixels 120..420 across, 255..305 up
  after.Owner().AddComponent<ui::Image>().color = {0, 0, 1, 1};

  window.Attach(world);
  window.PumpEvents();
  world.Frame(1.0f / 60);
  Picture shot = window.ReadPixels();
  window.SwapAndPace();
  window.Detach();

  auto red = [](const Color& c) { return c.r > 0.9f && c.g < 0.1f && c.b < 0.1f; };
  auto green = [](const Color& c) { return c.g > 0.5f && c.r < 0.5f && c.b < 0.1f; };
  auto blue = [](const Color& c) { return c.b > 0.9f && c.r < 0.1f && c.g < 0.1f; };
  auto lit = [](const Color& c) { return c.r > 0.05f || c.g > 0.05f || c.b > 0.05f; };
  // Picture rows run from the top: the frame is rows 430..530 of 960 too.
  Region inside{220, 430, 320, 530};
  int area = 100 * 100;
  EXPECT_EQ(Count(shot, inside, lit), area);
  EXPECT_GT(Count(shot, inside, red), 1000);
  EXPECT_GT(Count(shot, inside, green), 500) << "the letters are drawn inside";
  // Around the frame, where the wide image and the letters would reach uncut.
  for (const Region& outside : {Region{100, 380, 218, 580}, Region{322, 380, 440, 580}, Region{220, 380, 320, 428},
                                Region{220, 532, 320, 580}}) {
    EXPECT_EQ(Count(shot, outside, lit), 0) << outside.x0 << ", " << outside.y0;
  }
  Region afterRegion{122, 657, 418, 703};
  EXPECT_EQ(Count(shot, afterRegion, blue), (418 - 122) * (703 - 657)) << "not cut";
}

// A box (lit per vertex, its faces being flat) and a sphere (lit per pixel)
// ahead of a camera at the origin, in one material, with a figure between
// them whose shadow is a quad in the same fog.
struct ShadingScene {
  // Owns the one material that the box, the sphere and the figure share through plain pointers, so
  // it has to outlive the frames drawn.
  std::vector<std::unique_ptr<Material>> materials;
  Camera* camera = nullptr;
  Light* sun = nullptr;
  SceneObject* box = nullptr;
  SceneObject* sphere = nullptr;

  ShadingScene(World& world, const char* shader, const Color& color) {
    Scene& scene = world.ActiveScene();
    SceneObject& cameraObject = scene.CreateObject("Camera");
    cameraObject.SetTag(Camera::MAIN_CAMERA_TAG);
    cameraObject.GetTransform().LookAt({0, 0, 1});
    camera = &cameraObject.AddComponent<Camera>();
    camera->backgroundColor = Color::Black();
    SceneObject& sunObject = scene.CreateObject("Sun");
    sunObject.GetTransform().SetEulerAngles({30, -40, 0});
    sun = &sunObject.AddComponent<Light>();
    materials.push_back(std::make_unique<Material>(shader));
    materials.back()->SetColor(Material::BASE_COLOR, color);
    box = &scene.CreateObject("Box");
    box->GetTransform().SetPosition({-2, 0, 20});
    box->GetTransform().SetLocalScale({2, 2, 2});
    box->AddComponent<MeshRenderer>().SetSharedMaterial(materials.back().get());
    sphere = &scene.CreateObject("Sphere");
    sphere->GetTransform().SetPosition({2, 0, 16});
    sphere->GetTransform().SetLocalScale({3, 3, 3});
    auto& ball = sphere->AddComponent<MeshRenderer>();
    ball.mesh = MeshKind::Sphere;
    ball.SetSharedMaterial(materials.back().get());
    SceneObject& figure = scene.CreateObject("Figure");
    figure.GetTransform().SetPosition({0, -1.5f, 10});
    figure.AddComponent<SkinnedMeshRenderer>().SetSharedMaterial(materials.back().get());
  }

  // The middle of the box's face and the point of the sphere nearest the camera.
  glm::vec3 BoxPoint() const { return box->GetTransform().Position() - glm::vec3(0, 0, 1); }
  // A scale of 3 makes the radius 1.5. With the camera at the origin, the nearest point lies 1.5
  // back along the line from the centre to the origin: from (2, 0, 16) that is about (1.81, 0,
  // 14.51).
  glm::vec3 SpherePoint() const {
    glm::vec3 centre = sphere->GetTransform().Position();
    return centre - glm::normalize(centre) * 1.5f;
  }
  Color At(const Picture& picture, const glm::vec3& world) const {
    glm::vec3 p = camera->WorldToScreenPoint(world);
    return picture.GetPixel(static_cast<int>(p.x), picture.height - 1 - static_cast<int>(p.y));
  }
};

// Slightly stricter than Near, as the colours compared here are calculated and not just
// recognised.
bool Matches(const Color& a, const Color& b) {
  return std::abs(a.r - b.r) < 0.025f && std::abs(a.g - b.g) < 0.025f && std::abs(a.b - b.b) < 0.025f;
}

// Blends from a at t 0 to b at t 1 and sets alpha to 1. Red and blue at 0.25 give (0.75, 0, 0.25).
Color Mix(const Color& a, const Color& b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1};
}

TEST_F(GameWindowTest, EveryFogModeTintsMeshesByDistanceAsTheSettingsSay) {
  const Color red{1, 0, 0, 1};
  ShadingScene scene(world, Material::UNLIT_SHADER, red);
  RenderSettings& settings = RenderSettings::Current();
  settings.fogColor = {0, 0, 1, 1};
  window.Attach(world);
  // A mode uses either the density or the start and end distances; a row leaves the fields its
  // mode does not need at 0.
  struct Case {
    bool fog;
    FogMode mode;
    float density, start, end;
  };
  // The numbers are picked to give partly fogged surfaces. The box point is about 19.1 away, so by
  // the usual linear formula from 5 to 40 its share is (19.1 - 5) / 35, about 0.4.
  const Case cases[] = {{false, FogMode::Linear, 0, 0, 0},
                        {true, FogMode::Linear, 0, 5, 40},
                        {true, FogMode::Exponential, 0.05f, 0, 0},
                        {true, FogMode::ExponentialSquared, 0.04f, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fog ? static_cast<int>(c.mode) : -1);
    settings.fog = c.fog;
    settings.fogMode = c.mode;
    settings.fogDensity = c.density;
    settings.fogStart = c.start;
    settings.fogEnd = c.end;
    // A new capture for each case, so an error logged while drawing is reported under the fog mode
    // that caused it.
    LogCapture log;
    window.PumpEvents();
    world.Frame(1.0f / 60);
    Picture picture = window.ReadPixels();
    window.SwapAndPace();
    EXPECT_EQ(log.Count(LogLevel::Error), 0) << (log.Entries().empty() ? "" : log.Entries()[0].message);
    for (const glm::vec3& point : {scene.BoxPoint(), scene.SpherePoint()}) {
      // The distance is simply the length of the point, because the camera is at the origin. The
      // settings' own calculation is what the drawn pixel is held against.
      float amount = settings.FogAmount(glm::length(point));
      // Works both ways: with fog on, the share must lie between 0.2 and 0.8, where a wrong
      // formula shows, and with fog off it must lie outside that range.
      EXPECT_EQ(amount > 0.2f && amount < 0.8f, c.fog) << "the cases must show the fog";
      Color expected = Mix(red, settings.fogColor, amount);
      Color seen = scene.At(picture, point);
      EXPECT_TRUE(Matches(seen, expected)) << "at z " << point.z << ": " << Text(seen) << ", not " << Text(expected);
    }
  }
  window.Detach();
}

// The sphere lies wholly nearer than where the fog starts; the box reaches
// past it, its near face a little.
TEST_F(GameWindowTest, LinearFogLeavesWhatIsNearerThanItsStartClearAndTintsWhatReachesPastIt) {
  const Color red{1, 0, 0, 1};
  ShadingScene scene(world, Material::UNLIT_SHADER, red);
  RenderSettings& settings = RenderSettings::Current();
  settings.fog = true;
  settings.fogMode = FogMode::Linear;
  settings.fogColor = {0, 0, 1, 1};
  settings.fogStart = 18.8f;
  settings.fogEnd = 19.6f;
  window.Attach(world);
  LogCapture log;
  window.PumpEvents();
  world.Frame(1.0f / 60);
  Picture picture = window.ReadPixels();
  window.SwapAndPace();
  window.Detach();
  EXPECT_EQ(log.Count(LogLevel::Error), 0) << (log.Entries().empty() ? "" : log.Entries()[0].message);
  float boxFog = settings.FogAmount(glm::length(scene.BoxPoint()));
  ASSERT_GT(boxFog, 0.2f);
  ASSERT_LT(boxFog, 0.8f);
  Color box = scene.At(picture, scene.BoxPoint());
  EXPECT_TRUE(Matches(box, Mix(red, settings.fogColor, boxFog))) << Text(box);
  Color sphere = scene.At(picture, scene.SpherePoint());
  EXPECT_TRUE(Matches(sphere, red)) << Text(sphere);
}

TEST_F(GameWindowTest, TheSunAndPointLightsLightFlatAndRoundMeshesAlike) {
  const Color paint{1, 0.5f, 0.25f, 1};
  ShadingScene scene(world, Material::LIT_SHADER, paint);
  RenderSettings::Current().ambientColor = {0.2f, 0.2f, 0.2f, 1};
  window.Attach(world);
  auto frame = [&]() {
    window.PumpEvents();
    world.Frame(1.0f / 60);
    Picture picture = window.ReadPixels();
    window.SwapAndPace();
    return picture;
  };
  // The paint scaled by an amount of light. An amount of 0.7 gives (0.7, 0.35, 0.175).
  auto lit = [&](float light) { return Color{paint.r * light, paint.g * light, paint.b * light, 1}; };

  // The sun alone: ambient plus the sun by the angle of the surface.
  glm::vec3 towardsSun = -scene.sun->GetTransform().Forward();
  Picture sunny = frame();
  // Pairs each sampled point with the outward normal there: straight back at the camera's side for
  // the box, and from the centre towards the origin for the sphere.
  const std::pair<glm::vec3, glm::vec3> surfaces[] = {
      {scene.BoxPoint(), {0, 0, -1}}, {scene.SpherePoint(), -glm::normalize(scene.sphere->GetTransform().Position())}};
  for (const auto& [point, normal] : surfaces) {
    // Ambient 0.2 plus the cosine between normal and sun, cut off at 0 for a surface turned away.
    // The scene leaves the sun's intensity at its default, which this sum takes to be 1.
    Color expected = lit(0.2f + std::max(glm::dot(normal, towardsSun), 0.0f));
    Color seen = scene.At(sunny, point);
    EXPECT_TRUE(Matches(seen, expected)) << "at z " << point.z << ": " << Text(seen) << ", not " << Text(expected);
  }

  // A point light just in front of each, the sun out and no ambient: the
  // light fades across the box's flat face as it does across the sphere.
  scene.sun->intensity = 0;
  RenderSettings::Current().ambientColor = Color::Black();
  const float range = 4;
  // Each lamp sits 1.5 in front of its own surface and reaches 4. The other surface is at least
  // 4.8 away from it, so the two lamps do not add up at the sampled points.
  for (const auto& surface : surfaces) {
    SceneObject& lamp = world.ActiveScene().CreateObject("Lamp");
    lamp.GetTransform().SetPosition(surface.first + glm::vec3(0, 0, -1.5f));
    Light& light = lamp.AddComponent<Light>();
    light.type = LightType::Point;
    light.range = range;
  }
  Picture lamps = frame();
  for (const auto& [point, normal] : surfaces) {
    glm::vec3 toLamp(0, 0, -1.5f);
    // At 1.5 of a range of 4 the fade is 0.625, and its square is about 0.39. The box's face meets
    // the lamp head on, so its red should be about 0.39 and its green half that.
    float fade = 1 - 1.5f / range;
    Color expected = lit(glm::dot(normal, glm::normalize(toLamp)) * fade * fade);
    Color seen = scene.At(lamps, point);
    EXPECT_TRUE(Matches(seen, expected)) << "at z " << point.z << ": " << Text(seen) << ", not " << Text(expected);
  }
  // Still on the face, whose half width is 1, but about 1.97 from the lamp and at a slant. The
  // same formula gives about 0.2 there against 0.39 in the middle, well beyond the 0.1 demanded.
  glm::vec3 corner = scene.BoxPoint() + glm::vec3(-0.9f, 0.9f, 0);
  EXPECT_LT(scene.At(lamps, corner).r, scene.At(lamps, scene.BoxPoint()).r - 0.1f) << "the box's face is evenly lit";
  window.Detach();
}

}  // namespace
}  // namespace platform
