// Pointer events of the user interface. A press goes to the topmost graphic
// under the pointer that is a raycast target (see UiSystem), and from there
// to the nearest object at or above it that has a PointerHandler; every
// active, enabled handler on that object gets the event. The release goes
// to the object that took the press, wherever the pointer is then; a click
// follows when the release is over that same object.
#pragma once

#include <glm/vec2.hpp>

#include "platform/scene/object.h"

namespace platform {
class SceneObject;
}

namespace platform::ui {

struct PointerEvent {
  // The finger id of the touch; Input::MOUSE_FINGER_ID for the mouse.
  int pointerId = 0;
  glm::vec2 position{0, 0};       // screen pixels, bottom-left origin
  glm::vec2 pressPosition{0, 0};  // where the press began
  // The raycast target under the pointer now; none when over nothing.
  Handle<SceneObject> hitObject;
  // The object that took the press.
  Handle<SceneObject> pressObject;
  // Released by the system (focus lost), not by the finger: no click follows.
  bool canceled = false;
};

class PointerHandler {
 public:
  virtual ~PointerHandler() = default;
  virtual void OnPointerDown(const PointerEvent& event) { (void)event; }
  virtual void OnPointerUp(const PointerEvent& event) { (void)event; }
  virtual void OnPointerClick(const PointerEvent& event) { (void)event; }
};

}  // namespace platform::ui
