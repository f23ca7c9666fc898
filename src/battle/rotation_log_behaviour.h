// A bar that spins in place at a steady rate. It sinks out of the
// log's way while the log is over it and stops for good at the level's end.
#pragma once

#include <string>

#include <glm/vec3.hpp>

#include "battle/tween_slot.h"
#include "platform/event.h"
#include "platform/scene_object.h"

class RotationLogBehaviour : public platform::Component {
 public:
  // Authored in the level template.
  platform::Handle<platform::SceneObject> rotationLog;  // the spinning bar
  // Degrees added about the bar's own axes per frame of 60 fps: the bar turns
  // 60 times this per second of game time, on physics steps, at any frame rate.
  glm::vec3 rotation{0, 0, 0};
  float topDownSpeed = 0.2f;  // seconds of a rise or a sink

  bool CanRotate() const { return canRotate; }
  bool InGame() const { return inGame; }

  void LevelEnd();

  void Describe(platform::FieldVisitor& visitor) override;

 protected:
  void OnEnabled() override;
  void OnDisabled() override;
  void OnFirstFrame() override;
  void OnPhysicsStep() override;
  void OnTriggerEntered(platform::SceneObject& other) override;
  void OnTriggerExited(platform::SceneObject& other) override;

 private:
  void MoveBarY(float y, bool allowRotationWhenDone);

  static constexpr float REFERENCE_FRAME_RATE = 60;

  float topY = 1;       // raised height, world y
  float downY = -0.5f;  // sunken height, world y
  bool canRotate = true;
  bool inGame = true;
  TweenSlot tweener;
  std::string logTag = "Log";
  platform::Subscriptions subscriptions_;  // while enabled
};
