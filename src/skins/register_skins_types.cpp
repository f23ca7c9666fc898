/*
 * Makes the skin types known to the type registry by the names used in authored data, so that
 * scenes and asset files can create them. Components and data assets go through separate
 * registration calls.
 */
#include "skins/register_skins_types.h"

#include "platform/scene/type_registry.h"
#include "skins/color_extensions.h"
#include "skins/skin.h"
#include "skins/skin_setter.h"
#include "skins/skin_tag.h"
#include "skins/skins_developer_panel.h"
#include "skins/skins_manager.h"
#include "skins/skins_serialize_manager.h"

namespace Hypercasual::Core {

void RegisterSkinsTypes() {
  using platform::TypeRegistry;
  TypeRegistry::RegisterComponent<SkinsManager>("SkinsManager");
  TypeRegistry::RegisterComponent<SkinsSerializeManager>("SkinsSerializeManager");
  TypeRegistry::RegisterComponent<SkinSetter>("SkinSetter");
  TypeRegistry::RegisterComponent<SkinSetterGroupGraphic>("SkinSetterGroupGraphic");
  TypeRegistry::RegisterComponent<SkinColorSetterFogBehaviour>("SkinColorSetterFogBehaviour");
  TypeRegistry::RegisterComponent<MaterialColorizer>("MaterialColorizer");
  TypeRegistry::RegisterComponent<SkinsDeveloperPanel>("SkinsDeveloperPanel");
  // These two derive from the data asset side, not from Component: they are read from asset files
  // and are not attached to scene objects.
  TypeRegistry::RegisterDataAsset<SkinsTagManager>("SkinsTagManager");
  TypeRegistry::RegisterDataAsset<Skin>("Skin");
}

}  // namespace Hypercasual::Core
