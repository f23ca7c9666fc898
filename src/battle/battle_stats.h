// Running totals of what happened in the battles of this run, for the
// headless summary and balancing: characters created per side, merges,
// splits and falls through holes; the game's sounds follow them too. One
// set per world.
#pragma once

#include "platform/event.h"
#include "platform/scene/world.h"

class CharacterBehaviour;

struct BattleStats {
  int playerCharacters = 0;  // player characters created, split pieces included
  int botCharacters = 0;
  int merges = 0;
  int splits = 0;
  int falls = 0;         // characters that fell through a hole
  int logPushes = 0;     // characters that began pushing the log
  int obstacleHits = 0;  // running characters struck by a sliding or spinning bar

  static BattleStats& Current() { return platform::World::Current().Statics<BattleStats>(); }
};

// Moments of the battles that feedback follows (pop-ups, shakes). Raising
// them changes nothing in the battle. One set per world.
struct BattleEvents {
  platform::Event<CharacterBehaviour&> OnMerge;   // the absorbing character, grown
  platform::Event<CharacterBehaviour&> OnSplit;   // the character that split, shrunk
  platform::Event<CharacterBehaviour&> OnLogHit;  // a character the log's zone took in

  static BattleEvents& Current() { return platform::World::Current().Statics<BattleEvents>(); }
};
