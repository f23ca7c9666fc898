// A hidden toggle for the in-game log console, a plain scene component: a
// press held on its area shows the console if hidden and hides it if shown
// (see HoldToToggle).
#pragma once

#include "devtools/hold_to_toggle.h"
#include "platform/overlay/log_console_manager.h"

namespace Hypercasual::Core {

class DebugConsoleActivation : public HoldToToggle<PointerComponent> {
 public:
  platform::Handle<platform::overlay::LogConsoleManager> logConsoleManager;  // set in the scene

  void Describe(platform::FieldVisitor& visitor) override;

 protected:
  platform::Component* Target() const override { return logConsoleManager.Get(); }
};

}  // namespace Hypercasual::Core
