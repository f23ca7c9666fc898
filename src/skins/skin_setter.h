// The component that makes one scene object follow the skins. When it is
// created it looks at the visual components on its object and activates one
// module per kind present (see Initialize); on its first frame the modules
// subscribe to the skins manager and apply the active skin; when it is
// destroyed they unsubscribe.
//
// An object has at most one: a second one is refused when it is created,
// with a warning naming the object. It stays silent (no modules, IsActive
// off) and is destroyed at the end of the frame; the first one goes on.
//
// The ten module fields are the per-kind configurations authored in the
// scene (tags, change type, optionally the target); only the modules in the
// active list act. A configuration is made when a file holds it, when its
// module is registered or when code asks for it: most setters use one kind,
// and the levels hold about a thousand setters. One never made holds the
// defaults, and is read, written and checked as such.
#pragma once

#include <memory>
#include <vector>

#include "platform/scene/component.h"
#include "skins/skin_setter_module.h"

namespace Hypercasual::Core {

class SkinSetter : public platform::Component, public ISkinSetter {
 public:
  // Authored: false silences the setter (events still arrive, nothing is written).
  bool IsActive = true;

  SkinSetter() = default;
  // A copy keeps the authored configurations and registers its own modules when created.
  SkinSetter(const SkinSetter& other);

  // Pushes `skin` through every active module, when IsActive.
  void SetSkin(Skin* skin) override;

  template <class T>
  bool GetModule(T*& module) const;
  template <class T>
  T* GetModule() const {
    T* module = nullptr;
    GetModule(module);
    return module;
  }
  // The module of that kind in the list, or a new one with defaults,
  // initialised and appended (not started).
  template <class T>
  T* AddModule();
  template <class T>
  T* GetModuleSafe() {
    T* module = GetModule<T>();
    return module ? module : AddModule<T>();
  }
  // Takes the module out of the list; one that has started stops following
  // the manager, so no later skin change reaches it.
  template <class T>
  bool RemoveModule();
  bool RemoveModule(SkinSetterModuleBase* module);
  // Registers the material kind.
  void AddSkinSetterMaterial();

  const std::vector<SkinSetterModuleBase*>& Modules() const { return skinSetterModules; }

  SkinSetterModuleCamera& SkinSetterModuleCamera_() { return Made(skinSetterModuleCamera); }
  SkinSetterModuleGraphic& SkinSetterModuleGraphic_() { return Made(skinSetterModuleGraphic); }
  SkinSetterModuleLight& SkinSetterModuleLight_() { return Made(skinSetterModuleLight); }
  SkinSetterModuleMaterial& SkinSetterModuleMaterial_() { return Made(skinSetterModuleMaterial); }
  SkinSetterModuleParticleSystem& SkinSetterModuleParticleSystem_() { return Made(skinSetterModuleParticleSystem); }
  SkinSetterModuleRenderer& SkinSetterModuleRenderer_() { return Made(skinSetterModuleRenderer); }
  SkinSetterModuleSpriteGradient& SkinSetterModuleSpriteGradient_() { return Made(skinSetterModuleSpriteGradient); }
  SkinSetterModuleSpriteRenderer& SkinSetterModuleSpriteRenderer_() { return Made(skinSetterModuleSpriteRenderer); }
  SkinSetterModuleTextLabel& SkinSetterModuleTextLabel_() { return Made(skinSetterModuleTextLabel); }
  SkinSetterModuleTrailRenderer& SkinSetterModuleTrailRenderer_() { return Made(skinSetterModuleTrailRenderer); }

  // Module registration; the engine runs it when the setter is created.
  void Initialize();

  void Describe(platform::FieldVisitor& v) override;

 protected:
  void OnCreated() override;
  void OnFirstFrame() override;
  void OnDestroyed() override;

 private:
  template <class T>
  void Register(T& configured);
  template <class T>
  static T& Made(std::unique_ptr<T>& configuration) {
    if (!configuration) configuration = std::make_unique<T>();
    return *configuration;
  }
  template <class T>
  void DescribeModule(platform::FieldVisitor& v, const char* name, std::unique_ptr<T>& configuration);

  std::unique_ptr<SkinSetterModuleCamera> skinSetterModuleCamera;
  std::unique_ptr<SkinSetterModuleGraphic> skinSetterModuleGraphic;
  std::unique_ptr<SkinSetterModuleLight> skinSetterModuleLight;
  std::unique_ptr<SkinSetterModuleMaterial> skinSetterModuleMaterial;
  std::unique_ptr<SkinSetterModuleParticleSystem> skinSetterModuleParticleSystem;
  std::unique_ptr<SkinSetterModuleRenderer> skinSetterModuleRenderer;
  std::unique_ptr<SkinSetterModuleSpriteGradient> skinSetterModuleSpriteGradient;
  std::unique_ptr<SkinSetterModuleSpriteRenderer> skinSetterModuleSpriteRenderer;
  std::unique_ptr<SkinSetterModuleTextLabel> skinSetterModuleTextLabel;
  std::unique_ptr<SkinSetterModuleTrailRenderer> skinSetterModuleTrailRenderer;

  std::vector<SkinSetterModuleBase*> skinSetterModules;
  // Modules made by AddModule, which the list points into.
  std::vector<std::unique_ptr<SkinSetterModuleBase>> added_;
  bool started_ = false;
};

template <class T>
bool SkinSetter::GetModule(T*& module) const {
  for (SkinSetterModuleBase* m : skinSetterModules) {
    if (auto* typed = dynamic_cast<T*>(m)) {
      module = typed;
      return true;
    }
  }
  module = nullptr;
  return false;
}

template <class T>
T* SkinSetter::AddModule() {
  if (T* existing = GetModule<T>()) return existing;
  auto made = std::make_unique<T>();
  T* module = made.get();
  module->Initialize(this);
  added_.push_back(std::move(made));
  skinSetterModules.push_back(module);
  return module;
}

template <class T>
bool SkinSetter::RemoveModule() {
  T* module = GetModule<T>();
  return module && RemoveModule(module);
}

// Swaps the graphics of its setters between two colour tags.
class SkinSetterGroup : public platform::Component {
 public:
  // Authored: the setters it works on; Initialize fills it from the object and its children.
  std::vector<platform::Handle<SkinSetter>> targetsSkinSetters;

  void Initialize();
  virtual void Toggle() = 0;

  void Describe(platform::FieldVisitor& v) override;
};

class SkinSetterGroupGraphic : public SkinSetterGroup {
 public:
  SkinTag skinColorTypeOne = SkinTag::NotSetColor;  // authored
  SkinTag skinColorTypeTwo = SkinTag::NotSetColor;  // authored

  // Each graphic on tag two goes to tag one; any other goes to tag two.
  void Toggle() override;

  void Describe(platform::FieldVisitor& v) override;
};

// The scene's fog colour from a skin gradient, read at
// 1 - fogColorGradientRelativeHeight. Switches fog on when created.
class SkinColorSetterFogBehaviour : public platform::Component {
 public:
  SkinTag FogCT = SkinTag::NotSetGradient;  // authored
  // Authored: where on the gradient the fog colour is read, 0 (bottom) to 1. Default 0.5.
  float fogColorGradientRelativeHeight = 0.5f;
  // Authored: follow the skins manager: every step of an animated change,
  // and a change made at once (a scene's own wiring; off, only ChangeSkin
  // writes the fog).
  bool followSkinChanges = false;

  void ChangeSkin(Skin* skin);

  void Describe(platform::FieldVisitor& v) override;

 protected:
  void OnCreated() override;
  void OnFirstFrame() override;
  void OnDestroyed() override;

 private:
  // A change that animates is followed through its blends alone, so the
  // target's colour never shows for a frame before the blend begins.
  void OnActiveSkinChange(Skin* skin);

  platform::Subscriptions following_;  // from the first frame until destroyed
};

}  // namespace Hypercasual::Core
