/*
 * Hands the engine's built-in classes to TypeRegistry, pairing each with the string that stands
 * for it in files. Classes attached to scene objects go through RegisterComponent, while shared
 * data goes through RegisterDataAsset. The function keeps no state of its own; whatever it adds
 * lives in the registry, so it has to run before anything looks these names up.
 */
#include "platform/register_platform_types.h"

#include "platform/audio/audio_source.h"
#include "platform/overlay/log_console_manager.h"
#include "platform/overlay/stats_overlay_manager.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/animator.h"
#include "platform/render/camera.h"
#include "platform/render/camera_impulse.h"
#include "platform/render/environment.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/particle_effect.h"
#include "platform/render/renderer.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/trail_renderer.h"
#include "platform/scene/type_registry.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/confetti_burst.h"
#include "platform/ui/group.h"
#include "platform/ui/icon.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/ui/layout_rect.h"
#include "platform/ui/rect_clip.h"
#include "platform/ui/slider.h"

namespace platform {

// The strings are part of the file format. A C++ class can be renamed freely, but a changed
// literal would leave existing files naming a type that is no longer registered under that name.
void RegisterPlatformTypes() {
  // Files name types without namespaces: every registered name is unique.
  TypeRegistry::RegisterComponent<AudioSource>("AudioSource");
  // Rendering data.
  TypeRegistry::RegisterComponent<Camera>("Camera");
  TypeRegistry::RegisterComponent<Light>("Light");
  TypeRegistry::RegisterComponent<Environment>("Environment");
  TypeRegistry::RegisterComponent<MeshRenderer>("MeshRenderer");
  TypeRegistry::RegisterComponent<SkinnedMeshRenderer>("SkinnedMeshRenderer");
  TypeRegistry::RegisterComponent<ParticleRenderer>("ParticleRenderer");
  TypeRegistry::RegisterComponent<SpriteRenderer>("SpriteRenderer");
  TypeRegistry::RegisterComponent<TrailRenderer>("TrailRenderer");
  TypeRegistry::RegisterComponent<ParticleEffect>("ParticleEffect");
  // The rows of its state table need no entry here: AnimatorTransition is a plain Serializable
  // value that Animator::Describe visits in place.
  TypeRegistry::RegisterComponent<Animator>("Animator");
  TypeRegistry::RegisterDataAsset<Material>("Material");
  // Camera shakes.
  TypeRegistry::RegisterComponent<CameraImpulseSource>("CameraImpulseSource");
  // The listener works on a Camera of its own object, whereas a source can sit on any object.
  TypeRegistry::RegisterComponent<CameraImpulseListener>("CameraImpulseListener");
  // A data asset because sources refer to it through a Handle, so several can share one signal.
  TypeRegistry::RegisterDataAsset<ImpulseSignal>("ImpulseSignal");
  // Physics.
  TypeRegistry::RegisterComponent<Rigidbody>("Rigidbody");
  TypeRegistry::RegisterComponent<BoxCollider>("BoxCollider");
  TypeRegistry::RegisterComponent<SphereCollider>("SphereCollider");
  TypeRegistry::RegisterComponent<CapsuleCollider>("CapsuleCollider");
  // User-interface widgets.
  TypeRegistry::RegisterComponent<ui::Canvas>("Canvas");
  // The ui prefix stays out of the string, so a widget cannot take a name already used by a type
  // outside that namespace.
  TypeRegistry::RegisterComponent<ui::LayoutRect>("LayoutRect");
  TypeRegistry::RegisterComponent<ui::Label>("Label");
  TypeRegistry::RegisterComponent<ui::Image>("Image");
  TypeRegistry::RegisterComponent<ui::Icon>("Icon");
  TypeRegistry::RegisterComponent<ui::Slider>("Slider");
  TypeRegistry::RegisterComponent<ui::Button>("Button");
  TypeRegistry::RegisterComponent<ui::Group>("Group");
  TypeRegistry::RegisterComponent<ui::RectClip>("RectClip");
  TypeRegistry::RegisterComponent<ui::ConfettiBurst>("ConfettiBurst");
  // The log console and the performance overlay (their hidden toggles are the game's).
  TypeRegistry::RegisterComponent<overlay::LogConsoleManager>("LogConsoleManager");
  TypeRegistry::RegisterComponent<overlay::StatsOverlayManager>("StatsOverlayManager");
}

}  // namespace platform
