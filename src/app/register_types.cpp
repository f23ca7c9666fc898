#include "app/register_types.h"

#include "core/level_info.h"
#include "core/level_manager.h"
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
#include "platform/type_registry.h"
#include "utilities/debug.h"
#include "utilities/transform_shifter.h"

namespace app {

void RegisterTypes() {
  using platform::TypeRegistry;
  // Files name types without namespaces: every registered name is unique.
  TypeRegistry::RegisterComponent<LevelManager>("LevelManager");
  TypeRegistry::RegisterComponent<LevelInfo>("LevelInfo");
  TypeRegistry::RegisterComponent<TransformPositionShifter>("TransformPositionShifter");
  TypeRegistry::RegisterComponent<TransformRotationShifter>("TransformRotationShifter");
  TypeRegistry::RegisterComponent<TransformScaleShifter>("TransformScaleShifter");
  TypeRegistry::RegisterComponent<TransformPRSShifter>("TransformPRSShifter");
  TypeRegistry::RegisterComponent<Hypercasual::Experimental::Debugger>("Debugger");
  // Level generation.
  {
    namespace gen = Hypercasual::Core;
    TypeRegistry::RegisterComponent<gen::DefaultCollector>("DefaultCollector");
    TypeRegistry::RegisterComponent<gen::LevelProvider>("LevelProvider");
    TypeRegistry::RegisterComponent<gen::LevelGenerator>("LevelGenerator");
    TypeRegistry::RegisterComponent<LevelGenerationManager>("LevelGenerationManager");
    TypeRegistry::RegisterComponent<LevelController>("LevelController");
    TypeRegistry::RegisterComponent<gen::DoublePointIntervalComponent>("DoublePointIntervalComponent");
    TypeRegistry::RegisterComponent<gen::DefaultProvider>("DefaultProvider");
    TypeRegistry::RegisterComponent<gen::DefaultGenerator>("DefaultGenerator");
    TypeRegistry::RegisterComponent<GenerationManager>("GenerationManager");
    TypeRegistry::RegisterComponent<gen::AmountGenerationModifier>("AmountGenerationModifier");
    TypeRegistry::RegisterComponent<gen::DestructionGenerationManagerModifier>("DestructionGenerationManagerModifier");
    TypeRegistry::RegisterComponent<gen::EndlessGenerationManagerModifier>("EndlessGenerationManagerModifier");
    TypeRegistry::RegisterComponent<gen::ObjectGenerationManagerModifier>("ObjectGenerationManagerModifier");
    TypeRegistry::RegisterComponent<gen::StartObjectGenerationManagerModifier>("StartObjectGenerationManagerModifier");
    TypeRegistry::RegisterComponent<gen::FinishObjectGenerationManagerModifier>("FinishObjectGenerationManagerModifier");
    TypeRegistry::RegisterComponent<gen::CountBasedCollectorModifier>("CountBasedCollectorModifier");
    TypeRegistry::RegisterComponent<gen::DistanceBasedCollectorModifier>("DistanceBasedCollectorModifier");
    TypeRegistry::RegisterComponent<gen::MosaicObjectGenerator>("MosaicObjectGenerator");
    TypeRegistry::RegisterComponent<gen::TemplateBoundedFieldInstantiator>("TemplateBoundedFieldInstantiator");
    TypeRegistry::RegisterDataAsset<gen::LevelCatalogue>("LevelCatalogue");
    TypeRegistry::RegisterDataAsset<gen::LevelSelectorAdapter>("LevelSelectorAdapter");
    TypeRegistry::RegisterDataAsset<gen::DefaultPositionerAdapter>("DefaultPositionerAdapter");
  }
}

}  // namespace app
