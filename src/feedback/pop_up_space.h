// Where a pop-up or a reward burst is placed: over a point of the world
// (seen through the active camera) or at a point of the interface.
#pragma once

#include "platform/scene/fields.h"

namespace Hypercasual::Effects {

enum class PopUpSpace { World = 0, Screen = 1 };
extern const platform::EnumNames POP_UP_SPACE_NAMES;

}  // namespace Hypercasual::Effects
