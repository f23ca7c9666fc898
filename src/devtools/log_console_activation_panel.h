// The log console's hidden toggle as a screen of the panel framework: the
// same hold as DebugConsoleActivation (see HoldToToggle), after the panel's
// own press handling. The panel must be open to take presses.
#pragma once

#include "devtools/hold_to_toggle.h"
#include "platform/overlay/log_console_manager.h"
#include "platform/ui/panel.h"

namespace Hypercasual::Core {

class LogConsoleActivationPanel : public HoldToToggle<platform::ui::Panel> {
 public:
  platform::Handle<platform::overlay::LogConsoleManager> logConsoleManager;  // set in the scene

  void Describe(platform::FieldVisitor& visitor) override;

 protected:
  platform::Component* Target() const override { return logConsoleManager.Get(); }
};

}  // namespace Hypercasual::Core
