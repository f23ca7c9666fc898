// Running totals of what happened in the battles of this run, for the
// headless summary and balancing: characters created per side, merges,
// splits and falls through holes; the game's sounds follow them too. One
// set per world.
#pragma once

#include "platform/world.h"

struct BattleStats {
  int playerCharacters = 0;  // player characters created, split pieces included
  int botCharacters = 0;
  int merges = 0;
  int splits = 0;
  int falls = 0;  // characters that fell through a hole
  int logPushes = 0;     // characters that began pushing the log
  int obstacleHits = 0;  // running characters struck by a sliding or spinning bar

  static BattleStats& Current() { return platform::World::Current().Statics<BattleStats>(); }
};
