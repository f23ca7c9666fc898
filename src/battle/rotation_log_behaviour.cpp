/*
 * Spins the bar on physics steps while canRotate holds, and moves it between two heights with a
 * tween. At the start the spin waits for the rise to finish; after the log has gone it resumes at
 * once, during the rise.
 */
#include "battle/rotation_log_behaviour.h"

#include "battle/character_behaviour.h"
#include "platform/scene/time.h"
#include "platform/tween/tweens.h"

void RotationLogBehaviour::Describe(platform::FieldVisitor& visitor) {
  platform::VisitField(visitor, "rotationLog", rotationLog);
  platform::VisitField(visitor, "rotation", rotation);
  platform::VisitField(visitor, "topDownSpeed", topDownSpeed);
}

void RotationLogBehaviour::MoveBarY(float y, bool allowRotationWhenDone) {
  if (!rotationLog) return;
  platform::Tween& tween =
      tweener.Start(platform::Tweens::MoveY(rotationLog->GetTransform(), y, topDownSpeed).SetUpdateInPhysicsSteps());
  if (!allowRotationWhenDone) return;
  platform::Handle<RotationLogBehaviour> self = this;
  tween.OnComplete([self] {
    if (self) self->canRotate = true;
  });
}

void RotationLogBehaviour::StartMotion() {
  if (canRotate) {
    canRotate = false;
    MoveBarY(topY, true);
  }
}

void RotationLogBehaviour::StepMotion() {
  if (!canRotate || !rotationLog) return;
  // A step of 0.02 s counts as 1.2 reference frames, so a rotation of 1 turns the bar 1.2 degrees.
  const float frames = platform::Time::DeltaTime() * REFERENCE_FRAME_RATE;
  rotationLog->GetTransform().Rotate(rotation * frames, platform::Space::Self);
}

void RotationLogBehaviour::OnLogEntered(platform::SceneObject& logBody) {
  (void)logBody;
  canRotate = false;
  MoveBarY(downY, false);
}

void RotationLogBehaviour::OnLogExited(platform::SceneObject& logBody) {
  // A body with a CharacterBehaviour does not count as the log leaving, so the bar stays down.
  if (logBody.GetComponent<CharacterBehaviour>()) return;
  canRotate = true;
  MoveBarY(topY, false);
}
