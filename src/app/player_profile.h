// How the built-in player plays the battle (--player NAME). A profile looks at
// the battle now and then and says where the finger should be; the
// autoplayer does the rest (the start tap, the result screens, the ads).
//
//   idle       taps to start, never holds
//   still      holds at the centre of the track
//   casual     holds most of the time and sweeps the finger from side to side
//              with a person's reaction time and some randomness; avoids nothing
//   sweeper    holds all the time and sweeps the full width at a steady
//              speed, looking at nothing
//   jumpy      holds 1-3 s at one place, lifts for half a second and presses
//              again at a random place
//   attentive  holds, spreads the crowd across the track, keeps out of the
//              lanes that lead into holes and leans toward the side where the
//              bots are fewest (the default)
//
// Each profile draws from a generator of its own, seeded from --seed, so the
// game's shared generator sees the same draws whichever profile plays.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/battle_view.h"
#include "platform/random.h"

namespace app {

struct FingerPlan {
  bool down = false;
  float x = 0;  // world x of the spawn point the finger aims at
};

class PlayerProfile {
 public:
  static constexpr float TRACK_HALF_WIDTH = 9.0f;

  explicit PlayerProfile(std::uint32_t seed) : random(seed) {}
  virtual ~PlayerProfile() = default;

  virtual std::string Name() const = 0;
  // Game seconds until the next look at the battle.
  virtual float Period() { return 0.1f; }
  // Where the finger goes now; `elapsed`: game seconds since the last look.
  virtual FingerPlan Decide(const BattleView& view, float elapsed) = 0;

 protected:
  platform::RandomGenerator random;
};

// The profile names, the default first.
const std::vector<std::string>& ProfileNames();
constexpr const char* DEFAULT_PROFILE = "attentive";
// Null for a name that is not a profile.
std::unique_ptr<PlayerProfile> MakeProfile(const std::string& name, std::uint32_t seed);

}  // namespace app
