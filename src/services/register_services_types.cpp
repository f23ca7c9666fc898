/*
 * Registers the two service components for lookup by name; the leading :: is there because both
 * classes live in the global namespace.
 */
#include "services/register_services_types.h"

#include "platform/scene/type_registry.h"
#include "services/ad_manager.h"
#include "services/analytics_manager.h"

namespace Hypercasual::Core {

void RegisterServicesTypes() {
  using platform::TypeRegistry;
  TypeRegistry::RegisterComponent<::AdManager>("AdManager");
  TypeRegistry::RegisterComponent<::AnalyticsManager>("AnalyticsManager");
}

}  // namespace Hypercasual::Core
