// What the hidden toggles do when a hold completes.
#pragma once

#include "platform/scene/component.h"

namespace Hypercasual::Core {

// Sets the active flag of the target's object to the opposite of its own
// flag (its parents' not counted). A missing target is skipped.
inline void FlipActiveSelf(platform::Component* target) {
  if (!target) return;
  platform::SceneObject& object = target->Owner();
  object.SetActive(!object.ActiveSelf());
}

}  // namespace Hypercasual::Core
