// A bar that spins in place at a steady rate. It sinks out of the
// log's way while the log is over it and stops for good at the level's end.
#pragma once

#include <glm/vec3.hpp>

#include "battle/level_obstacle_behaviour.h"
#include "battle/tween_slot.h"

class RotationLogBehaviour : public LevelObstacleBehaviour {
 public:
  // Authored in the level template.
  platform::Handle<platform::SceneObject> rotationLog;  // the spinning bar
  // Degrees added about the bar's own axes per frame of 60 fps: the bar turns
  // 60 times this per second of game time, on physics steps, at any frame rate.
  glm::vec3 rotation{0, 0, 0};
  float topDownSpeed = 0.2f;  // seconds of a rise or a sink

  bool CanRotate() const { return canRotate; }

  void Describe(platform::FieldVisitor& visitor) override;

 private:
  void StartMotion() override;
  void StepMotion() override;
  void StopMotion() override { tweener.Kill(); }
  // The bar sinks out of the log's way and rises, spinning, once it has gone.
  void OnLogEntered(platform::SceneObject& logBody) override;
  void OnLogExited(platform::SceneObject& logBody) override;

  void MoveBarY(float y, bool allowRotationWhenDone);

  static constexpr float REFERENCE_FRAME_RATE = 60;

  float topY = 1;       // raised height, world y
  float downY = -0.5f;  // sunken height, world y
  bool canRotate = true;
  TweenSlot tweener;
};
