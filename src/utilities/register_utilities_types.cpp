/*
 * Ties each shifter that can be created, and the debugger, to the name it is looked up by.
 * TransformShifter itself has no entry because its Shift() is pure virtual, so no instance of it
 * can exist.
 */
#include "utilities/register_utilities_types.h"

#include "platform/scene/type_registry.h"
#include "utilities/debug.h"
#include "utilities/transform_shifter.h"

namespace Hypercasual::Assistance {

void RegisterUtilitiesTypes() {
  using platform::TypeRegistry;
  TypeRegistry::RegisterComponent<::TransformPositionShifter>("TransformPositionShifter");
  TypeRegistry::RegisterComponent<::TransformRotationShifter>("TransformRotationShifter");
  TypeRegistry::RegisterComponent<::TransformScaleShifter>("TransformScaleShifter");
  TypeRegistry::RegisterComponent<::TransformPRSShifter>("TransformPRSShifter");
  TypeRegistry::RegisterComponent<Experimental::Debugger>("Debugger");
}

}  // namespace Hypercasual::Assistance
