/*
 * Each engine callback passes its own moment to Follow, which ignores those that differ from
 * UpdateMethod. Follow then picks the target and UpdatePosition copies its place.
 */
#include "core/camera_target.h"

#include "core/target_manager.h"

namespace Hypercasual::Core {

// Names and values pair up by position, so both lists must change together with the enum.
const platform::EnumNames CAMERA_UPDATE_METHOD_NAMES{{"AfterFrameUpdate", "PhysicsStep", "FrameUpdate"}, {0, 1, 2}};

void CameraTarget::Follow(CameraUpdateMethod moment) {
  if (UpdateMethod != moment) return;
  if (UseTargetManager) {
    TargetManager* manager = TargetManager::Instance();
    // The target is asked for on every step, so a new one is followed from the next step; with no
    // manager the follower stays put.
    UpdatePosition(manager ? manager->Target() : nullptr);
  } else {
    UpdatePosition(Target.Get());
  }
}

void CameraTarget::UpdatePosition(const platform::SceneObject* target) {
  if (!target) return;
  platform::Transform& own = GetTransform();
  const platform::Transform& followed = target->GetTransform();
  glm::vec3 position = own.Position();
  glm::vec3 goal = followed.Position();
  // With LockY set, a follower at (0, 5, 0) and a target at (3, 1, 9) give (3, 5, 9).
  if (!LockX) position.x = goal.x;
  if (!LockY) position.y = goal.y;
  if (!LockZ) position.z = goal.z;
  own.SetPosition(position);
  if (FollowRotation) own.SetRotation(followed.Rotation());
}

void CameraTarget::Describe(platform::FieldVisitor& v) {
  platform::VisitField(v, "UseTargetManager", UseTargetManager);
  platform::VisitEnumField(v, "UpdateMethod", UpdateMethod, CAMERA_UPDATE_METHOD_NAMES);
  platform::VisitField(v, "Target", Target);
  platform::VisitField(v, "LockX", LockX);
  platform::VisitField(v, "LockY", LockY);
  platform::VisitField(v, "LockZ", LockZ);
  platform::VisitField(v, "FollowRotation", FollowRotation);
}

}  // namespace Hypercasual::Core
