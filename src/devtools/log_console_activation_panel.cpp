/*
 * Each press starts a routine that waits out the hold and then flips the console object's active
 * flag; a release stops the routine through the stored handle before the flip is reached.
 */
#include "devtools/log_console_activation_panel.h"

#include "devtools/toggle_target.h"

namespace Hypercasual::Core {

// The base call keeps the panel's own fields in the visit; activationHoldProcess is run-time state
// and is left out.
void LogConsoleActivationPanel::Describe(platform::FieldVisitor& visitor) {
  Panel::Describe(visitor);
  platform::VisitField(visitor, "activationHoldTimeSeconds", activationHoldTimeSeconds);
  platform::VisitField(visitor, "logConsoleManager", logConsoleManager);
}

void LogConsoleActivationPanel::OnPointerDown(const platform::ui::PointerEvent& event) {
  Panel::OnPointerDown(event);
  activationHoldProcess = StartRoutine(InvokeAfter(activationHoldTimeSeconds, [this] { ToggleActive(); }));
}

void LogConsoleActivationPanel::OnPointerUp(const platform::ui::PointerEvent& event) {
  Panel::OnPointerUp(event);
  StopRoutine(activationHoldProcess);
}

// An unassigned console handle gives null, which FlipActiveSelf skips, so a full hold then changes
// nothing.
void LogConsoleActivationPanel::ToggleActive() { FlipActiveSelf(logConsoleManager.Get()); }

platform::Routine LogConsoleActivationPanel::InvokeAfter(float seconds, std::function<void()> action) {
  (void)seconds;
  co_await platform::WaitRealSeconds{activationHoldTimeSeconds};
  action();
}

}  // namespace Hypercasual::Core
