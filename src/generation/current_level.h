// The current level number as the level chain reads it.
#pragma once

namespace Hypercasual::Core {

// The level tracker's Level; 1 (the tracker's default) when there is no level manager.
int CurrentLevel();

}  // namespace Hypercasual::Core
