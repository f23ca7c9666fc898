// The skeleton of a game's own controller: a scene singleton that listens to
// every input event and every level event, each through a handler that does
// nothing until a game overrides it.
#pragma once

#include <glm/vec2.hpp>

#include "core/scene_singleton.h"
#include "platform/event.h"

namespace Hypercasual::Examples {

class GameManager : public Core::SceneSingleton<GameManager> {
 protected:
  virtual void OnTap(glm::vec2 position) { (void)position; }
  virtual void OnInputStart(glm::vec2 position) { (void)position; }
  virtual void OnInputEnd(glm::vec2 position) { (void)position; }
  virtual void OnInputMove(glm::vec2 delta) { (void)delta; }
  virtual void OnInputMovePosition(glm::vec2 position) { (void)position; }
  virtual void OnSwipeLeft() {}
  virtual void OnSwipeRight() {}
  virtual void OnSwipeUp() {}
  virtual void OnSwipeDown() {}
  virtual void OnLevelChange() {}
  virtual void OnProgressChange() {}
  virtual void OnLevelInit() {}
  virtual void OnLevelAwake() {}
  virtual void OnLevelStart() {}
  virtual void OnLevelPause() {}
  virtual void OnLevelResume() {}
  virtual void OnLevelWin() {}
  virtual void OnLevelLose() {}
  virtual void OnLevelComplete() {}
  // Subscribe and unsubscribe all of the above.
  void OnEnabled() override;
  void OnDisabled() override;

 private:
  platform::Subscriptions subscriptions_;
};

}  // namespace Hypercasual::Examples
