// Skin setter modules: one per kind of visual component. A module holds the
// skin tags its target uses and writes the matching colour, gradient or
// sprite of a skin into it, following the skins manager either once per
// change (Normal) or at every step of an animated change (Lerp).
//
// Tag properties: writing one stores the tag and applies the manager's
// active skin at once.
#pragma once

#include <memory>

#include "core/level_info.h"
#include "platform/event.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/particle_effect.h"
#include "platform/render/renderer.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/trail_renderer.h"
#include "platform/scene/object.h"
#include "platform/ui/graphic.h"
#include "platform/ui/label.h"
#include "skins/skin.h"
#include "skins/skin_tag.h"

namespace Hypercasual::Core {

class SkinSetter;

class ISkinSetter {
 public:
  virtual ~ISkinSetter() = default;
  virtual void SetSkin(Skin* skin) = 0;
};

class ISkinSetterValidatable {
 public:
  virtual ~ISkinSetterValidatable() = default;
  virtual bool ValidateSet(const SkinTag& skinTag) = 0;
};

enum class SkinChangeType { Normal = 0, Lerp = 1 };
extern const platform::EnumNames SKIN_CHANGE_TYPE_NAMES;

class SkinSetterModuleBase : public platform::Serializable, public ISkinSetterValidatable, public ISkinSetter {
 public:
  SkinSetter* GetSkinSetter() const { return skinSetter; }

  virtual void Initialize(SkinSetter* owner) { skinSetter = owner; }
  // The base does not support these: every concrete kind overrides them.
  virtual void StartModule();
  virtual void Dispose();
  bool ValidateSet(const SkinTag& skinTag) override;
  void SetSkin(Skin* skin) override { (void)skin; }

  void Describe(platform::FieldVisitor& v) override { (void)v; }

 protected:
  SkinSetter* skinSetter = nullptr;
};

// The active skin of the scene's skins manager; null when there is none.
Skin* ManagerActiveSkin();
// Whether the setter's IsActive is on (a module without a setter is silent).
bool SetterIsActive(const SkinSetter* setter);
// The skin a module under a level marker shows: that level's.
Skin* SkinForMarker(const LevelInfo* marker, Skin* passed);
platform::SceneObject* SetterObject(const SkinSetter* setter);
// `module` on the manager event of `type`, for as long as the handle lives.
platform::Subscription FollowManager(SkinSetterModuleBase& module, SkinChangeType type);

template <class TTarget>
class SkinSetterModule : public SkinSetterModuleBase {
 public:
  using SkinChangeType = Hypercasual::Core::SkinChangeType;

  SkinChangeType skinChangeType = SkinChangeType::Normal;  // authored

  TTarget* _Target() const { return target.Get(); }
  void SetTarget(TTarget* value) { target = value; }
  const LevelInfo* GetLevelInfo() const { return levelInfo.Get(); }

  void Initialize(SkinSetter* owner) override {
    SkinSetterModuleBase::Initialize(owner);
    RetrieveTarget();
  }
  void StartModule() override {
    platform::SceneObject* object = SetterObject(skinSetter);
    levelInfo = object ? object->GetComponentInParent<LevelInfo>(true) : nullptr;
    following_.Add(FollowManager(*this, skinChangeType));
    SetSkin();
  }
  void Dispose() override { following_.Clear(); }
  // Every not-set tag counts as not set: they share one id.
  bool ValidateSet(const SkinTag& skinTag) override { return skinTag != SkinTag::NotSet; }

  void SetSkin(Skin* skin) final {
    skin = SkinForMarker(levelInfo.Get(), skin);
    if (skin && SetterIsActive(skinSetter)) SetSkinInternal(*skin);
  }
  // Applies the manager's active skin, if there is one.
  void SetSkin() {
    if (Skin* active = ManagerActiveSkin()) SetSkin(active);
  }

  virtual void SetSkinInternal(Skin& skin) { (void)skin; }
  virtual void RetrieveTarget();

  void Describe(platform::FieldVisitor& v) override {
    platform::VisitEnumField(v, "skinChangeType", skinChangeType, SKIN_CHANGE_TYPE_NAMES);
    platform::VisitField(v, "target", target);
  }

 protected:
  // Stores a tag and applies the active skin at once.
  void WriteTag(SkinTag& field, const SkinTag& value) {
    field = value;
    SetSkin();
  }

  platform::Handle<TTarget> target;  // authored; else found on the setter's object
  platform::Handle<LevelInfo> levelInfo;
  platform::Subscriptions following_;  // from StartModule to Dispose
};

template <class TTarget>
void SkinSetterModule<TTarget>::RetrieveTarget() {
  if (target) return;
  if constexpr (std::is_base_of_v<platform::Component, TTarget>) {
    platform::SceneObject* object = SetterObject(skinSetter);
    target = object ? object->GetComponent<TTarget>() : nullptr;
  }
}

class SkinSetterModuleCamera final : public SkinSetterModule<platform::Camera> {
 public:
  const SkinTag& BackgroundColorType() const { return backgroundColorType; }
  void SetBackgroundColorType(const SkinTag& tag) { WriteTag(backgroundColorType, tag); }
  void SetSkinInternal(Skin& skin) override;
  void Describe(platform::FieldVisitor& v) override;

 private:
  SkinTag backgroundColorType = SkinTag::NotSetColor;
};

class SkinSetterModuleGraphic final : public SkinSetterModule<platform::ui::Graphic> {
 public:
  const SkinTag& ColorType() const { return colorType; }
  void SetColorType(const SkinTag& tag) { WriteTag(colorType, tag); }
  void SetSkinInternal(Skin& skin) override;
  void Describe(platform::FieldVisitor& v) override;

 private:
  SkinTag colorType = SkinTag::NotSetColor;
};

class SkinSetterModuleLight final : public SkinSetterModule<platform::Light> {
 public:
  const SkinTag& ColorType() const { return colorType; }
  void SetColorType(const SkinTag& tag) { WriteTag(colorType, tag); }
  void SetSkinInternal(Skin& skin) override;
  void Describe(platform::FieldVisitor& v) override;

 private:
  SkinTag colorType = SkinTag::NotSetColor;
};

// What the material and renderer modules share: a base and an emission
// colour, each written to the material property its reference tag names.
template <class TTarget>
class SkinSetterModuleBaseEmission : public SkinSetterModule<TTarget> {
 public:
  std::string baseColorReferenceTag = platform::Material::BASE_COLOR;
  std::string emissionColorReferenceTag = platform::Material::EMISSION_COLOR;
  int baseColorId = 0;
  int emissionColorId = 0;

  SkinSetterModuleBaseEmission() { InitializeIds(); }
  void InitializeIds() {
    baseColorId = platform::Material::PropertyId(baseColorReferenceTag);
    emissionColorId = platform::Material::PropertyId(emissionColorReferenceTag);
  }
  const SkinTag& BaseColorType() const { return baseColorType; }
  void SetBaseColorType(const SkinTag& tag) { this->WriteTag(baseColorType, tag); }
  const SkinTag& EmissionColorType() const { return emissionColorType; }
  void SetEmissionColorType(const SkinTag& tag) { this->WriteTag(emissionColorType, tag); }
  void Describe(platform::FieldVisitor& v) override {
    SkinSetterModule<TTarget>::Describe(v);
    platform::VisitField(v, "baseColorType", baseColorType);
    platform::VisitField(v, "emissionColorType", emissionColorType);
  }

 protected:
  SkinTag baseColorType = SkinTag::NotSetColor;
  SkinTag emissionColorType = SkinTag::NotSetColor;
};

// Writes a material asset; its target must be set in the scene.
class SkinSetterModuleMaterial final : public SkinSetterModuleBaseEmission<platform::Material> {
 public:
  // Both colours on every change, with no tag check: a not-set tag writes
  // transparent black.
  void SetSkinInternal(Skin& skin) override;
};

class SkinSetterModuleParticleSystem final : public SkinSetterModule<platform::ParticleEffect> {
 public:
  const SkinTag& StartColorType() const { return startColorType; }
  void SetStartColorType(const SkinTag& tag) { WriteTag(startColorType, tag); }
  const SkinTag& GradientColorOverLifetimeType() const { return gradientColorOverLifetimeType; }
  void SetGradientColorOverLifetimeType(const SkinTag& tag) { WriteTag(gradientColorOverLifetimeType, tag); }
  const SkinTag& GradientColorBySpeedType() const { return gradientColorBySpeedType; }
  void SetGradientColorBySpeedType(const SkinTag& tag) { WriteTag(gradientColorBySpeedType, tag); }
  // The effect's colour sub-modules are not switched on or off.
  void SetSkinInternal(Skin& skin) override;
  void Describe(platform::FieldVisitor& v) override;

 private:
  SkinTag startColorType = SkinTag::NotSetColor;
  SkinTag gradientColorOverLifetimeType = SkinTag::NotSetGradient;
  SkinTag gradientColorBySpeedType = SkinTag::NotSetGradient;
};

// Writes the renderer's own material, never the shared one.
class SkinSetterModuleRenderer final : public SkinSetterModuleBaseEmission<platform::Renderer> {
 public:
  void SetSkinInternal(Skin& skin) override;
};

// A sprite drawn with the gradient shader: the gradient's first colour key
// on top, its last at the bottom, on the renderer's own material.
class SkinSetterModuleSpriteGradient final : public SkinSetterModule<platform::SpriteRenderer> {
 public:
  int topColorId = platform::Material::PropertyId(platform::Material::TOP_COLOR);
  int bottomColorId = platform::Material::PropertyId(platform::Material::BOTTOM_COLOR);

  const SkinTag& GradientType() const { return gradientType; }
  void SetGradientType(const SkinTag& tag) { WriteTag(gradientType, tag); }
  void SetSkinInternal(Skin& skin) override;
  void Describe(platform::FieldVisitor& v) override;

 private:
  SkinTag gradientType = SkinTag::NotSetGradient;
};

class SkinSetterModuleSpriteRenderer final : public SkinSetterModule<platform::SpriteRenderer> {
 public:
  const SkinTag& SpriteType() const { return spriteType; }
  void SetSpriteType(const SkinTag& tag) { WriteTag(spriteType, tag); }
  const SkinTag& ColorType() const { return colorType; }
  void SetColorType(const SkinTag& tag) { WriteTag(colorType, tag); }
  // A skin without the sprite leaves the renderer with none.
  void SetSkinInternal(Skin& skin) override;
  void Describe(platform::FieldVisitor& v) override;

 private:
  SkinTag spriteType = SkinTag::NotSetSprite;
  SkinTag colorType = SkinTag::NotSetColor;
};

class SkinSetterModuleTextLabel final : public SkinSetterModule<platform::ui::Label> {
 public:
  const SkinTag& OutlineColorType() const { return outlineColorType; }
  void SetOutlineColorType(const SkinTag& tag) { WriteTag(outlineColorType, tag); }
  // The outline takes the colour at 8 bits a channel.
  void SetSkinInternal(Skin& skin) override;
  void Describe(platform::FieldVisitor& v) override;

 private:
  SkinTag outlineColorType = SkinTag::NotSetColor;
};

class SkinSetterModuleTrailRenderer final : public SkinSetterModule<platform::TrailRenderer> {
 public:
  const SkinTag& GradientType() const { return gradientType; }
  void SetGradientType(const SkinTag& tag) { WriteTag(gradientType, tag); }
  void SetSkinInternal(Skin& skin) override;
  void Describe(platform::FieldVisitor& v) override;

 private:
  SkinTag gradientType = SkinTag::NotSetGradient;
};

}  // namespace Hypercasual::Core
