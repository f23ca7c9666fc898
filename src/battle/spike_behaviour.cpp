#include "battle/spike_behaviour.h"

#include "platform/scene/time.h"
#include "platform/tween/tweens.h"

void SpikeBehaviour::Describe(platform::FieldVisitor& visitor) {
  platform::VisitField(visitor, "spike", spike);
  platform::VisitField(visitor, "waitTime", waitTime);
  platform::VisitField(visitor, "speed", speed);
}

void SpikeBehaviour::StartMotion() {
  pauseLeft_ = -1;
  nextPause_ = 0;
  moving_ = false;
}

void SpikeBehaviour::StepMotion() {
  // The pause counts from the end of the move (or from its interruption by the log).
  if (moving_) {
    if (tweener.IsActive()) return;
    moving_ = false;
  }
  if (pauseLeft_ < 0) {
    if (!canMoveTopDown) return;
    pauseLeft_ = nextPause_;
  }
  pauseLeft_ -= platform::Time::DeltaTime();
  if (pauseLeft_ > TIMER_SLACK) return;
  pauseLeft_ = -1;
  // The log may have come over the spikes during the pause: the sink stands,
  // and a whole pause starts again once the log has gone.
  if (!canMoveTopDown) return;
  if (spike) {
    tweener.Start(platform::Tweens::MoveY(spike->GetTransform(), currNeedY, speed).SetUpdateInPhysicsSteps());
    moving_ = true;
  }
  currNeedY = curDirTopDown ? topY : downY;
  curDirTopDown = !curDirTopDown;
  nextPause_ = waitTime;
}

void SpikeBehaviour::OnLogEntered(platform::SceneObject& logBody) {
  (void)logBody;
  canMoveTopDown = false;
  curDirTopDown = true;
  currNeedY = downY;
  if (spike) tweener.Start(platform::Tweens::MoveY(spike->GetTransform(), downY, speed).SetUpdateInPhysicsSteps());
}

void SpikeBehaviour::OnLogExited(platform::SceneObject& logBody) {
  (void)logBody;
  canMoveTopDown = true;
  currNeedY = topY;
}
