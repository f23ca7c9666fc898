// Keeps a sliding obstacle's parts fitted to its two end points: the bar at
// the start point, the visible strip spanning the slide, and the obstacle's
// trigger box around it.
#pragma once

#include "platform/physics/collider.h"
#include "platform/scene/scene_object.h"

class StartPointCustom : public platform::Component {
 public:
  // Authored in the level template.
  platform::Handle<platform::SceneObject> startPoint;
  platform::Handle<platform::SceneObject> endPoint;
  platform::Handle<platform::SceneObject> log;             // the sliding bar
  platform::Handle<platform::SceneObject> moveZone;        // the strip that marks the slide
  platform::Handle<platform::BoxCollider> parentCollider;  // the obstacle's trigger box

  // Extra length of the strip beyond the slide, world units.
  static constexpr float DEFAULT_OFFSET = 1.5f;

  // All five references are set.
  bool IsChangeable() const { return isChangeable; }

  // Fits the parts to the end points now.
  void Fit();

  void Describe(platform::FieldVisitor& visitor) override;

 protected:
  void OnFrame() override;

 private:
  bool isChangeable = false;
  float offset = DEFAULT_OFFSET;
  // The end points' local positions at the last fit.
  glm::vec3 fittedStart_{0, 0, 0};
  glm::vec3 fittedEnd_{0, 0, 0};
  bool fitted_ = false;
};
