#include "battle/move_log_behaviour.h"

#include "core/level_manager.h"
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
    manager->OnLevelWin.Subscribe(this, &MoveLogBehaviour::LevelEnd);
    manager->OnLevelLose.Subscribe(this, &MoveLogBehaviour::LevelEnd);
  }
}

void MoveLogBehaviour::OnDisabled() {
  if (LevelManager* manager = LevelManager::Instance()) {
    manager->OnLevelWin.Unsubscribe(this, &MoveLogBehaviour::LevelEnd);
    manager->OnLevelLose.Unsubscribe(this, &MoveLogBehaviour::LevelEnd);
  }
}

void MoveLogBehaviour::MoveBarY(float y, bool allowSlidingWhenDone) {
  if (!log) return;
  platform::Tween& tween = logTweener.Start(platform::Tweens::MoveY(log->GetTransform(), y, topDownSpeed));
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
  StartRoutine(Slide());
}

platform::Routine MoveLogBehaviour::Slide() {
  while (inGame) {
    if (!canMoveLeftRight) {
      co_await platform::NextFrame{};
      continue;
    }
    co_await platform::WaitSeconds{waitTime};
    // The log may have come over the bar, or the level ended, during the
    // pause: a slide now would drag a half-sunk bar under the log, or move
    // a bar that has stopped for good.
    if (!inGame || !canMoveLeftRight) continue;
    if (log) logTweener.Start(platform::Tweens::MoveX(log->GetTransform(), currNeedX, speed));
    if (curDirLeftRight) {
      if (startPoint) currNeedX = startPoint->GetTransform().Position().x;
      curDirLeftRight = false;
    } else {
      if (endPoint) currNeedX = endPoint->GetTransform().Position().x;
      curDirLeftRight = true;
    }
    // The next pause counts from the end of this slide (or from its interruption).
    co_await platform::WaitUntil{[this] { return !logTweener.IsActive(); }};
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
