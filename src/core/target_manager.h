// Names the object the game follows: camera rigs follow it, and the
// distance-based generation modifiers measure from it.
#pragma once

#include "core/scene_singleton.h"
#include "platform/scene/scene_object.h"

namespace Hypercasual::Core {

class TargetManager : public SceneSingleton<TargetManager> {
 public:
  // Null when nothing is followed (never set, or destroyed since).
  platform::SceneObject* Target() const { return _target.Get(); }
  void SetTarget(platform::SceneObject* target) { _target = target; }

  void Describe(platform::FieldVisitor& v) override;

 private:
  platform::Handle<platform::SceneObject> _target;  // set in the scene or through SetTarget
};

}  // namespace Hypercasual::Core
