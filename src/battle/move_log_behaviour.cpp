#include "battle/move_log_behaviour.h"

#include "core/level_manager.h"
#include "platform/time.h"
#include "platform/tween/tweens.h"

void MoveLogBehaviour::Describe(platform::FieldVisitor& visitor) {
  platform::VisitField(visitor, "endPoint", endPoint);
  platform::VisitField(visitor, "startPoint", startPoint);
  platform::VisitField(visitor, "log", log);
  platform::VisitField(visitor, "speed", speed);
  platform::VisitField(visitor, "waitTime", waitTime);
  platform::VisitField(visitor, "topDownSpeed", topDownSpeed);
}

void MoveLogBehaviour::OnEnabled() {
  if (LevelManager* manager = LevelManager::Instance()) {
    subscriptions_ = {manager->OnLevelWin.Connect(this, &MoveLogBehaviour::LevelEnd),
                      manager->OnLevelLose.Connect(this, &MoveLogBehaviour::LevelEnd)};
  }
}

void MoveLogBehaviour::OnDisabled() { subscriptions_.Clear(); }

void MoveLogBehaviour::MoveBarY(float y, bool allowSlidingWhenDone) {
  if (!log) return;
  platform::Tween& tween = logTweener.Start(platform::Tweens::MoveY(log->GetTransform(), y, topDownSpeed).SetUpdateInPhysicsSteps());
  if (!allowSlidingWhenDone) return;
  platform::Handle<MoveLogBehaviour> self = this;
  tween.OnComplete([self] {
    if (self) self->canMoveLeftRight = true;
  });
}

void MoveLogBehaviour::OnFirstFrame() {
  if (endPoint) currNeedX = endPoint->GetTransform().Position().x;
  if (canMoveLeftRight) {
    canMoveLeftRight = false;
    MoveBarY(topY, true);
  }
  waitLeft_ = -1;
  sliding_ = false;
}

void MoveLogBehaviour::OnPhysicsStep() {
  if (!inGame) return;
  // The next pause counts from the end of the slide (or from its interruption).
  if (sliding_) {
    if (logTweener.IsActive()) return;
    sliding_ = false;
  }
  if (waitLeft_ < 0) {
    if (!canMoveLeftRight) return;
    waitLeft_ = waitTime;
  }
  waitLeft_ -= platform::Time::DeltaTime();
  if (waitLeft_ > TIMER_SLACK) return;
  waitLeft_ = -1;
  // The log may have come over the bar during the pause: a slide now would
  // drag a half-sunk bar under the log.
  if (!canMoveLeftRight) return;
  if (log) {
    logTweener.Start(platform::Tweens::MoveX(log->GetTransform(), currNeedX, speed).SetUpdateInPhysicsSteps());
    sliding_ = true;
  }
  if (curDirLeftRight) {
    if (startPoint) currNeedX = startPoint->GetTransform().Position().x;
    curDirLeftRight = false;
  } else {
    if (endPoint) currNeedX = endPoint->GetTransform().Position().x;
    curDirLeftRight = true;
  }
}

// After the level's end the bar stays where it is.
void MoveLogBehaviour::OnTriggerEntered(platform::SceneObject& other) {
  if (!inGame || !other.CompareTag(logTag)) return;
  canMoveLeftRight = false;
  MoveBarY(downY, false);
}

void MoveLogBehaviour::OnTriggerExited(platform::SceneObject& other) {
  if (!inGame || !other.CompareTag(logTag)) return;
  MoveBarY(topY, true);
}

void MoveLogBehaviour::LevelEnd() {
  inGame = false;
  logTweener.Kill();
}
