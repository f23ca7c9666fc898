// The game's window: an SDL2 window with an OpenGL 3.3 core context, the
// renderer drawing the world into it, input from its events, frame pacing,
// screenshots and the advertisement overlay. Nothing here touches SDL video
// or GL until Open, so a headless run never does.
//
// A frame in the window:
//   window.PumpEvents();        // input queued, window close -> World::RequestQuit()
//   world.Frame(dt);            // draws in its Render phase once Attach(world) was called
//   window.SaveScreenshot(...)  // optional, between the frame and the swap
//   dt = window.SwapAndPace();  // shows it, waits out the frame's share of the target rate
// RunWindowLoop does exactly this.
//
// While open, platform::Screen has the drawable's size in pixels (which is
// more than the window's size in points on a high-density display) and the
// display's density, labels measure with real font metrics, and shown
// interstitial ads appear in the overlay.
#pragma once

#include <functional>
#include <glm/vec2.hpp>
#include <memory>
#include <string>

#include "platform/device/screen.h"
#include "platform/formats/picture.h"
#include "platform/render/gl/gl_renderer.h"
#include "platform/scene/world.h"
#include "platform/window/ad_overlay.h"

namespace platform {

struct WindowSettings {
  std::string title = "Logjam";
  int width = Screen::DEFAULT_WIDTH;    // window size, points (the drawable may have more pixels)
  int height = Screen::DEFAULT_HEIGHT;  // points
  bool resizable = true;
  bool highDpi = true;       // a full-resolution drawable on high-density displays
  bool vsync = true;         // wait for the display's refresh as well (where the driver can)
  bool fitToDisplay = true;  // a window larger than the display's usable area shrinks, keeping its shape
  int msaaSamples = 0;       // multisampling: 0 off, or 2, 4, 8 (costly on software renderers)
  gl::RendererSettings renderer;
};

// The start of Open's error when there is no display to show a window on.
inline constexpr const char* NO_DISPLAY_ERROR = "no display to show the window on";

struct GameWindowImpl;

class GameWindow final : public FrameSystem {
 public:
  GameWindow();
  ~GameWindow() override;
  GameWindow(const GameWindow&) = delete;
  GameWindow& operator=(const GameWindow&) = delete;

  // Opens the window and its renderer; on failure says why and stays closed.
  bool Open(const WindowSettings& settings, std::string& error);
  bool IsOpen() const;
  // Closes the window (detaching it first); the screen size goes back to
  // what it was before Open.
  void Close();

  // Draws `world` in the Render phase of its frames. The world must outlive
  // the attachment (Detach or Close first).
  void Attach(World& world);
  void Detach();

  // Handles the window's events: input is queued for the next frame, a
  // resize updates platform::Screen, closing the window asks the attached
  // (or current) world to quit. Presses go to the advertisement while it shows.
  void PumpEvents();
  // Lets go of every finger and button held, as when the window loses the
  // focus (the browser's tab being hidden, for one).
  void LoseFocus();
  // Draws the current world (which `world` must be) and the overlay.
  void Render(World& world);
  // Shows the frame drawn and waits until 1 / Application::TargetFrameRate()
  // has passed since the last frame (not at all for a rate of 0 or less).
  // Returns the real seconds since the last call: the next frame's length.
  float SwapAndPace();

  // The frame drawn last, rows from the top, opaque. Call between Render
  // and SwapAndPace: after the swap the pixels come from the front buffer.
  Picture ReadPixels();
  // ReadPixels written as a PNG file.
  bool SaveScreenshot(const std::string& path, std::string& error);

  // Whether the user closed the window.
  bool CloseRequested() const;
  // Pixels of the drawable and points of the window.
  glm::ivec2 DrawableSize() const;
  glm::ivec2 WindowSize() const;
  // The SDL video driver in use ("x11", "wayland", "offscreen", ...).
  std::string VideoDriver() const;
  AdOverlay& Ad();
  const gl::FrameStats& Stats() const;

  void OnPhase(FramePhase phase, float dt) override;

 private:
  std::unique_ptr<GameWindowImpl> impl_;
};

struct WindowLoopOptions {
  int frames = 0;              // stop after this many frames; 0: until the world asks to quit
  std::string screenshotPath;  // a PNG written after frame `screenshotFrame`
  int screenshotFrame = 1;     // 1-based
  // Frames per second to pace to, whatever the game asks for; 0: the world's target rate.
  int frameRate = 0;
  // Every frame moves the game on by one frame at that rate whatever the
  // clock says, so a screenshot after frame N shows the same moment of play
  // on a busy machine as on a quiet one.
  bool fixedSteps = false;
  // Called before each frame (1-based), after the events: scripted input.
  std::function<void(World& world, int frame)> beforeFrame;
};

// Runs frames of `world` in the open `window` until the world asks to quit
// or the frame count is reached. The caller then quits the world
// (World::Quit) so the quit calls run. False, with the reason, when the
// screenshot could not be written (the loop still runs to its end).
bool RunWindowLoop(World& world, GameWindow& window, const WindowLoopOptions& options, std::string& error);

}  // namespace platform
