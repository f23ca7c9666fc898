/*
 * Applies skins to whatever an object shows, through one module per kind of target. A SkinSetter
 * owns its module configurations through unique pointers and keeps a separate list of raw pointers
 * to the modules in use. OnCreated builds that list from the components present, OnFirstFrame
 * starts the modules, and OnDestroyed disposes them if they were started. The group classes act on
 * several setters at once, and the fog behaviour follows the skins manager directly, without
 * modules.
 */
#include "skins/skin_setter.h"

#include <algorithm>

#include "platform/log.h"
#include "platform/render/render_settings.h"
#include "platform/scene/world.h"
#include "skins/skins_manager.h"

namespace Hypercasual::Core {

namespace {

// A separate object for the copy, so that two setters never share a module; an absent
// configuration stays null.
template <class T>
std::unique_ptr<T> CopyOf(const std::unique_ptr<T>& configuration) {
  return configuration ? std::make_unique<T>(*configuration) : nullptr;
}

}  // namespace

// The list of modules in use is left out on purpose of the copy: its pointers would lead to the
// other setter's modules. Initialize fills it with the copy's own.
SkinSetter::SkinSetter(const SkinSetter& other)
    : Component(other),
      IsActive(other.IsActive),
      skinSetterModuleCamera(CopyOf(other.skinSetterModuleCamera)),
      skinSetterModuleGraphic(CopyOf(other.skinSetterModuleGraphic)),
      skinSetterModuleLight(CopyOf(other.skinSetterModuleLight)),
      skinSetterModuleMaterial(CopyOf(other.skinSetterModuleMaterial)),
      skinSetterModuleParticleSystem(CopyOf(other.skinSetterModuleParticleSystem)),
      skinSetterModuleRenderer(CopyOf(other.skinSetterModuleRenderer)),
      skinSetterModuleSpriteGradient(CopyOf(other.skinSetterModuleSpriteGradient)),
      skinSetterModuleSpriteRenderer(CopyOf(other.skinSetterModuleSpriteRenderer)),
      skinSetterModuleTextLabel(CopyOf(other.skinSetterModuleTextLabel)),
      skinSetterModuleTrailRenderer(CopyOf(other.skinSetterModuleTrailRenderer)) {}

// While inactive the skin is dropped, not remembered, so turning IsActive on later does not apply
// it by itself.
void SkinSetter::SetSkin(Skin* skin) {
  if (!IsActive) return;
  for (SkinSetterModuleBase* m : skinSetterModules) m->SetSkin(skin);
}

// Takes the module off the list without freeing it. False means it was not listed, and then it is
// not disposed either.
bool SkinSetter::RemoveModule(SkinSetterModuleBase* module) {
  auto it = std::find(skinSetterModules.begin(), skinSetterModules.end(), module);
  if (it == skinSetterModules.end()) return false;
  skinSetterModules.erase(it);
  // Started, it follows the manager; OnDestroyed disposes only the listed ones.
  if (started_) module->Dispose();
  return true;
}

// Keeps one module of a type at most; a second call for the same type changes nothing. The list
// stores the address of `configured`, which must therefore stay alive and in place while listed.
template <class T>
void SkinSetter::Register(T& configured) {
  if (GetModule<T>()) return;
  configured.Initialize(this);
  skinSetterModules.push_back(&configured);
}

void SkinSetter::AddSkinSetterMaterial() { Register(Made(skinSetterModuleMaterial)); }

// Rebuilds the list from the components on the object, reusing configurations that were read or
// copied. The order of the tests is the order in which SetSkin later reaches the modules.
void SkinSetter::Initialize() {
  skinSetterModules.clear();
  platform::SceneObject& object = Owner();
  auto* sprite = object.GetComponent<platform::SpriteRenderer>();
  if (object.GetComponent<platform::Camera>()) Register(Made(skinSetterModuleCamera));
  if (object.GetComponent<platform::ui::Graphic>()) Register(Made(skinSetterModuleGraphic));
  if (object.GetComponent<platform::Light>()) Register(Made(skinSetterModuleLight));
  if (object.GetComponent<platform::ParticleEffect>()) Register(Made(skinSetterModuleParticleSystem));
  // Sprites have kinds of their own below, so the general renderer module is only for objects
  // without one.
  if (!sprite && object.GetComponent<platform::Renderer>()) Register(Made(skinSetterModuleRenderer));
  // A gradient sprite gets both sprite kinds.
  if (sprite && sprite->SharedMaterial() &&
      sprite->SharedMaterial()->ShaderName() == platform::Material::GRADIENT_SHADER) {
    Register(Made(skinSetterModuleSpriteGradient));
  }
  if (sprite) Register(Made(skinSetterModuleSpriteRenderer));
  if (object.GetComponent<platform::ui::Label>()) Register(Made(skinSetterModuleTextLabel));
  if (object.GetComponent<platform::TrailRenderer>()) Register(Made(skinSetterModuleTrailRenderer));
  // With no known target the material module is the fallback, so the list is not left empty.
  if (skinSetterModules.empty()) Register(Made(skinSetterModuleMaterial));
}

void SkinSetter::OnCreated() {
  // GetComponent returns the object's first setter, so this test tells the first one from any
  // added later.
  if (GetComponent<SkinSetter>() == this) {
    Initialize();
    return;
  }
  // Two setters would both write the same targets, each with its own tags.
  platform::Log::Warning(Owner().Path() + ": a second SkinSetter is refused; the object keeps its first one", this);
  // Switched off and emptied before Destroy, so that a SetSkin or first frame arriving before the
  // removal would reach no module.
  IsActive = false;
  skinSetterModules.clear();
  platform::Destroy(*this);
}

void SkinSetter::OnFirstFrame() {
  // Set before the modules start, so that from here on RemoveModule also disposes what it removes.
  started_ = true;
  // A copy: modules added while starting are started next time, not now.
  const std::vector<SkinSetterModuleBase*> modules = skinSetterModules;
  for (SkinSetterModuleBase* m : modules) m->StartModule();
}

void SkinSetter::OnDestroyed() {
  // A setter destroyed before its first frame has started no modules, so there is nothing to undo.
  if (!started_) return;
  for (SkinSetterModuleBase* m : skinSetterModules) m->Dispose();
}

// A configuration is created on reading only when the input names it, so null keeps meaning that
// none was authored. When writing, a temporary stands in and the setter itself is left unchanged.
template <class T>
void SkinSetter::DescribeModule(platform::FieldVisitor& v, const char* name, std::unique_ptr<T>& configuration) {
  if (configuration) {
    platform::VisitField(v, name, *configuration);
  } else if (v.IsReader()) {
    if (v.Holds(name)) platform::VisitField(v, name, Made(configuration));
  } else {
    // Writers and checks see the defaults it would hold.
    T defaults;
    platform::VisitField(v, name, defaults);
  }
}

void SkinSetter::Describe(platform::FieldVisitor& v) {
  DescribeModule(v, "skinSetterModuleCamera", skinSetterModuleCamera);
  DescribeModule(v, "skinSetterModuleGraphic", skinSetterModuleGraphic);
  DescribeModule(v, "skinSetterModuleLight", skinSetterModuleLight);
  DescribeModule(v, "skinSetterModuleMaterial", skinSetterModuleMaterial);
  DescribeModule(v, "skinSetterModuleParticleSystem", skinSetterModuleParticleSystem);
  DescribeModule(v, "skinSetterModuleRenderer", skinSetterModuleRenderer);
  DescribeModule(v, "skinSetterModuleSpriteGradient", skinSetterModuleSpriteGradient);
  DescribeModule(v, "skinSetterModuleSpriteRenderer", skinSetterModuleSpriteRenderer);
  DescribeModule(v, "skinSetterModuleTextLabel", skinSetterModuleTextLabel);
  DescribeModule(v, "skinSetterModuleTrailRenderer", skinSetterModuleTrailRenderer);
  platform::VisitField(v, "IsActive", IsActive);
}

// Replaces the whole list, so targets authored or added earlier are dropped unless the search
// finds them again.
void SkinSetterGroup::Initialize() {
  targetsSkinSetters.clear();
  for (SkinSetter* s : Owner().GetComponentsInChildren<SkinSetter>(true)) targetsSkinSetters.emplace_back(s);
}

void SkinSetterGroup::Describe(platform::FieldVisitor& v) {
  platform::VisitField(v, "targetsSkinSetters", targetsSkinSetters);
}

// Each setter flips by its own state, so a group with mixed states stays mixed. A module set to
// neither type goes to type two first and alternates from then on.
void SkinSetterGroupGraphic::Toggle() {
  for (const auto& setter : targetsSkinSetters) {
    // An empty handle is skipped, so one lost target does not stop the rest from toggling.
    if (!setter) continue;
    SkinSetterModuleGraphic* module = setter->GetModuleSafe<SkinSetterModuleGraphic>();
    if (module->ColorType() == skinColorTypeTwo) {
      module->SetColorType(skinColorTypeOne);
    } else {
      module->SetColorType(skinColorTypeTwo);
    }
  }
}

void SkinSetterGroupGraphic::Describe(platform::FieldVisitor& v) {
  // The base part carries the target list; without this call it would be neither read nor written.
  SkinSetterGroup::Describe(v);
  platform::VisitField(v, "skinColorTypeOne", skinColorTypeOne);
  platform::VisitField(v, "skinColorTypeTwo", skinColorTypeTwo);
}

// Fog is turned on even when followSkinChanges is false; only the colour depends on that flag.
void SkinColorSetterFogBehaviour::OnCreated() { platform::RenderSettings::Current().fog = true; }

void SkinColorSetterFogBehaviour::OnFirstFrame() {
  if (!followSkinChanges) return;
  SkinsManager* manager = SkinsManager::Instance();
  if (!manager) return;
  following_ = {manager->OnLerpingSkinChange.Connect(this, &SkinColorSetterFogBehaviour::ChangeSkin),
                manager->OnActiveSkinChange.Connect(this, &SkinColorSetterFogBehaviour::OnActiveSkinChange)};
  // The signals report later changes only, so the skin already active is applied here once.
  ChangeSkin(manager->ActiveSkin());
}

// Lets go of the connections made in OnFirstFrame, so the manager does not call an object that is
// gone.
void SkinColorSetterFogBehaviour::OnDestroyed() { following_.Clear(); }

// During a blend the intermediate skins arrive through OnLerpingSkinChange; applying the new
// active skin as well would make the fog jump ahead of it.
void SkinColorSetterFogBehaviour::OnActiveSkinChange(Skin* skin) {
  SkinsManager* manager = SkinsManager::Instance();
  if (!manager || !manager->IsLerping()) ChangeSkin(skin);
}

void SkinColorSetterFogBehaviour::ChangeSkin(Skin* skin) {
  if (!skin) return;
  // The height is measured from the gradient's far end: 0.25 samples it at 0.75. A tag without an
  // entry gives the shared default gradient, so the result of GetGradient can be used directly.
  platform::RenderSettings::Current().fogColor = skin->GetGradient(FogCT)->Evaluate(1 - fogColorGradientRelativeHeight);
}

void SkinColorSetterFogBehaviour::Describe(platform::FieldVisitor& v) {
  platform::VisitField(v, "FogCT", FogCT);
  platform::VisitField(v, "fogColorGradientRelativeHeight", fogColorGradientRelativeHeight);
  platform::VisitField(v, "followSkinChanges", followSkinChanges);
}

}  // namespace Hypercasual::Core
