#include "devtools/register_devtools_types.h"

#include "devtools/debug_console_activation.h"
#include "devtools/log_console_activation_panel.h"
#include "devtools/stats_overlay_activation_panel.h"
#include "platform/scene/type_registry.h"

namespace Hypercasual::Core {

// The consoles these toggles show are the engine's, registered with its types.
void RegisterDevtoolsTypes() {
  using platform::TypeRegistry;
  TypeRegistry::RegisterComponent<DebugConsoleActivation>("DebugConsoleActivation");
  TypeRegistry::RegisterComponent<LogConsoleActivationPanel>("LogConsoleActivationPanel");
  TypeRegistry::RegisterComponent<StatsOverlayActivationPanel>("StatsOverlayActivationPanel");
}

}  // namespace Hypercasual::Core
