/*
 * Runs the bar as a cycle of pause and slide, advanced by physics steps, with canMoveLeftRight as
 * the gate. The log's arrival shuts the gate and sinks the bar; its departure raises the bar, and
 * only the finished rise opens the gate again. Height moves and slides share one tween slot.
 */
#include "battle/move_log_behaviour.h"

#include "platform/scene/time.h"
#include "platform/tween/tweens.h"

void MoveLogBehaviour::Describe(platform::FieldVisitor& visitor) {
  platform::VisitField(visitor, "endPoint", endPoint);
  platform::VisitField(visitor, "startPoint", startPoint);
  platform::VisitField(visitor, "log", log);
  platform::VisitField(visitor, "speed", speed);
  platform::VisitField(visitor, "waitTime", waitTime);
  platform::VisitField(visitor, "topDownSpeed", topDownSpeed);
}

void MoveLogBehaviour::MoveBarY(float y, bool allowSlidingWhenDone) {
  if (!log) return;
  platform::Tween& tween =
      logTweener.Start(platform::Tweens::MoveY(log->GetTransform(), y, topDownSpeed).SetUpdateInPhysicsSteps());
  if (!allowSlidingWhenDone) return;
  // The callback holds a handle, not a bare pointer, because the component may be gone when the
  // tween completes.
  platform::Handle<MoveLogBehaviour> self = this;
  tween.OnComplete([self] {
    if (self) self->canMoveLeftRight = true;
  });
}

void MoveLogBehaviour::StartMotion() {
  if (endPoint) currNeedX = endPoint->GetTransform().Position().x;
  if (canMoveLeftRight) {
    // No pause starts until the first rise is complete; the callback in MoveBarY sets the flag
    // again.
    canMoveLeftRight = false;
    MoveBarY(topY, true);
  }
  waitLeft_ = -1;
  sliding_ = false;
}

void MoveLogBehaviour::StepMotion() {
  // The next pause counts from the end of the slide (or from its interruption).
  if (sliding_) {
    if (logTweener.IsActive()) return;
    sliding_ = false;
  }
  if (waitLeft_ < 0) {
    if (!canMoveLeftRight) return;
    waitLeft_ = waitTime;
  }
  // The step that starts a pause also counts towards it: 2.5 s in steps of 0.02 s ends on the
  // 125th step, and the slack keeps a rounding remainder from adding another.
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

void MoveLogBehaviour::OnLogEntered(platform::SceneObject& logBody) {
  (void)logBody;
  // The flag goes down before the sink, which passes false so that its end does not allow sliding.
  canMoveLeftRight = false;
  MoveBarY(downY, false);
}

void MoveLogBehaviour::OnLogExited(platform::SceneObject& logBody) {
  (void)logBody;
  MoveBarY(topY, true);
}
