/*
 * Lets code tag a component without knowing about setters or modules. Each call goes from the
 * component to its object, to that object's setter, to the module of one kind, and then stores the
 * tag there. Whatever is missing on the way is created, so no setup is needed first and calls can
 * be repeated.
 */
#include "skins/skin_setter_extensions.h"

namespace Hypercasual::Assistance {

using namespace Hypercasual::Core;

namespace {

// The component passed in serves only to find its object. The colours go to the module's own
// target, which may be another component of that kind if the object has several.
template <class TModule>
TModule* ModuleOf(platform::Component& component) {
  platform::SceneObject& object = component.Owner();
  SkinSetter* setter = object.GetComponent<SkinSetter>();
  if (!setter) setter = &object.AddComponent<SkinSetter>();
  // Initialize does not register every kind that is present: a renderer on an object that also has
  // a sprite gets no renderer module there, so it is added here.
  return setter->GetModuleSafe<TModule>();
}

}  // namespace

void CameraExtensions::SkinSetBackgroundColorType(platform::Camera& camera, const SkinTag& tag) {
  ModuleOf<SkinSetterModuleCamera>(camera)->SetBackgroundColorType(tag);
}
void GraphicExtensions::SkinSetColorType(platform::ui::Graphic& graphic, const SkinTag& tag) {
  ModuleOf<SkinSetterModuleGraphic>(graphic)->SetColorType(tag);
}
void ParticleSystemExtensions::SkinSetStartColorType(platform::ParticleEffect& effect, const SkinTag& tag) {
  ModuleOf<SkinSetterModuleParticleSystem>(effect)->SetStartColorType(tag);
}
// Works on the same module as the other two particle operations, so the three tags add up and do
// not replace one another.
void ParticleSystemExtensions::SkinSetGradientColorOverLifetimeType(platform::ParticleEffect& effect,
                                                                    const SkinTag& tag) {
  ModuleOf<SkinSetterModuleParticleSystem>(effect)->SetGradientColorOverLifetimeType(tag);
}
void ParticleSystemExtensions::SkinSetGradientColorBySpeedType(platform::ParticleEffect& effect, const SkinTag& tag) {
  ModuleOf<SkinSetterModuleParticleSystem>(effect)->SetGradientColorBySpeedType(tag);
}
void RendererExtensions::SkinSetBaseColorType(platform::Renderer& renderer, const SkinTag& tag) {
  ModuleOf<SkinSetterModuleRenderer>(renderer)->SetBaseColorType(tag);
}
void RendererExtensions::SkinSetEmissionColorType(platform::Renderer& renderer, const SkinTag& tag) {
  ModuleOf<SkinSetterModuleRenderer>(renderer)->SetEmissionColorType(tag);
}
void SpriteRendererExtensions::SkinSetColorType(platform::SpriteRenderer& renderer, const SkinTag& tag) {
  ModuleOf<SkinSetterModuleSpriteRenderer>(renderer)->SetColorType(tag);
}
void SpriteRendererExtensions::SkinSetSpriteType(platform::SpriteRenderer& renderer, const SkinTag& tag) {
  ModuleOf<SkinSetterModuleSpriteRenderer>(renderer)->SetSpriteType(tag);
}
void TextLabelExtensions::SkinSetOutlineColorType(platform::ui::Label& label, const SkinTag& tag) {
  ModuleOf<SkinSetterModuleTextLabel>(label)->SetOutlineColorType(tag);
}
void TrailRendererExtensions::SkinSetGradientType(platform::TrailRenderer& trail, const SkinTag& tag) {
  ModuleOf<SkinSetterModuleTrailRenderer>(trail)->SetGradientType(tag);
}

}  // namespace Hypercasual::Assistance
