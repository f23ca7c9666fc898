#include "core/input_panel.h"

#include "platform/device/screen.h"
#include "platform/input/input.h"

namespace Hypercasual::Core {

glm::vec2 InputPanel::GetCurrentInputScreenPosition() const {
  // The touch list rather than the pointer event: the event belongs to
  // whichever finger pressed, the game follows the first one down.
  if (platform::Input::TouchCount() > 0) return platform::Input::GetTouch(0).position;
  return platform::Input::MousePosition();
}

glm::vec2 InputPanel::GetCurrentInputDpiPosition() const {
  // Dpi() is never 0: a device that reports no density gets the engine's
  // default one instead, so positions stay finite.
  return GetCurrentInputScreenPosition() / platform::Screen::Dpi();
}

void InputPanel::OnPointerDown(const platform::ui::PointerEvent& event) {
  Panel::OnPointerDown(event);
  OnInputStart.Invoke(GetCurrentInputDpiPosition());
  previousInputPosition = GetCurrentInputDpiPosition();
  startingInputPosition = previousInputPosition;
  isInputActive = true;
  isSwipeDetected = false;
}

void InputPanel::PanelUpdate() {
  if (!isInputActive) return;
  glm::vec2 position = GetCurrentInputDpiPosition();
  glm::vec2 delta = position - previousInputPosition;
  previousInputPosition = position;
  OnInputMove.Invoke(delta);
  OnInputMovePosition.Invoke(position);
  CheckForSwipes();
}

void InputPanel::CheckForSwipes() {
  if (isSwipeDetected) return;
  // Both axes in one check: a diagonal past the threshold reports a
  // horizontal swipe and then a vertical one.
  float dx = previousInputPosition.x - startingInputPosition.x;
  if (dx > SWIPE_DISTANCE) {
    isSwipeDetected = true;
    OnSwipeRight.Invoke();
  } else if (dx < -SWIPE_DISTANCE) {
    isSwipeDetected = true;
    OnSwipeLeft.Invoke();
  }
  float dy = previousInputPosition.y - startingInputPosition.y;  // screen y grows upward
  if (dy > SWIPE_DISTANCE) {
    isSwipeDetected = true;
    OnSwipeUp.Invoke();
  } else if (dy < -SWIPE_DISTANCE) {
    isSwipeDetected = true;
    OnSwipeDown.Invoke();
  }
}

void InputPanel::OnPointerUp(const platform::ui::PointerEvent& event) {
  Panel::OnPointerUp(event);
  isInputActive = false;
  glm::vec2 position = GetCurrentInputDpiPosition();
  OnInputEnd.Invoke(position);
  // Any press that ends without a swipe is a tap, however long it lasted.
  if (!isSwipeDetected) OnTap.Invoke(position);
}

}  // namespace Hypercasual::Core
