/*
 * Turns SDL touch, mouse and focus events into RawInput entries on the Input queue.
 * QueueSdlInputEvent picks a case by event type, converts the position to screen pixels and queues
 * at most one entry for a finger or mouse event. A shared state remembers between calls which
 * fingers and buttons are down, so that a focus loss, which names none of them, can end them all.
 */
#include "platform/input/sdl_input.h"

#include <SDL.h>

#include "platform/device/screen.h"
#include "platform/input/device_input.h"
#include "platform/input/input.h"

namespace platform {
namespace {

struct SdlInputState {
  FingerIdMap fingers;
  bool buttonsHeld[Input::MOUSE_BUTTON_COUNT] = {};
};

SdlInputState& State() {
  static SdlInputState state;
  return state;
}

glm::vec2 ScreenSize() { return {static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())}; }

// Touch coordinates come as fractions of the window, top-left origin.
glm::vec2 TouchPosition(const SDL_TouchFingerEvent& e) { return NormalisedToScreen({e.x, e.y}, ScreenSize()); }

// Mouse coordinates come in window points, top-left origin; the drawable may
// have more pixels than the window has points.
glm::vec2 MousePosition(Uint32 windowId, int x, int y) {
  int w = 0;
  int h = 0;
  // An id that matches no window leaves the size at 0 by 0, and WindowToScreen is given that.
  if (SDL_Window* window = SDL_GetWindowFromID(windowId)) SDL_GetWindowSize(window, &w, &h);
  return WindowToScreen({static_cast<float>(x), static_cast<float>(y)}, {static_cast<float>(w), static_cast<float>(h)},
                        ScreenSize());
}

// SDL numbers the middle button 2 and the right one 3, so its values can't serve as indexes here:
// right becomes 1, middle 2, and side buttons -1.
int ButtonIndex(Uint8 sdlButton) {
  switch (sdlButton) {
    case SDL_BUTTON_LEFT:
      return 0;
    case SDL_BUTTON_RIGHT:
      return 1;
    case SDL_BUTTON_MIDDLE:
      return 2;
    default:
      return -1;
  }
}

void CancelEverything() {
  SdlInputState& state = State();
  for (const auto& entry : state.fingers.Fingers()) {
    Input::Queue({RawInput::Kind::FingerCancel, entry.second, {0, 0}, true});
  }
  // Cleared only after the loop, which reads the map. A late motion or lift of a cancelled finger
  // then finds no id and queues nothing.
  state.fingers.Clear();
  for (int b = 0; b < Input::MOUSE_BUTTON_COUNT; ++b) {
    if (!state.buttonsHeld[b]) continue;
    state.buttonsHeld[b] = false;
    // A focus event carries no pointer position, so Input's own is used.
    Input::Queue({RawInput::Kind::MouseButtonUp, b, Input::MousePosition(), true});
  }
}

}  // namespace

bool QueueSdlInputEvent(const SDL_Event& event) {
  SdlInputState& state = State();
  switch (event.type) {
    case SDL_FINGERDOWN:
      Input::Queue({RawInput::Kind::FingerDown, state.fingers.Press(event.tfinger.fingerId),
                    TouchPosition(event.tfinger), false});
      return true;
    case SDL_FINGERMOTION: {
      int id = state.fingers.Find(event.tfinger.fingerId);
      if (id >= 0) Input::Queue({RawInput::Kind::FingerMove, id, TouchPosition(event.tfinger), false});
      return true;
    }
    case SDL_FINGERUP: {
      int id = state.fingers.Release(event.tfinger.fingerId);
      if (id >= 0) Input::Queue({RawInput::Kind::FingerUp, id, TouchPosition(event.tfinger), false});
      return true;
    }
    case SDL_MOUSEMOTION:
      if (event.motion.which == SDL_TOUCH_MOUSEID) return true;
      Input::Queue(
          {RawInput::Kind::MouseMove, 0, MousePosition(event.motion.windowID, event.motion.x, event.motion.y), false});
      return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (event.button.which == SDL_TOUCH_MOUSEID) return true;
      int b = ButtonIndex(event.button.button);
      if (b < 0) return true;
      bool down = event.type == SDL_MOUSEBUTTONDOWN;
      // Kept so that a focus loss releases just the buttons still down.
      state.buttonsHeld[b] = down;
      Input::Queue({down ? RawInput::Kind::MouseButtonDown : RawInput::Kind::MouseButtonUp, b,
                    MousePosition(event.button.windowID, event.button.x, event.button.y), false});
      return true;
    }
    case SDL_WINDOWEVENT:
      // Other window events, such as a resize, are reported as not input.
      if (event.window.event != SDL_WINDOWEVENT_FOCUS_LOST) return false;
      CancelEverything();
      return true;
    default:
      return false;
  }
}

}  // namespace platform
