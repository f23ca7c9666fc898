// Buttons: a press and a release on the same button is a click, which calls
// the click listeners in the order they were added. The button takes the
// pointer through a raycast-target graphic at or below it.
#pragma once

#include "platform/event.h"
#include "platform/scene/component.h"
#include "platform/ui/pointer.h"

namespace platform::ui {

class Button : public Component, public PointerHandler {
 public:
  bool interactable = true;  // false: clicks are ignored
  Event<> onClick;

  // A click from code, as if pressed and released (ignored when not interactable).
  void Click();

  void OnPointerClick(const PointerEvent& event) override;

  void Describe(FieldVisitor& visitor) override;
};

}  // namespace platform::ui
