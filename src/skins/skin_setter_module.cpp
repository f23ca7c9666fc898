/*
 * Writes the colours, gradients and sprites of a skin into the targets of the setter modules. A
 * skin arrives from the manager event joined in FollowManager, from the setter, or from a tag
 * write that fetches the active one. SkinSetterModule::SetSkin then lets SkinForMarker replace it,
 * stops on a null skin or a silenced setter, and calls the kind's SetSkinInternal. The free
 * functions keep the manager and the full SkinSetter type out of the module header, whose
 * templates call them.
 */
#include "skins/skin_setter_module.h"

#include <algorithm>
#include <cmath>

#include "platform/not_implemented.h"
#include "skins/skin_setter.h"
#include "skins/skins_manager.h"

namespace Hypercasual::Core {

using platform::Color;

// Labels and values pair by position and must match SkinChangeType: "Lerp" is 1.
const platform::EnumNames SKIN_CHANGE_TYPE_NAMES{{"Normal", "Lerp"}, {0, 1}};

void SkinSetterModuleBase::StartModule() { throw platform::NotImplementedError(); }
void SkinSetterModuleBase::Dispose() { throw platform::NotImplementedError(); }
bool SkinSetterModuleBase::ValidateSet(const SkinTag& skinTag) {
  (void)skinTag;
  throw platform::NotImplementedError();
}

// With no manager the result is null, so writing a tag only stores it and the target keeps its
// look.
Skin* ManagerActiveSkin() {
  SkinsManager* manager = SkinsManager::Instance();
  return manager ? manager->ActiveSkin() : nullptr;
}

bool SetterIsActive(const SkinSetter* setter) { return setter && setter->IsActive; }

// The marker outranks the skin passed in: under a marker at level 7, even a step of an animated
// change is replaced by the skin for level 7.
Skin* SkinForMarker(const LevelInfo* marker, Skin* passed) {
  if (!marker) return passed;
  SkinsManager* manager = SkinsManager::Instance();
  // A marker whose level the manager cannot map (no skins, no level yet) shows what was passed.
  if (!manager || manager->Skins().empty() || manager->LevelsPerSkin() < 1 || marker->Level() < 1) return passed;
  return manager->GetSkinForLevel(marker->Level());
}

// The setter must be alive before Owner is asked; on null, callers leave the target or level
// marker empty.
platform::SceneObject* SetterObject(const SkinSetter* setter) {
  if (!setter || !setter->Alive()) return nullptr;
  return &setter->Owner();
}

// The subscription is empty when there is no manager or the type is neither of the two, and the
// module then follows nothing. A type changed after StartModule does not move an existing
// subscription.
platform::Subscription FollowManager(SkinSetterModuleBase& module, SkinChangeType type) {
  SkinsManager* manager = SkinsManager::Instance();
  if (!manager) return {};
  platform::Event<Skin*>* event = nullptr;
  if (type == SkinChangeType::Lerp) event = &manager->OnLerpingSkinChange;
  if (type == SkinChangeType::Normal) event = &manager->OnActiveSkinChange;
  if (!event) return {};
  // SetSkin is virtual, so connecting the base's member still runs the marker and IsActive checks
  // of SkinSetterModule.
  return event->Connect(&module, &SkinSetterModuleBase::SetSkin);
}

namespace {

void VisitTag(platform::FieldVisitor& v, const char* name, SkinTag& tag) { platform::VisitField(v, name, tag); }

// Clamps first, then rounds to the nearest of 256 steps, alpha included: 0.5 gives 127.5, rounds
// to 128 and returns about 0.502; 1.2 returns 1.
Color To8Bit(const Color& c) {
  auto q = [](float x) { return std::round(std::clamp(x, 0.0f, 1.0f) * 255.0f) / 255.0f; };
  return {q(c.r), q(c.g), q(c.b), q(c.a)};
}

}  // namespace

void SkinSetterModuleCamera::SetSkinInternal(Skin& skin) {
  if (target && ValidateSet(backgroundColorType)) target->backgroundColor = skin.GetColor(backgroundColorType);
}
// The base call comes first, so the visitor meets the change type and target before the tags.
void SkinSetterModuleCamera::Describe(platform::FieldVisitor& v) {
  SkinSetterModule::Describe(v);
  VisitTag(v, "backgroundColorType", backgroundColorType);
}

void SkinSetterModuleGraphic::SetSkinInternal(Skin& skin) {
  if (target && ValidateSet(colorType)) target->color = skin.GetColor(colorType);
}
void SkinSetterModuleGraphic::Describe(platform::FieldVisitor& v) {
  SkinSetterModule::Describe(v);
  VisitTag(v, "colorType", colorType);
}

void SkinSetterModuleLight::SetSkinInternal(Skin& skin) {
  if (target && ValidateSet(colorType)) target->color = skin.GetColor(colorType);
}
void SkinSetterModuleLight::Describe(platform::FieldVisitor& v) {
  SkinSetterModule::Describe(v);
  VisitTag(v, "colorType", colorType);
}

void SkinSetterModuleMaterial::SetSkinInternal(Skin& skin) {
  InitializeIds();
  if (!target) return;
  target->SetColor(baseColorReferenceTag, skin.GetColor(baseColorType));
  target->SetColor(emissionColorReferenceTag, skin.GetColor(emissionColorType));
}

// The three tags are checked separately, so one left unset keeps that part of the effect as it
// was.
void SkinSetterModuleParticleSystem::SetSkinInternal(Skin& skin) {
  if (!target) return;
  if (ValidateSet(startColorType)) target->startColor = skin.GetColor(startColorType);
  if (ValidateSet(gradientColorOverLifetimeType)) {
    target->colorOverLifetime = *skin.GetGradient(gradientColorOverLifetimeType);
  }
  if (ValidateSet(gradientColorBySpeedType)) target->colorBySpeed = *skin.GetGradient(gradientColorBySpeedType);
}
void SkinSetterModuleParticleSystem::Describe(platform::FieldVisitor& v) {
  SkinSetterModule::Describe(v);
  VisitTag(v, "startColorType", startColorType);
  VisitTag(v, "gradientColorOverLifetimeType", gradientColorOverLifetimeType);
  VisitTag(v, "gradientColorBySpeedType", gradientColorBySpeedType);
}

void SkinSetterModuleRenderer::SetSkinInternal(Skin& skin) {
  InitializeIds();
  if (!target) return;
  // Both tags are checked before GetMaterial, so a renderer with neither set is not asked for its
  // own material.
  const bool base = ValidateSet(baseColorType), emission = ValidateSet(emissionColorType);
  if (!base && !emission) return;
  platform::Material* own = target->GetMaterial();
  if (!own) return;
  if (base) own->SetColor(baseColorReferenceTag, skin.GetColor(baseColorType));
  if (emission) own->SetColor(emissionColorReferenceTag, skin.GetColor(emissionColorType));
}

void SkinSetterModuleSpriteGradient::SetSkinInternal(Skin& skin) {
  if (!target || !ValidateSet(gradientType)) return;
  platform::Material* own = target->GetMaterial();
  if (!own) return;
  // The local keeps what GetGradient returned for as long as keys refers into it.
  const auto gradient = skin.GetGradient(gradientType);
  const auto& keys = gradient->ColorKeys();
  // front and back need at least one key. With a single key, top and bottom get the same colour;
  // with three, the middle one is ignored.
  if (keys.empty()) return;
  // By name: a material of another shader gains the two properties.
  own->SetColor(platform::Material::TOP_COLOR, keys.front().color);
  own->SetColor(platform::Material::BOTTOM_COLOR, keys.back().color);
}
void SkinSetterModuleSpriteGradient::Describe(platform::FieldVisitor& v) {
  SkinSetterModule::Describe(v);
  VisitTag(v, "gradientType", gradientType);
}

void SkinSetterModuleSpriteRenderer::SetSkinInternal(Skin& skin) {
  if (!target) return;
  // An unset sprite tag keeps the current sprite, unlike a set tag the skin has no sprite for.
  if (ValidateSet(spriteType)) target->sprite = skin.GetSprite(spriteType);
  if (ValidateSet(colorType)) target->color = skin.GetColor(colorType);
}
void SkinSetterModuleSpriteRenderer::Describe(platform::FieldVisitor& v) {
  SkinSetterModule::Describe(v);
  VisitTag(v, "spriteType", spriteType);
  VisitTag(v, "colorType", colorType);
}

void SkinSetterModuleTextLabel::SetSkinInternal(Skin& skin) {
  if (target && ValidateSet(outlineColorType)) target->outlineColor = To8Bit(skin.GetColor(outlineColorType));
}
void SkinSetterModuleTextLabel::Describe(platform::FieldVisitor& v) {
  SkinSetterModule::Describe(v);
  VisitTag(v, "outlineColorType", outlineColorType);
}

void SkinSetterModuleTrailRenderer::SetSkinInternal(Skin& skin) {
  // The trail takes the whole gradient, not just its end colours as the sprite gradient module
  // does.
  if (target && ValidateSet(gradientType)) target->colorGradient = *skin.GetGradient(gradientType);
}
void SkinSetterModuleTrailRenderer::Describe(platform::FieldVisitor& v) {
  SkinSetterModule::Describe(v);
  VisitTag(v, "gradientType", gradientType);
}

}  // namespace Hypercasual::Core
