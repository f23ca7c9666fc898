// Moves its own object onto a target at one chosen moment of the frame, axis
// by axis, with no smoothing; optionally copies the target's rotation.
#pragma once

#include "platform/scene/component.h"
#include "platform/scene/scene_object.h"

namespace Hypercasual::Core {

enum class CameraUpdateMethod {
  AfterFrameUpdate = 0,  // after all per-frame updates
  PhysicsStep = 1,       // every physics step
  FrameUpdate = 2,       // every frame
};
extern const platform::EnumNames CAMERA_UPDATE_METHOD_NAMES;

class CameraTarget : public platform::Component {
 public:
  bool UseTargetManager = true;  // follow TargetManager's target instead of Target
  CameraUpdateMethod UpdateMethod = CameraUpdateMethod::AfterFrameUpdate;
  platform::Handle<platform::SceneObject> Target;  // followed when UseTargetManager is false
  // A locked axis keeps the follower's own world coordinate.
  bool LockX = false;
  bool LockY = false;
  bool LockZ = false;
  bool FollowRotation = false;  // copy the target's world rotation

  // One follow step onto `target`; nothing when it is null.
  void UpdatePosition(const platform::SceneObject* target);

  void Describe(platform::FieldVisitor& v) override;

 protected:
  void OnFrame() override { Follow(CameraUpdateMethod::FrameUpdate); }
  void OnAfterFrame() override { Follow(CameraUpdateMethod::AfterFrameUpdate); }
  void OnPhysicsStep() override { Follow(CameraUpdateMethod::PhysicsStep); }

 private:
  void Follow(CameraUpdateMethod moment);
};

}  // namespace Hypercasual::Core
