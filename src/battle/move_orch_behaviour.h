// A body that moves back and forth along x between two points for ever; the
// level's end does not stop it.
#pragma once

#include "battle/tween_slot.h"
#include "platform/scene/scene_object.h"

class MoveOrchBehaviour : public platform::Component {
 public:
  // Authored in the level template.
  platform::Handle<platform::SceneObject> body;
  platform::Handle<platform::SceneObject> startPos;  // only its world x is used
  platform::Handle<platform::SceneObject> endPos;    // only its world x is used
  float time = 3;                                    // seconds of one leg

  void Describe(platform::FieldVisitor& visitor) override;

 protected:
  void OnFirstFrame() override;

 private:
  TweenSlot mySequence;
};
