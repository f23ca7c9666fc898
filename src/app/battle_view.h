// What the built-in player and the level summary read off the running battle:
// the current level's spawners, the log, the bots near it and the holes.
#pragma once

#include <vector>

class BotBehaviour;
class LevelBehaviour;

namespace app {

// The battle as a player on the screen sees it, in world units (the track
// runs along z from the player's flag; its width is along x).
struct BattleView {
  struct Hole {
    float minX = 0, maxX = 0, minZ = 0, maxZ = 0;
  };
  float logX = 0;
  float logZ = 0;
  float spawnZ = 0;                // the player's spawn point
  std::vector<float> botsNearLog;  // x of the bots close to the log
  std::vector<Hole> holes;

  // True when a runner from the spawn point at `x` would cross a hole on
  // its way to the log, `margin` wider on each side than the hole.
  bool HoleOnTheWay(float x, float margin) const;
};

// The battle level being played (the one built for the current level
// number); null between levels.
LevelBehaviour* CurrentLevel();
// The bot spawner of the same level object; null when it has none.
BotBehaviour* BotsOf(const LevelBehaviour& level);

BattleView LookAtBattle(const LevelBehaviour& level);

}  // namespace app
