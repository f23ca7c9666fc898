/*
 * Links each core component class to a string name in the engine's type registry, one call per
 * type.
 */
#include "core/register_core_types.h"

#include "core/camera_manager.h"
#include "core/camera_target.h"
#include "core/input_manager.h"
#include "core/input_panel.h"
#include "core/level_info.h"
#include "core/level_manager.h"
#include "core/score_manager.h"
#include "core/target_manager.h"
#include "platform/scene/type_registry.h"

namespace Hypercasual::Core {

void RegisterCoreTypes() {
  using platform::TypeRegistry;
  // The leading :: picks classes declared at global scope; the others are found in
  // Hypercasual::Core. The strings are independent of the class names, so renaming a class must
  // leave its string alone or existing files no longer match.
  TypeRegistry::RegisterComponent<::LevelManager>("LevelManager");
  TypeRegistry::RegisterComponent<::LevelInfo>("LevelInfo");
  TypeRegistry::RegisterComponent<::ScoreManager>("ScoreManager");
  TypeRegistry::RegisterComponent<CameraManager>("CameraManager");
  TypeRegistry::RegisterComponent<TargetManager>("TargetManager");
  TypeRegistry::RegisterComponent<CameraTarget>("CameraTarget");
  TypeRegistry::RegisterComponent<::InputManager>("InputManager");
  TypeRegistry::RegisterComponent<InputPanel>("InputPanel");
}

}  // namespace Hypercasual::Core
