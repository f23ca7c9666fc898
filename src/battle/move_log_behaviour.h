// A bar that slides across the track between two points, pausing before each
// slide. It sinks out of the log's way while the log is over it and stops
// for good at the level's end.
#pragma once

#include "battle/level_obstacle_behaviour.h"
#include "battle/tween_slot.h"

class MoveLogBehaviour : public LevelObstacleBehaviour {
 public:
  // Authored in the level template.
  platform::Handle<platform::SceneObject> endPoint;    // only its world x is used
  platform::Handle<platform::SceneObject> startPoint;  // only its world x is used
  platform::Handle<platform::SceneObject> log;         // the sliding bar
  float speed = 0.8f;                                  // seconds of one slide
  float waitTime = 2.5f;                               // seconds of the pause before each slide
  float topDownSpeed = 0.2f;                           // seconds of a rise or a sink

  float CurrNeedX() const { return currNeedX; }
  bool CanMoveLeftRight() const { return canMoveLeftRight; }

  void Describe(platform::FieldVisitor& visitor) override;

 private:
  void StartMotion() override;
  void StepMotion() override;
  void StopMotion() override { logTweener.Kill(); }
  // The bar sinks out of the log's way and rises again once it has gone.
  void OnLogEntered(platform::SceneObject& logBody) override;
  void OnLogExited(platform::SceneObject& logBody) override;

  // Rounding allowance of clocks summed from 0.02 s steps.
  static constexpr float TIMER_SLACK = 1e-4f;

  void MoveBarY(float y, bool allowSlidingWhenDone);

  float currNeedX = 0;  // world x of the next slide
  float topY = 1;       // raised height, world y
  float downY = -0.5f;  // sunken height, world y
  TweenSlot logTweener;
  bool canMoveLeftRight = true;
  bool curDirLeftRight = false;  // the end after the next: false endPoint, true startPoint
  // The slides, counted in physics steps so that the bar moves on the same
  // step at any frame rate: game seconds left of the pause (below 0: none
  // running), and whether a slide is still under way.
  float waitLeft_ = -1;
  bool sliding_ = false;
};
