// Turns the effects manager's shake event into a camera impulse: the shake's
// strength picks one of three signals for the impulse source, which emits it.
#pragma once

#include "core/scene_singleton.h"
#include "feedback/effects_manager.h"
#include "platform/render/camera_impulse.h"

namespace Hypercasual::Core {

class CameraImpulseController : public SceneSingleton<CameraImpulseController> {
 public:
  using ImpulseType = Effects::EffectsManager::ImpulseType;

  // Set in the scene.
  platform::Handle<platform::CameraImpulseSource> impulseSource;
  platform::Handle<platform::ImpulseSignal> lightSignal;
  platform::Handle<platform::ImpulseSignal> mediumSignal;
  platform::Handle<platform::ImpulseSignal> heavySignal;

  platform::CameraImpulseSource* ImpulseSource() const { return impulseSource.Get(); }

  // Light, Medium and Heavy put their signal into the source; any other
  // value keeps the current one. Then the source emits one impulse.
  void GenerateImpulse(ImpulseType impulseType);

  void Describe(platform::FieldVisitor& v) override;

 protected:
  void OnEnabled() override;
  void OnDisabled() override;

 private:
  platform::Subscriptions subscriptions_;  // while enabled
};

}  // namespace Hypercasual::Core
