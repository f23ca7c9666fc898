/*
 * Listens to the shake event while enabled and, for each shake, loads the signal of that strength
 * into the impulse source before firing it.
 */
#include "feedback/camera_impulse_controller.h"

namespace Hypercasual::Core {

void CameraImpulseController::OnEnabled() {
  subscriptions_ = {Effects::EffectsManager::_cameraShake().Connect(this, &CameraImpulseController::GenerateImpulse)};
}

// The event lives in the world's statics, not in this component, so the connection has to be ended
// here or a disabled controller would still answer shakes.
void CameraImpulseController::OnDisabled() { subscriptions_.Clear(); }

void CameraImpulseController::GenerateImpulse(ImpulseType impulseType) {
  platform::CameraImpulseSource* source = impulseSource.Get();
  // An empty source handle drops the shake silently.
  if (!source) return;
  switch (impulseType) {
    case ImpulseType::Light:
      source->signal = lightSignal;
      break;
    case ImpulseType::Medium:
      source->signal = mediumSignal;
      break;
    case ImpulseType::Heavy:
      source->signal = heavySignal;
      break;
  }
  source->GenerateImpulse();
}

void CameraImpulseController::Describe(platform::FieldVisitor& v) {
  platform::VisitField(v, "impulseSource", impulseSource);
  platform::VisitField(v, "lightSignal", lightSignal);
  platform::VisitField(v, "mediumSignal", mediumSignal);
  platform::VisitField(v, "heavySignal", heavySignal);
}

}  // namespace Hypercasual::Core
