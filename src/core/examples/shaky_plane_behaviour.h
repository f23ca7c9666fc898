// An example trigger plate: whatever enters it shakes the camera, pops up a
// text in the plate's colour and adds score; the finish plate also wins the
// level and sends a reward burst from where the visitor came in.
#pragma once

#include <string>

#include "feedback/effects_manager.h"
#include "platform/render/renderer.h"
#include "platform/scene/component.h"

namespace Hypercasual::Examples {

class ShakyPlaneBehaviour : public platform::Component {
 public:
  // Set in the scene.
  Effects::EffectsManager::ImpulseType ImpulseType = Effects::EffectsManager::ImpulseType::Light;
  platform::Handle<platform::MeshRenderer> meshRenderer;  // its material's colour colours the pop-up
  std::string popUpText;
  int scoreToAdd = 10;
  bool isFinish = false;
  int rewardCount = 0;  // entities in the finish plate's reward burst

  void Describe(platform::FieldVisitor& v) override;

 protected:
  void OnTriggerEntered(platform::SceneObject& other) override;
};

}  // namespace Hypercasual::Examples
