// Builds the current level on every level init and clears it on level
// complete. Has no state of its own beyond the manager it listens to.
#pragma once

#include "core/level_manager.h"
#include "platform/event.h"
#include "platform/scene/component.h"

class LevelController final : public platform::Component {
 protected:
  void OnEnabled() override;
  void OnDisabled() override;

 private:
  void OnLevelInit();
  void OnLevelAwake() {}
  void OnLevelStart() {}
  void OnLevelWin() {}
  void OnLevelLose() {}
  void OnLevelComplete();

  // The level manager listened to while enabled.
  platform::Handle<LevelManager> levelManager;
  platform::Subscriptions subscriptions_;
};
