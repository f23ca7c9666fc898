/*
 * Sends pointer clicks and clicks from code through one check before the listeners are called.
 */
#include "platform/ui/button.h"

namespace platform::ui {

void Button::Click() {
  if (interactable && IsActiveAndEnabled()) onClick.Invoke();
}

void Button::OnPointerClick(const PointerEvent& event) {
  (void)event;
  Click();
}

void Button::Describe(FieldVisitor& visitor) { VisitField(visitor, "interactable", interactable); }

}  // namespace platform::ui
