// The panel that turns presses on its area into the game's input events:
// input start, per-frame move (as a delta) and position, input end, tap and
// four swipes. Positions and deltas are in inches of screen, so thresholds
// mean the same physical distance on every device.
#pragma once

#include <glm/vec2.hpp>

#include "platform/event.h"
#include "platform/ui/panel.h"

namespace Hypercasual::Core {

// An event carrying one vector2: a position or a movement, inches of screen.
class InputEvent : public platform::Event<glm::vec2> {};

class InputPanel : public platform::ui::Panel {
 public:
  // Inches the finger has to travel from where the press began, along one
  // axis, before a swipe is reported.
  static constexpr float SWIPE_DISTANCE = 0.1f;

  InputEvent OnTap;                // where a press ended without a swipe
  InputEvent OnInputStart;         // where a press began
  InputEvent OnInputEnd;           // where a press ended
  InputEvent OnInputMove;          // movement since the previous frame (also zero)
  InputEvent OnInputMovePosition;  // the current position, every frame of a press
  platform::Event<> OnSwipeLeft;
  platform::Event<> OnSwipeRight;
  platform::Event<> OnSwipeUp;
  platform::Event<> OnSwipeDown;

  void OnPointerDown(const platform::ui::PointerEvent& event) override;
  void OnPointerUp(const platform::ui::PointerEvent& event) override;

  // Reports at most one horizontal and one vertical swipe, the first time
  // the press passes SWIPE_DISTANCE; nothing more until the next press.
  void CheckForSwipes();
  // Pixels from the bottom-left corner: the first touch, else the mouse.
  glm::vec2 GetCurrentInputScreenPosition() const;
  // Inches from the bottom-left corner.
  glm::vec2 GetCurrentInputDpiPosition() const;

 protected:
  void PanelUpdate() override;

 private:
  glm::vec2 startingInputPosition{0, 0};  // inches; where the current press began
  glm::vec2 previousInputPosition{0, 0};  // inches; the position of the last update
  bool isInputActive = false;
  bool isSwipeDetected = false;  // a swipe was reported during the current press
};

}  // namespace Hypercasual::Core
