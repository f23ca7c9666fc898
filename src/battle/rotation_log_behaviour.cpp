#include "battle/rotation_log_behaviour.h"

#include "battle/character_behaviour.h"
#include "core/level_manager.h"
#include "platform/time.h"
#include "platform/tween/tweens.h"

void RotationLogBehaviour::Describe(platform::FieldVisitor& visitor) {
  platform::VisitField(visitor, "rotationLog", rotationLog);
  platform::VisitField(visitor, "rotation", rotation);
  platform::VisitField(visitor, "topDownSpeed", topDownSpeed);
}

void RotationLogBehaviour::OnEnabled() {
  if (LevelManager* manager = LevelManager::Instance()) {
    subscriptions_ = {manager->OnLevelWin.Connect(this, &RotationLogBehaviour::LevelEnd),
                      manager->OnLevelLose.Connect(this, &RotationLogBehaviour::LevelEnd)};
  }
}

void RotationLogBehaviour::OnDisabled() { subscriptions_.Clear(); }

void RotationLogBehaviour::MoveBarY(float y, bool allowRotationWhenDone) {
  if (!rotationLog) return;
  platform::Tween& tween = tweener.Start(platform::Tweens::MoveY(rotationLog->GetTransform(), y, topDownSpeed).SetUpdateInPhysicsSteps());
  if (!allowRotationWhenDone) return;
  platform::Handle<RotationLogBehaviour> self = this;
  tween.OnComplete([self] {
    if (self) self->canRotate = true;
  });
}

void RotationLogBehaviour::OnFirstFrame() {
  if (canRotate) {
    canRotate = false;
    MoveBarY(topY, true);
  }
}

void RotationLogBehaviour::OnPhysicsStep() {
  if (!inGame || !canRotate || !rotationLog) return;
  const float frames = platform::Time::DeltaTime() * REFERENCE_FRAME_RATE;
  rotationLog->GetTransform().Rotate(rotation * frames, platform::Space::Self);
}

// After the level's end the bar stays where it is.
void RotationLogBehaviour::OnTriggerEntered(platform::SceneObject& other) {
  if (!inGame || !other.CompareTag(logTag)) return;
  canRotate = false;
  MoveBarY(downY, false);
}

void RotationLogBehaviour::OnTriggerExited(platform::SceneObject& other) {
  if (!inGame || !other.CompareTag(logTag) || other.GetComponent<CharacterBehaviour>()) return;
  canRotate = true;
  MoveBarY(topY, false);
}

void RotationLogBehaviour::LevelEnd() {
  inGame = false;
  tweener.Kill();
}
