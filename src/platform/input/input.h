// Touch and mouse input of the running world.
//
// Devices do not write the touch list directly: the window layer (SDL, see
// sdl_input.h) and tests (ScriptedFinger) queue raw input, and the input
// system applies the queue once a frame, in the frame's Input phase. The
// touch list and the mouse state therefore stay the same during all of a
// frame's engine calls.
//
// Every press is seen for at least one frame: a finger that goes down and up
// between two frames is Began in one frame and Ended in the next.
//
// Positions are pixels with the origin at the bottom-left corner of the
// screen; divide by platform::Screen::Dpi() for inches.
#pragma once

#include <glm/vec2.hpp>
#include <vector>

#include "platform/input/touch.h"
#include "platform/scene/world.h"

namespace platform {

// One device event, waiting for the next frame's Input phase.
struct RawInput {
  enum class Kind { FingerDown, FingerMove, FingerUp, FingerCancel, MouseMove, MouseButtonDown, MouseButtonUp };
  Kind kind = Kind::FingerDown;
  // Finger id (0 or more) for finger events; button (0 left, 1 right,
  // 2 middle) for mouse button events.
  int id = 0;
  glm::vec2 position{0, 0};  // pixels, bottom-left origin; unused by FingerCancel
  // A mouse button let go because the window lost the focus, not by the user.
  bool canceled = false;
};

class Input {
 public:
  // The finger id of the mouse while it acts as a finger.
  static constexpr int MOUSE_FINGER_ID = -1;
  static constexpr int MOUSE_BUTTON_COUNT = 3;

  // This frame's touches, first touch first (in the order the fingers went
  // down). Ended and canceled touches are listed in the frame they end.
  static int TouchCount();
  // `index` in 0..TouchCount()-1.
  static const Touch& GetTouch(int index);
  static const std::vector<Touch>& Touches();

  static glm::vec2 MousePosition();
  // Held this frame; went down this frame; went up this frame.
  static bool GetMouseButton(int button);
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButtonUp(int button);

  // The first touch's position, or the mouse position when no finger is down.
  static glm::vec2 PointerPosition();

  // While on (the default), the left mouse button is also a touch with the
  // id MOUSE_FINGER_ID, so a desktop mouse plays like a finger.
  static bool MouseActsAsFinger();
  static void SetMouseActsAsFinger(bool on);

  // Applied at the next frame's Input phase, in the order queued.
  static void Queue(const RawInput& event);
};

// The state behind Input, one per world, made on first use.
class InputSystem final : public FrameSystem {
 public:
  InputSystem();
  ~InputSystem() override;
  InputSystem(const InputSystem&) = delete;
  InputSystem& operator=(const InputSystem&) = delete;

  static InputSystem& Get();

  void OnPhase(FramePhase phase, float dt) override;
  // Applies the queued input for the current frame. Runs once per frame;
  // systems that read input in the Input phase call it so that the order in
  // which systems were added does not matter.
  void Update();

  const std::vector<Touch>& Touches() const { return touches_; }
  glm::vec2 MousePosition() const { return mouse_.position; }
  bool MouseHeld(int button) const;
  bool MouseDown(int button) const;
  bool MouseUp(int button) const;
  bool MouseActsAsFinger() const { return mouseAsFinger_; }
  void SetMouseActsAsFinger(bool on);
  void Queue(const RawInput& event) { queue_.push_back(event); }

 private:
  enum class Result { Applied, Deferred };
  Result Apply(const RawInput& event);
  Result FingerDown(int id, glm::vec2 position);
  Result FingerMove(int id, glm::vec2 position);
  Result FingerEnd(int id, glm::vec2 position, TouchPhase phase);
  int IndexOf(int fingerId) const;

  World* world_;
  int updatedFrame_ = -1;
  std::vector<RawInput> queue_;
  std::vector<Touch> touches_;
  // Where each touch was at the end of the last frame, by index into touches_.
  std::vector<glm::vec2> previous_;
  struct Mouse {
    glm::vec2 position{0, 0};
    bool held[Input::MOUSE_BUTTON_COUNT] = {};
    bool down[Input::MOUSE_BUTTON_COUNT] = {};
    bool up[Input::MOUSE_BUTTON_COUNT] = {};
  } mouse_;
  bool mouseAsFinger_ = true;
};

}  // namespace platform
