/*
 * Ties each example component class to the name string that scene data refers to, so renaming a
 * class must leave its string unchanged.
 */
#include "core/examples/register_examples_types.h"

#include "core/examples/cube_bump_level_behaviour.h"
#include "core/examples/game_manager.h"
#include "core/examples/shaky_plane_behaviour.h"
#include "platform/scene/type_registry.h"

namespace Hypercasual::Examples {

void RegisterExamplesTypes() {
  using platform::TypeRegistry;
  TypeRegistry::RegisterComponent<GameManager>("GameManager");
  TypeRegistry::RegisterComponent<CubeBumpLevelBehaviour>("CubeBumpLevelBehaviour");
  TypeRegistry::RegisterComponent<ShakyPlaneBehaviour>("ShakyPlaneBehaviour");
}

}  // namespace Hypercasual::Examples
