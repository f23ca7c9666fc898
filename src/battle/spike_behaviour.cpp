#include "battle/spike_behaviour.h"

#include "core/level_manager.h"
#include "platform/tween/tweens.h"

void SpikeBehaviour::Describe(platform::FieldVisitor& visitor) {
  platform::VisitField(visitor, "spike", spike);
  platform::VisitField(visitor, "waitTime", waitTime);
  platform::VisitField(visitor, "speed", speed);
}

void SpikeBehaviour::OnEnabled() {
  if (LevelManager* manager = LevelManager::Instance()) {
    manager->OnLevelWin.Subscribe(this, &SpikeBehaviour::LevelEnd);
    manager->OnLevelLose.Subscribe(this, &SpikeBehaviour::LevelEnd);
  }
}

void SpikeBehaviour::OnDisabled() {
  if (LevelManager* manager = LevelManager::Instance()) {
    manager->OnLevelWin.Unsubscribe(this, &SpikeBehaviour::LevelEnd);
    manager->OnLevelLose.Unsubscribe(this, &SpikeBehaviour::LevelEnd);
  }
}

void SpikeBehaviour::OnFirstFrame() { StartRoutine(MoveTopDown(0)); }

platform::Routine SpikeBehaviour::MoveTopDown(float firstPause) {
  float pause = firstPause;
  while (inGame) {
    if (!canMoveTopDown) {
      co_await platform::NextFrame{};
      continue;
    }
    co_await platform::WaitSeconds{pause};
    // The log may have come over the spikes, or the level ended, during the
    // pause; the sink (or the stop) stands.
    if (!inGame || !canMoveTopDown) continue;
    if (spike) tweener.Start(platform::Tweens::MoveY(spike->GetTransform(), currNeedY, speed));
    currNeedY = curDirTopDown ? topY : downY;
    curDirTopDown = !curDirTopDown;
    pause = waitTime;
    // The pause counts from the end of the move (or from its interruption by the log).
    co_await platform::WaitUntil{[this] { return !tweener.IsActive(); }};
  }
}

// After the level's end the spikes stay where they are.
void SpikeBehaviour::OnTriggerEntered(platform::SceneObject& other) {
  if (!inGame || !other.CompareTag(logTag)) return;
  canMoveTopDown = false;
  curDirTopDown = true;
  currNeedY = downY;
  if (spike) tweener.Start(platform::Tweens::MoveY(spike->GetTransform(), downY, speed));
}

void SpikeBehaviour::OnTriggerExited(platform::SceneObject& other) {
  if (!inGame || !other.CompareTag(logTag)) return;
  canMoveTopDown = true;
  currNeedY = topY;
}

void SpikeBehaviour::LevelEnd() {
  inGame = false;
  tweener.Kill();
}
