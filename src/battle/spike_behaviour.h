// Spikes that rise and sink in a fixed rhythm. The crowd characters react to
// the spikes' own zone (tagged "Spike"); this component's zone watches for
// the log, under which the spikes sink and wait. Stops for good at the
// level's end.
#pragma once

#include <string>

#include "battle/tween_slot.h"
#include "platform/event.h"
#include "platform/scene_object.h"

class SpikeBehaviour : public platform::Component {
 public:
  // Authored in the level template.
  platform::Handle<platform::SceneObject> spike;  // the moving spikes
  float waitTime = 2;    // seconds of the pause before each move (the first pause is 0)
  float speed = 0.25f;   // seconds of one move

  float CurrNeedY() const { return currNeedY; }
  bool CanMoveTopDown() const { return canMoveTopDown; }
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
  // Rounding allowance of clocks summed from 0.02 s steps.
  static constexpr float TIMER_SLACK = 1e-4f;

  float topY = 0;       // raised height, world y
  float downY = -1.5f;  // sunken height, world y
  float currNeedY = 0;  // world y of the next move
  TweenSlot tweener;
  bool canMoveTopDown = true;
  bool curDirTopDown = true;  // the height after the next move: true topY, false downY
  bool inGame = true;
  std::string logTag = "Log";
  platform::Subscriptions subscriptions_;  // while enabled
  // The rhythm, counted in physics steps so that the spikes move on the same
  // step at any frame rate: game seconds left of the pause (below 0: none
  // running), and whether a move is still under way.
  float pauseLeft_ = -1;
  float nextPause_ = 0;  // the first pause is 0
  bool moving_ = false;
};
