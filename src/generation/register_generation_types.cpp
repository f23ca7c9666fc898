/*
 * Pairs the level generation classes with string keys in the platform's type registry, components
 * through one call and data assets through another. The registry is reached through static
 * functions, so nothing is returned or kept here. Each key is a literal independent of the C++
 * identifier: renaming a class leaves its key alone, while editing a key cuts off files that use
 * the old one.
 */
#include "generation/register_generation_types.h"

#include "generation/collector.h"
#include "generation/collector_modifier.h"
#include "generation/default_generator.h"
#include "generation/default_provider.h"
#include "generation/double_point_interval.h"
#include "generation/generation_manager.h"
#include "generation/generation_manager_modifier.h"
#include "generation/level_controller.h"
#include "generation/level_generation_manager.h"
#include "generation/level_generator.h"
#include "generation/level_provider.h"
#include "generation/mosaic_object_generator.h"
#include "generation/template_bounded_field_instantiator.h"
#include "platform/scene/type_registry.h"

namespace Hypercasual::Core {

void RegisterGenerationTypes() {
  using platform::TypeRegistry;
  TypeRegistry::RegisterComponent<DefaultCollector>("DefaultCollector");
  // LevelSelector and LevelPositioner have no entry of their own: they are plain role objects made
  // in code, by their holder or its Initialize, and are not named in files.
  TypeRegistry::RegisterComponent<LevelProvider>("LevelProvider");
  TypeRegistry::RegisterComponent<LevelGenerator>("LevelGenerator");
  // The leading :: marks a class declared in the global namespace, unlike its neighbours from
  // Hypercasual::Core. The key carries no namespace, so keys have to be distinct across both.
  TypeRegistry::RegisterComponent<::LevelGenerationManager>("LevelGenerationManager");
  TypeRegistry::RegisterComponent<::LevelController>("LevelController");
  TypeRegistry::RegisterComponent<DoublePointIntervalComponent>("DoublePointIntervalComponent");
  TypeRegistry::RegisterComponent<DefaultProvider>("DefaultProvider");
  TypeRegistry::RegisterComponent<DefaultGenerator>("DefaultGenerator");
  TypeRegistry::RegisterComponent<::GenerationManager>("GenerationManager");
  TypeRegistry::RegisterComponent<AmountGenerationModifier>("AmountGenerationModifier");
  TypeRegistry::RegisterComponent<DestructionGenerationManagerModifier>("DestructionGenerationManagerModifier");
  TypeRegistry::RegisterComponent<EndlessGenerationManagerModifier>("EndlessGenerationManagerModifier");
  TypeRegistry::RegisterComponent<ObjectGenerationManagerModifier>("ObjectGenerationManagerModifier");
  TypeRegistry::RegisterComponent<StartObjectGenerationManagerModifier>("StartObjectGenerationManagerModifier");
  TypeRegistry::RegisterComponent<FinishObjectGenerationManagerModifier>("FinishObjectGenerationManagerModifier");
  TypeRegistry::RegisterComponent<CountBasedCollectorModifier>("CountBasedCollectorModifier");
  TypeRegistry::RegisterComponent<DistanceBasedCollectorModifier>("DistanceBasedCollectorModifier");
  TypeRegistry::RegisterComponent<MosaicObjectGenerator>("MosaicObjectGenerator");
  TypeRegistry::RegisterComponent<TemplateBoundedFieldInstantiator>("TemplateBoundedFieldInstantiator");
  // LevelCatalogue and LevelSelectorAdapter derive from DataAsset and not from Component, hence
  // the other call. A LevelProvider refers to them by handle.
  TypeRegistry::RegisterDataAsset<LevelCatalogue>("LevelCatalogue");
  TypeRegistry::RegisterDataAsset<LevelSelectorAdapter>("LevelSelectorAdapter");
  TypeRegistry::RegisterDataAsset<DefaultPositionerAdapter>("DefaultPositionerAdapter");
}

}  // namespace Hypercasual::Core
