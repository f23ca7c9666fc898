// The frame every moving obstacle of a level runs in: its motion starts on
// its first frame, advances on each physics step while the level plays, and
// stops for good, where it is, when the level is won or lost. Until then it
// is told when the log (tagged "Log") comes over its trigger zone and leaves
// it. A subclass holds only its motion.
#pragma once

#include <string>

#include "platform/event.h"
#include "platform/scene/scene_object.h"

class LevelObstacleBehaviour : public platform::Component {
 public:
  bool InGame() const { return inGame; }

  // The level has ended: the motion stops for good. Called on the level
  // manager's OnLevelWin and OnLevelLose while enabled.
  void LevelEnd();

 protected:
  void OnEnabled() override;
  void OnDisabled() override;
  void OnFirstFrame() final { StartMotion(); }
  void OnPhysicsStep() final;
  void OnTriggerEntered(platform::SceneObject& other) final;
  void OnTriggerExited(platform::SceneObject& other) final;

  virtual void StartMotion() = 0;
  // One physics step of play.
  virtual void StepMotion() = 0;
  // Ends whatever move is under way; no step follows.
  virtual void StopMotion() = 0;
  // During play only.
  virtual void OnLogEntered(platform::SceneObject& logBody) = 0;
  virtual void OnLogExited(platform::SceneObject& logBody) = 0;

 private:
  bool inGame = true;
  std::string logTag = "Log";
  platform::Subscriptions subscriptions_;  // while enabled
};
