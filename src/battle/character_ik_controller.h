// Puts a pushing character's hands on the log and bends its spine and chest.
// Lives on the animator's object, whose inverse-kinematics pass it takes.
#pragma once

#include "platform/render/animator.h"
#include "platform/scene/component.h"
#include "platform/scene/scene_object.h"

class CharacterIkController : public platform::Component, public platform::IkPassListener {
 public:
  // Authored on the template.
  platform::Handle<platform::Animator> character;
  platform::Handle<platform::SceneObject> leftHand;         // left-hand goal, world position
  platform::Handle<platform::SceneObject> rightHand;        // right-hand goal, world position
  platform::Handle<platform::SceneObject> lookAtTransform;  // look-at target, world position
  // Their local positions give the directions the spine and chest bones turn to.
  platform::Handle<platform::SceneObject> spineRotation;
  platform::Handle<platform::SceneObject> chestIkRotation;

  bool IKActive() const { return ikActive; }
  // Turns the hand goals and the look-at fully on (weight 1) or off (0).
  void SetIKActive(bool value);

  void OnIkPass(int layerIndex) override;

  void Describe(platform::FieldVisitor& visitor) override;

 private:
  bool ikActive = false;
};
