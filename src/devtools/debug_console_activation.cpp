/*
 * Toggles the console object when a press is held long enough. Pressing starts a timed routine and
 * releasing stops it, so a shorter press changes nothing; a second full hold flips the console
 * back.
 */
#include "devtools/debug_console_activation.h"

#include "devtools/toggle_target.h"

namespace Hypercasual::Core {

void DebugConsoleActivation::Describe(platform::FieldVisitor& visitor) {
  platform::VisitField(visitor, "activationHoldTimeSeconds", activationHoldTimeSeconds);
  platform::VisitField(visitor, "logConsoleManager", logConsoleManager);
}

void DebugConsoleActivation::OnPointerDown(const platform::ui::PointerEvent& event) {
  (void)event;
  // The routine is kept so that the release can stop it.
  activationHoldProcess = StartRoutine(InvokeAfter(activationHoldTimeSeconds, [this] { ToggleActive(); }));
}

void DebugConsoleActivation::OnPointerUp(const platform::ui::PointerEvent& event) {
  (void)event;
  // A hold that has already fired has ended; stopping it does nothing.
  StopRoutine(activationHoldProcess);
}

void DebugConsoleActivation::ToggleActive() { FlipActiveSelf(logConsoleManager.Get()); }

// The action is taken by value because the coroutine's copy must outlive the call while it waits.
platform::Routine DebugConsoleActivation::InvokeAfter(float seconds, std::function<void()> action) {
  (void)seconds;
  co_await platform::WaitRealSeconds{activationHoldTimeSeconds};
  action();
}

}  // namespace Hypercasual::Core
