/*
 * Connects the three buttons to the stored skins and the skins manager while the component is
 * enabled. Loading and resetting only replace the manager's list, so both then ask for the current
 * level's skin to make the result visible. An unset button is skipped, and a missing manager makes
 * an action do nothing.
 */
#include "skins/skins_developer_panel.h"

#include "core/level_manager.h"
#include "platform/log.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"
#include "skins/skins_manager.h"
#include "skins/skins_serialize_manager.h"

namespace Hypercasual::Core {

void SkinsDeveloperPanel::OnCreated() {
  if (!platform::World::Current().DevelopmentBuild()) Owner().SetActive(false);
}

void SkinsDeveloperPanel::OnEnabled() {
  if (saveButton) subscriptions_.Add(saveButton->onClick.Connect(this, &SkinsDeveloperPanel::Save));
  if (loadButton) subscriptions_.Add(loadButton->onClick.Connect(this, &SkinsDeveloperPanel::Load));
  if (resetButton) subscriptions_.Add(resetButton->onClick.Connect(this, &SkinsDeveloperPanel::Reset));
}

void SkinsDeveloperPanel::OnDisabled() { subscriptions_.Clear(); }

void SkinsDeveloperPanel::ShowLevelSkin() {
  SkinsManager* skins = SkinsManager::Instance();
  LevelManager* levels = LevelManager::Instance();
  if (!skins || !levels || skins->Skins().empty()) return;
  skins->ChangeSkin(skins->GetSkinIndexForLevel(levels->Level()));
}

void SkinsDeveloperPanel::Save() {
  SkinsSerializeManager* store = SkinsSerializeManager::Instance();
  if (!store) return;
  // Acts only while the stored default count is 0, so the first save records the set Reset returns
  // to and later saves leave it alone.
  store->TryToSerializeDefaultSkins();
  store->SaveCurrentSkins();
  platform::Log::Info("Skins saved as the custom set", this);
}

void SkinsDeveloperPanel::Load() {
  SkinsSerializeManager* store = SkinsSerializeManager::Instance();
  if (!store) return;
  store->TryToLoadCustomSkins();
  ShowLevelSkin();
}

void SkinsDeveloperPanel::Reset() {
  SkinsSerializeManager* store = SkinsSerializeManager::Instance();
  // ResetSkins does not check the default count itself: a count of 0 would replace the manager's
  // list with an empty one.
  if (!store || !store->AreSkinsSet(true)) return;
  store->ResetSkins();
  ShowLevelSkin();
}

void SkinsDeveloperPanel::Describe(platform::FieldVisitor& v) {
  platform::VisitField(v, "saveButton", saveButton);
  platform::VisitField(v, "loadButton", loadButton);
  platform::VisitField(v, "resetButton", resetButton);
}

}  // namespace Hypercasual::Core
