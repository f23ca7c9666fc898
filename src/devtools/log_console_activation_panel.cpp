/*
 * Visits the fields of the panel and the hold, then adds the console handle.
 */
#include "devtools/log_console_activation_panel.h"

namespace Hypercasual::Core {

void LogConsoleActivationPanel::Describe(platform::FieldVisitor& visitor) {
  HoldToToggle::Describe(visitor);
  platform::VisitField(visitor, "logConsoleManager", logConsoleManager);
}

}  // namespace Hypercasual::Core
