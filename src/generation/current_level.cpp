/*
 * Asks the level manager anew on each call, so nothing is cached.
 */
#include "generation/current_level.h"

#include "core/level_manager.h"

namespace Hypercasual::Core {

int CurrentLevel() {
  LevelManager* manager = LevelManager::Instance();
  return manager ? manager->Level() : 1;
}

}  // namespace Hypercasual::Core
