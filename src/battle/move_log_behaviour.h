// A bar that slides across the track between two points, pausing before each
// slide. It sinks out of the log's way while the log is over it and stops
// for good at the level's end.
#pragma once

#include <string>

#include "battle/tween_slot.h"
#include "platform/event.h"
#include "platform/scene_object.h"

class MoveLogBehaviour : public platform::Component {
 public:
  // Authored in the level template.
  platform::Handle<platform::SceneObject> endPoint;    // only its world x is used
  platform::Handle<platform::SceneObject> startPoint;  // only its world x is used
  platform::Handle<platform::SceneObject> log;         // the sliding bar
  float speed = 0.8f;         // seconds of one slide
  float waitTime = 2.5f;      // seconds of the pause before each slide
  float topDownSpeed = 0.2f;  // seconds of a rise or a sink

  float CurrNeedX() const { return currNeedX; }
  bool CanMoveLeftRight() const { return canMoveLeftRight; }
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

  void MoveBarY(float y, bool allowSlidingWhenDone);

  float currNeedX = 0;  // world x of the next slide
  float topY = 1;       // raised height, world y
  float downY = -0.5f;  // sunken height, world y
  TweenSlot logTweener;
  bool canMoveLeftRight = true;
  bool curDirLeftRight = false;  // the end after the next: false endPoint, true startPoint
  bool inGame = true;
  std::string logTag = "Log";
  platform::Subscriptions subscriptions_;  // while enabled
  // The slides, counted in physics steps so that the bar moves on the same
  // step at any frame rate: game seconds left of the pause (below 0: none
  // running), and whether a slide is still under way.
  float waitLeft_ = -1;
  bool sliding_ = false;
};
