// The log console's hidden toggle as a screen of the panel framework: the
// same hold as DebugConsoleActivation (see there), after the panel's own
// press handling. The panel must be open to take presses.
#pragma once

#include <functional>

#include "platform/overlay/log_console_manager.h"
#include "platform/scene/routine.h"
#include "platform/ui/panel.h"

namespace Hypercasual::Core {

class LogConsoleActivationPanel : public platform::ui::Panel {
 public:
  float activationHoldTimeSeconds = 4;                                       // seconds of real time a press must last
  platform::Handle<platform::overlay::LogConsoleManager> logConsoleManager;  // set in the scene
  platform::RoutineHandle activationHoldProcess;                             // the latest hold, or none

  void OnPointerDown(const platform::ui::PointerEvent& event) override;
  void OnPointerUp(const platform::ui::PointerEvent& event) override;

  void Describe(platform::FieldVisitor& visitor) override;

 private:
  void ToggleActive();
  // Waits activationHoldTimeSeconds of real time as read when it starts
  // (`seconds` plays no part), then runs `action`.
  platform::Routine InvokeAfter(float seconds, std::function<void()> action);
};

}  // namespace Hypercasual::Core
