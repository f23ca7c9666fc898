// An example level: while a finger is held down a cube slides toward a
// finish point, and the level progress and two race indicators follow it.
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/event.h"
#include "platform/scene/component.h"
#include "platform/scene/scene_object.h"

namespace Hypercasual::Examples {

class CubeBumpLevelBehaviour : public platform::Component {
 public:
  // Set in the scene.
  glm::vec3 MoveSpeed{0, 0, 0};                             // the cube's speed, local units per second
  platform::Handle<platform::SceneObject> cube;             // the moving cube
  platform::Handle<platform::SceneObject> finishTransform;  // the finish point
  // Finish z minus cube z, measured when enabled.
  float distanceToFinishOnStart = 0;

  void Describe(platform::FieldVisitor& v) override;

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
  void OnEnabled() override;
  void OnDisabled() override;
  void OnAfterFrame() override;

 private:
  // Three race indicators at progress 0: red, yellow and green.
  void SetIndicator();
  platform::Subscriptions subscriptions_;  // while enabled
};

}  // namespace Hypercasual::Examples
