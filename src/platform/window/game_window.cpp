/*
 * Opens an SDL window with an OpenGL context and connects it to a world: events go in, frames come
 * out. PumpEvents offers input to the advertisement first and queues the rest for the current
 * world; the attached world then calls back through OnPhase to draw, and SwapAndPace shows the
 * frame and measures the time for the next one. Open redirects process-wide state (screen size and
 * density, label metrics, the ad presenter) to this window, and Close puts it back or clears it.
 * The GL calls need the context that Open made current.
 */
#include "platform/window/game_window.h"

#include <SDL.h>

#include "platform/render/gl/gl_api.h"

#if defined(__linux__)
#include <dlfcn.h>
#include <link.h>
#endif

#include <algorithm>
#include <cassert>
#include <chrono>
#include <cmath>
#include <cstring>
#include <thread>
#include <vector>

#include "platform/device/ads.h"
#include "platform/input/device_input.h"
#include "platform/input/sdl_input.h"
#include "platform/log.h"
#include "platform/ui/label.h"
#include "platform/ui/ui_system.h"

namespace platform {

using Clock = std::chrono::steady_clock;

namespace {

// Mesa's GL drivers, once loaded, stay loaded for the life of the process:
// unloading them when the window closes strands their own allocations (the
// sanitizer builds report them as leaks), and opening a window again would
// only load them again.
[[maybe_unused]] void KeepGlDriversLoaded() {
#if defined(__linux__)
  // RTLD_NOLOAD yields a handle only for a library that is already loaded, and RTLD_NODELETE marks
  // it to stay. The dlclose just gives back the reference taken here. Returning 0 continues the
  // walk to the next library.
  dl_iterate_phdr(
      [](dl_phdr_info* info, std::size_t, void*) {
        const char* name = info->dlpi_name;
        if (name && (std::strstr(name, "_dri.so") || std::strstr(name, "libgallium"))) {
          if (void* handle = dlopen(name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE)) dlclose(handle);
        }
        return 0;
      },
      nullptr);
#endif
}

}  // namespace

// Everything the window owns or borrows. The world is borrowed; the SDL window and context are
// released by GameWindow::Close, not by a destructor here.
struct GameWindowImpl {
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  gl::GlRenderer renderer;
  DrawList interface;  // refilled every drawn frame
  AdOverlay ad;
  World* world = nullptr;
  bool open = false;
  // Apart from `open`, because an Open that fails halfway must still shut down the SDL subsystems
  // it started.
  bool sdlStarted = false;
  bool closeRequested = false;
  // Tells ReadPixels which buffer holds the newest frame.
  bool renderedSinceSwap = false;
  glm::ivec2 savedScreen{Screen::DEFAULT_WIDTH, Screen::DEFAULT_HEIGHT};
  float savedDpi = Screen::DEFAULT_DPI;
  // Pacing.
  bool paced = false;
  // When the current frame was due, kept apart from `lastSwap`, the time it really finished.
  Clock::time_point deadline;
  Clock::time_point lastSwap;
  Clock::time_point lastRender;
  bool rendered = false;
  // Presses the advertisement took: their releases are its too.
  bool adWasVisible = false;
  std::vector<SDL_FingerID> adFingers;
  bool adButtons[8] = {};

  glm::vec2 ScreenSize() const { return {static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())}; }

  void UpdateScreen() {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window, &w, &h);
    // A drawable of zero size, as a minimised window may report, is ignored and Screen keeps its
    // last usable size.
    if (w > 0 && h > 0 && (w != Screen::Width() || h != Screen::Height())) Screen::SetSize(w, h);
  }

  void UpdateDpi() {
    float dpi = 0;
    int display = SDL_GetWindowDisplayIndex(window);
    if (display < 0 || SDL_GetDisplayDPI(display, &dpi, nullptr, nullptr) != 0) dpi = 0;
#if defined(__EMSCRIPTEN__)
    // The browser reports 96 per CSS pixel, a desktop monitor's density; a
    // phone's CSS pixel is nearer 1/160 inch, and the game is played on phones.
    dpi = dpi / 96.0f * Screen::DEFAULT_DPI;
#endif
    Screen::SetDpi(dpi);  // 0 falls back to the default density
  }

  void RequestQuit() {
    // Remembered even when there is no world to tell, and cleared by the next successful Open.
    closeRequested = true;
    World* target = world ? world : World::CurrentOrNull();
    if (target) target->RequestQuit();
  }

  glm::vec2 MouseToScreen(int x, int y) const {
    int w = 0, h = 0;
    // Mouse events come in window units, which differ from pixels on a dense display: with an
    // 800-unit window over a 1600-pixel drawable, x = 400 lands at pixel 800.
    SDL_GetWindowSize(window, &w, &h);
    return WindowToScreen({static_cast<float>(x), static_cast<float>(y)},
                          {static_cast<float>(w), static_cast<float>(h)}, ScreenSize());
  }

  // True when the event was a press or release that belongs to the advertisement.
  bool RouteToAd(const SDL_Event& e) {
    // A press taken by the ad is remembered by button or finger, because that same press may hide
    // the ad. Its release must still be swallowed then, or the game would see a release without a
    // press.
    switch (e.type) {
      case SDL_MOUSEBUTTONDOWN:
        // Mouse events that SDL makes up from touches are left out here, as the finger events
        // already press the ad.
        if (e.button.which == SDL_TOUCH_MOUSEID || !ad.Visible()) return false;
        // Buttons numbered 8 and up have no slot; their releases belong to the ad only while it
        // shows.
        if (e.button.button < 8) adButtons[e.button.button] = true;
        ad.Press(MouseToScreen(e.button.x, e.button.y), ScreenSize());
        return true;
      case SDL_MOUSEBUTTONUP:
        if (e.button.which == SDL_TOUCH_MOUSEID) return false;
        if (e.button.button < 8 && adButtons[e.button.button]) {
          adButtons[e.button.button] = false;
          return true;
        }
        // Also swallows the release of a button held since before the ad appeared; PumpEvents has
        // told the game of a lost focus instead.
        return ad.Visible();
      case SDL_FINGERDOWN:
        if (!ad.Visible()) return false;
        adFingers.push_back(e.tfinger.fingerId);
        ad.Press(NormalisedToScreen({e.tfinger.x, e.tfinger.y}, ScreenSize()), ScreenSize());
        return true;
      case SDL_FINGERUP:
      case SDL_FINGERMOTION: {
        auto it = std::find(adFingers.begin(), adFingers.end(), e.tfinger.fingerId);
        bool ours = it != adFingers.end();
        // The finger is forgotten only when it lifts, so its motions stay with the ad until then,
        // even after the ad has closed.
        if (ours && e.type == SDL_FINGERUP) adFingers.erase(it);
        return ours || ad.Visible();
      }
      case SDL_MOUSEMOTION:
        return ad.Visible();
      default:
        return false;
    }
  }
};

GameWindow::GameWindow() : impl_(std::make_unique<GameWindowImpl>()) {}

GameWindow::~GameWindow() { Close(); }

bool GameWindow::Open(const WindowSettings& settings, std::string& error) {
  // Opening again starts from nothing, and the values saved below are then the ones from before
  // any window.
  Close();
  GameWindowImpl& w = *impl_;
  // A first click on the window acts, rather than only focusing it.
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
#ifdef SDL_HINT_WINDOWS_DPI_AWARENESS
  // Windows otherwise scales a blurry small drawable up on dense displays.
  SDL_SetHint(SDL_HINT_WINDOWS_DPI_AWARENESS, "permonitorv2");
#endif
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    error = std::string("cannot start SDL video: ") + SDL_GetError();
    return false;
  }
  w.sdlStarted = true;
  auto fail = [&](const std::string& why) {
    // The reason is stored before Close runs. Close copes with a half-finished Open, so every
    // later failure can leave through here.
    error = why;
    Close();
    return false;
  };
  // Without a display SDL falls back to drivers that draw nowhere: the
  // window would run unseen for ever. Only asked for by name do they count.
  if (const char* driver = SDL_GetCurrentVideoDriver();
      driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0) &&
      !SDL_getenv("SDL_VIDEODRIVER")) {
    return fail(std::string(NO_DISPLAY_ERROR) + " (no X11 or Wayland display; SDL would draw to its \"" + driver +
                "\" driver, where nobody sees it)");
  }
#if LOGJAM_GLES
  // WebGL2.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
#else
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
#endif
  // These attributes shape the next window and context, so they must be set before either is
  // created.
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, settings.msaaSamples > 0 ? 1 : 0);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, std::max(settings.msaaSamples, 0));

  int width = std::max(settings.width, 1), height = std::max(settings.height, 1);
  SDL_Rect usable;
  // In the browser the page's layout sizes the canvas.
  if (!LOGJAM_GLES && settings.fitToDisplay && SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 &&
      usable.h > 0 && (width > usable.w || height > usable.h)) {
    // One factor for both sides keeps the proportions, and 0.95 leaves some room around the
    // window. 1080 x 1920 on a usable 1920 x 1050 is limited by height: 0.547 * 0.95 gives 561 x
    // 997.
    double fit = std::min(static_cast<double>(usable.w) / width, static_cast<double>(usable.h) / height) * 0.95;
    width = std::max(1, static_cast<int>(width * fit));
    height = std::max(1, static_cast<int>(height * fit));
  }
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN;
  if (settings.resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (settings.highDpi) flags |= SDL_WINDOW_ALLOW_HIGHDPI;
  w.window =
      SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
  if (!w.window) return fail(std::string("cannot open the window: ") + SDL_GetError());
  w.context = SDL_GL_CreateContext(w.window);
#if LOGJAM_GLES
  if (!w.context) return fail(std::string("cannot create a WebGL2 context: ") + SDL_GetError());
  SDL_GL_MakeCurrent(w.window, w.context);
#else
  if (!w.context) return fail(std::string("cannot create an OpenGL 3.3 core context: ") + SDL_GetError());
  SDL_GL_MakeCurrent(w.window, w.context);
  // Called once the context exists, since creating it is what loads the driver libraries.
  KeepGlDriversLoaded();
  // The version is ten times the major number plus the minor, so 33 means 3.3. The query needs a
  // current context.
  if (epoxy_gl_version() < 33)
    return fail("OpenGL 3.3 is needed; the driver offers " + std::to_string(epoxy_gl_version()));
#endif
  // Some drivers (Xvfb's among them) refuse a swap interval: the pacing still holds.
  SDL_GL_SetSwapInterval(settings.vsync ? 1 : 0);

  // Saved before UpdateScreen and UpdateDpi overwrite them. `open` is set together with them
  // because Close restores the values only when it is true, which also covers a renderer that
  // fails to start.
  w.savedScreen = {Screen::Width(), Screen::Height()};
  w.savedDpi = Screen::Dpi();
  w.open = true;
  w.UpdateScreen();
  w.UpdateDpi();
  if (!w.renderer.Init(settings.renderer, error)) return fail("cannot start the renderer: " + error);
  // Labels measure text with this renderer from now on, so Close takes the pointer back before it
  // destroys the renderer.
  ui::Label::SetTextMetrics(&w.renderer.Text());
  AdOverlay* ad = &w.ad;
  // The presenter holds a bare pointer to the ad inside this window and must be cleared before the
  // window goes.
  InterstitialAd::SetPresenter(
      [ad](const InterstitialAd& shown) { ad->Show(shown.AdUnitId(), InterstitialAd::Settings().showSeconds); });
  w.closeRequested = false;
  // With these cleared, the first swap reports a nominal frame time and the first render does not
  // charge the ad for time spent before it.
  w.paced = false;
  w.rendered = false;
  Log::Info("window open: " + std::to_string(Screen::Width()) + " x " + std::to_string(Screen::Height()) + " pixels, " +
            reinterpret_cast<const char*>(glGetString(GL_RENDERER)) + ", " +
            reinterpret_cast<const char*>(glGetString(GL_VERSION)));
  return true;
}

bool GameWindow::IsOpen() const { return impl_->open; }

// May be called at any time and repeatedly: each step checks what exists. The order is the reverse
// of Open: detach from the world, clear the outside pointers, then destroy the renderer, context,
// window and SDL subsystems.
void GameWindow::Close() {
  GameWindowImpl& w = *impl_;
  Detach();
  if (w.open) {
    InterstitialAd::SetPresenter(nullptr);
    ui::Label::SetTextMetrics(nullptr);
    Screen::SetSize(w.savedScreen.x, w.savedScreen.y);
    Screen::SetDpi(w.savedDpi);
  }
  if (w.context) {
    // The renderer's GL objects can be deleted only while their own context is current, so this
    // comes before both Destroy and the context's deletion.
    SDL_GL_MakeCurrent(w.window, w.context);
    w.renderer.Destroy();
    SDL_GL_DeleteContext(w.context);
    w.context = nullptr;
  }
  if (w.window) {
    SDL_DestroyWindow(w.window);
    w.window = nullptr;
  }
  // SDL counts subsystem starts, so this must match exactly one successful start in Open.
  if (w.sdlStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  w.sdlStarted = false;
  w.open = false;
  w.ad.Hide();
  w.adFingers.clear();
  std::fill(std::begin(w.adButtons), std::end(w.adButtons), false);
}

void GameWindow::Attach(World& world) {
  Detach();
  impl_->world = &world;
  // The world now holds a pointer to this window and reaches it through OnPhase until Detach
  // removes it.
  world.AddSystem(this);
}

// Harmless when nothing is attached. The stored pointer is only compared until it proves to be the
// current world, so one that is gone is not dereferenced.
void GameWindow::Detach() {
  // A world that is already gone has let go of its systems with it.
  if (impl_->world && World::CurrentOrNull() == impl_->world) impl_->world->RemoveSystem(this);
  impl_->world = nullptr;
}

void GameWindow::PumpEvents() {
  GameWindowImpl& w = *impl_;
  if (!w.open) return;
  // The advertisement takes the focus from the game, as on a phone: fingers
  // and buttons held when it appeared are let go.
  if (w.ad.Visible() && !w.adWasVisible && World::CurrentOrNull()) {
    // Sent once per appearance, on the change from hidden to visible, and queued ahead of this
    // pump's real events.
    SDL_Event lost{};
    lost.type = SDL_WINDOWEVENT;
    lost.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    QueueSdlInputEvent(lost);
  }
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    if (e.type == SDL_QUIT) {
      w.RequestQuit();
      continue;
    }
    if (e.type == SDL_WINDOWEVENT) {
      // The `continue` statements here go on to the next event, so closing and resizing end in
      // this switch. Other window events, such as a change of focus, fall through to the world's
      // input.
      switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
          w.RequestQuit();
          continue;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED:
          w.UpdateScreen();
          continue;
        case SDL_WINDOWEVENT_DISPLAY_CHANGED:
          w.UpdateDpi();
          continue;
        default:
          break;
      }
    }
    if (w.RouteToAd(e)) continue;
    // Input belongs to a world; before there is one it has nowhere to go.
    if (World::CurrentOrNull()) QueueSdlInputEvent(e);
  }
  // Recorded after the events, so an ad closed during this pump counts as hidden and the next one
  // to appear takes the focus again.
  w.adWasVisible = w.ad.Visible();
}

// Queues the same made-up event as an appearing ad does; without a window or a world it does
// nothing.
void GameWindow::LoseFocus() {
  if (!impl_->open || !World::CurrentOrNull()) return;
  SDL_Event lost{};
  lost.type = SDL_WINDOWEVENT;
  lost.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  QueueSdlInputEvent(lost);
}

void GameWindow::Render(World& world) {
  GameWindowImpl& w = *impl_;
  if (!w.open) return;
  assert(World::CurrentOrNull() == &world && "the window draws the current world");
  (void)world;
  Clock::time_point now = Clock::now();
  // The ad runs on the real time between renders, independent of the frame time the world is
  // given.
  if (w.rendered) w.ad.Advance(std::chrono::duration<float>(now - w.lastRender).count());
  w.lastRender = now;
  w.rendered = true;
  // Brought up to date first, because the layout follows in FillDrawList and the renderer is given
  // Screen's size.
  w.UpdateScreen();
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  ui::UiSystem::FillDrawList(w.interface);
  w.renderer.Render(Screen::Width(), Screen::Height(), &w.interface, &w.ad);
  w.renderedSinceSwap = true;
}

// Returns the real seconds since the previous swap, waiting included, for use as the next frame's
// time. A closed window returns one nominal period at once, without waiting. A target rate of 0 or
// less also means no waiting, with 1/60 as the nominal period.
float GameWindow::SwapAndPace() {
  GameWindowImpl& w = *impl_;
  World* world = World::CurrentOrNull();
  int rate = world ? world->TargetFrameRate() : 60;
  float fallback = 1.0f / static_cast<float>(rate > 0 ? rate : 60);
  if (!w.open) return fallback;
  SDL_GL_SwapWindow(w.window);
  w.renderedSinceSwap = false;
  Clock::time_point now = Clock::now();
  // In the browser the page's animation frames pace the loop.
  if (rate > 0 && !LOGJAM_GLES) {
    auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / rate));
    if (!w.paced) {
      w.deadline = now;
    } else {
      // Counted from the previous deadline, not from now, so small delays do not add up. At 60
      // frames a second with the last deadline at 100 ms, the new one is 116.7: a swap done at 105
      // sleeps 11.7 ms, one done at 125 goes on at once and keeps the schedule, and one done at
      // 140 is past 133.3 and restarts it from 140.
      w.deadline += period;
      // Far behind (a hitch, a breakpoint): start counting again from now.
      if (now > w.deadline + period) w.deadline = now;
      if (w.deadline > now) std::this_thread::sleep_until(w.deadline);
    }
  }
  // Read again after the sleep so that the result covers the whole frame.
  now = Clock::now();
  float seconds = w.paced ? std::chrono::duration<float>(now - w.lastSwap).count() : fallback;
  w.paced = true;
  w.lastSwap = now;
  return seconds;
}

// Returns an empty picture when the window is closed. Otherwise it copies the newest frame, so it
// works both between Render and the swap and after the swap.
Picture GameWindow::ReadPixels() {
  GameWindowImpl& w = *impl_;
  Picture picture;
  if (!w.open) return picture;
  int width = Screen::Width(), height = Screen::Height();
  std::vector<std::uint8_t> rows(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
#if LOGJAM_GLES
  // WebGL keeps no front buffer to read: only the frame being drawn.
  glReadBuffer(GL_BACK);
#else
  // A drawn frame sits in the back buffer until the swap moves it to the front.
  glReadBuffer(w.renderedSinceSwap ? GL_BACK : GL_FRONT);
#endif
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
  picture.width = width;
  picture.height = height;
  picture.rgba.resize(rows.size());
  // GL reads bottom-up; pictures run from the top.
  const std::size_t stride = static_cast<std::size_t>(width) * 4;
  for (int y = 0; y < height; ++y) {
    // In a picture of height 3, output row 0 comes from GL row 2 and row 2 from GL row 0.
    std::copy_n(rows.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(height - 1 - y) * stride), stride,
                picture.rgba.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(y) * stride));
  }
  // The alpha that blending left in the framebuffer has no meaning in a picture, so each pixel is
  // made opaque.
  for (std::size_t i = 3; i < picture.rgba.size(); i += 4) picture.rgba[i] = 255;
  return picture;
}

bool GameWindow::SaveScreenshot(const std::string& path, std::string& error) {
  if (!impl_->open) {
    error = "no window to take a screenshot of";
    return false;
  }
  return ReadPixels().SavePng(path, error);
}

bool GameWindow::CloseRequested() const { return impl_->closeRequested; }

glm::ivec2 GameWindow::DrawableSize() const {
  // Stays 0 x 0 without a window. This size is in pixels, while WindowSize uses the units of mouse
  // events.
  glm::ivec2 size(0);
  if (impl_->window) SDL_GL_GetDrawableSize(impl_->window, &size.x, &size.y);
  return size;
}

glm::ivec2 GameWindow::WindowSize() const {
  glm::ivec2 size(0);
  if (impl_->window) SDL_GetWindowSize(impl_->window, &size.x, &size.y);
  return size;
}

std::string GameWindow::VideoDriver() const {
  const char* name = impl_->open ? SDL_GetCurrentVideoDriver() : nullptr;
  return name ? name : "";
}

AdOverlay& GameWindow::Ad() { return impl_->ad; }

const gl::FrameStats& GameWindow::Stats() const { return impl_->renderer.Stats(); }

void GameWindow::OnPhase(FramePhase phase, float dt) {
  (void)dt;
  // This is how an attached world gets drawn: its own frame reaches the Render phase and calls
  // back here.
  if (phase == FramePhase::Render && impl_->world) Render(*impl_->world);
}

bool RunWindowLoop(World& world, GameWindow& window, const WindowLoopOptions& options, std::string& error) {
  bool ok = true;
  window.Attach(world);
  int rate = options.frameRate > 0 ? options.frameRate : world.TargetFrameRate();
  // The first frame has no measured time yet, so it gets one nominal period: of the fixed rate if
  // given, else of the world's rate, else 1/60.
  float dt = 1.0f / static_cast<float>(rate > 0 ? rate : 60);
  for (int frame = 1; !world.QuitRequested() && !world.HasQuit(); ++frame) {
    window.PumpEvents();
    // A close request among the events just pumped ends the loop without running another frame.
    if (world.QuitRequested()) break;
    if (options.beforeFrame) options.beforeFrame(world, frame);
    world.Frame(dt);
    // The game asks for its rate on its first frame; a fixed rate wins over it.
    if (options.frameRate > 0) world.SetTargetFrameRate(options.frameRate);
    // Taken after the world has drawn and before the swap. A failed save makes the result false,
    // but the loop runs on.
    if (!options.screenshotPath.empty() && frame == options.screenshotFrame &&
        !window.SaveScreenshot(options.screenshotPath, error)) {
      ok = false;
    }
    dt = window.SwapAndPace();
    // Frames count from 1, so a limit of 3 runs exactly three; 0 or less means no limit.
    if (options.frames > 0 && frame >= options.frames) break;
  }
  // The world may outlive the window, so it must not keep the pointer that Attach gave it.
  window.Detach();
  return ok;
}

}  // namespace platform
