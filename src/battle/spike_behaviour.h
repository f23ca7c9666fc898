// Spikes that rise and sink in a fixed rhythm. The crowd characters react to
// the spikes' own zone (tagged "Spike"); this component's zone watches for
// the log, under which the spikes sink and wait. Stops for good at the
// level's end.
#pragma once

#include "battle/level_obstacle_behaviour.h"
#include "battle/tween_slot.h"

class SpikeBehaviour : public LevelObstacleBehaviour {
 public:
  // Authored in the level template.
  platform::Handle<platform::SceneObject> spike;  // the moving spikes
  float waitTime = 2;                             // seconds of the pause before each move (the first pause is 0)
  float speed = 0.25f;                            // seconds of one move

  float CurrNeedY() const { return currNeedY; }
  bool CanMoveTopDown() const { return canMoveTopDown; }

  void Describe(platform::FieldVisitor& visitor) override;

 private:
  void StartMotion() override;
  void StepMotion() override;
  void StopMotion() override { tweener.Kill(); }
  // The spikes sink under the log at once and wait until it has gone.
  void OnLogEntered(platform::SceneObject& logBody) override;
  void OnLogExited(platform::SceneObject& logBody) override;

  // Rounding allowance of clocks summed from 0.02 s steps.
  static constexpr float TIMER_SLACK = 1e-4f;

  float topY = 0;       // raised height, world y
  float downY = -1.5f;  // sunken height, world y
  float currNeedY = 0;  // world y of the next move
  TweenSlot tweener;
  bool canMoveTopDown = true;
  bool curDirTopDown = true;  // the height after the next move: true topY, false downY
  // The rhythm, counted in physics steps so that the spikes move on the same
  // step at any frame rate: game seconds left of the pause (below 0: none
  // running), and whether a move is still under way.
  float pauseLeft_ = -1;
  float nextPause_ = 0;  // the first pause is 0
  bool moving_ = false;
};
