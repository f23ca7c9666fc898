/*
 * Each inverse-kinematics pass copies the world positions of scene objects into an animator's hand
 * and look-at goals and turns its spine and chest bones. SetIKActive sends the goal weights when
 * the flag changes, and OnIkPass refreshes positions and bones only while it is on. A missing
 * scene object skips just its own goal or bone.
 */
#include "battle/character_ik_controller.h"

#include <cmath>
#include <glm/gtc/quaternion.hpp>

namespace {

// The turn that points a bone's forward (+z) along `direction`, up kept near +y.
glm::quat LookAlong(const glm::vec3& direction) {
  float length = glm::length(direction);
  // An object at its parent's origin gives no direction, so the identity turn stands in for a
  // division by zero.
  if (length < 1e-6f) return glm::quat(1, 0, 0, 0);
  glm::vec3 forward = direction / length;
  // Up must not run parallel to forward: (0, 2, 0) normalises to (0, 1, 0), so +z serves as up
  // there.
  glm::vec3 up = std::abs(forward.y) > 0.9999f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
  return glm::quatLookAtLH(forward, up);
}

}  // namespace

void CharacterIkController::Describe(platform::FieldVisitor& visitor) {
  platform::VisitField(visitor, "character", character);
  platform::VisitField(visitor, "leftHand", leftHand);
  platform::VisitField(visitor, "rightHand", rightHand);
  platform::VisitField(visitor, "lookAtTransform", lookAtTransform);
  platform::VisitField(visitor, "spineRotation", spineRotation);
  platform::VisitField(visitor, "chestIkRotation", chestIkRotation);
}

void CharacterIkController::SetIKActive(bool value) {
  if (value == ikActive) return;
  ikActive = value;
  if (!character) return;
  float weight = value ? 1.0f : 0.0f;
  character->SetHandGoalWeight(platform::HandGoal::Right, weight);
  character->SetHandGoalWeight(platform::HandGoal::Left, weight);
  character->SetLookAtWeight(weight);
}

void CharacterIkController::OnIkPass(int layerIndex) {
  (void)layerIndex;
  if (!ikActive || !character) return;
  platform::Animator& animator = *character;
  if (rightHand) animator.SetHandGoalPosition(platform::HandGoal::Right, rightHand->GetTransform().Position());
  if (leftHand) animator.SetHandGoalPosition(platform::HandGoal::Left, leftHand->GetTransform().Position());
  // The animator's look-at goal is a world point, so the target's world position.
  if (lookAtTransform) animator.SetLookAtPosition(lookAtTransform->GetTransform().Position());
  if (spineRotation) {
    // The local position is an offset from the parent, so moving the parent does not change this
    // direction.
    animator.SetBoneLocalRotation(platform::PoseBone::Spine, LookAlong(spineRotation->GetTransform().LocalPosition()));
  }
  if (chestIkRotation) {
    animator.SetBoneLocalRotation(platform::PoseBone::Chest,
                                  LookAlong(chestIkRotation->GetTransform().LocalPosition()));
  }
}
