/*
 * Visits the hold's fields through the base first, then the console handle.
 */
#include "devtools/debug_console_activation.h"

namespace Hypercasual::Core {

void DebugConsoleActivation::Describe(platform::FieldVisitor& visitor) {
  HoldToToggle::Describe(visitor);
  platform::VisitField(visitor, "logConsoleManager", logConsoleManager);
}

}  // namespace Hypercasual::Core
