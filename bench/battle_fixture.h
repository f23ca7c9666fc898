// What the battle benchmarks share: the busiest catalogue level, and the game
// playing it with the crowds kept topped up between frames.
#pragma once

#if !defined(LOGJAM_BENCH_PLAIN)
#include <benchmark/benchmark.h>
#endif

#include <chrono>
#include <glm/vec3.hpp>
#include <memory>
#include <string>
#include <vector>

#include "app/game_session.h"

class BotBehaviour;
class CharacterCounter;
class LevelBehaviour;

namespace platform {
class SceneObject;
class World;
}  // namespace platform

namespace bench {

using Clock = std::chrono::steady_clock;

constexpr float FRAME = 1.0f / 60.0f;
constexpr float CHARACTER_RADIUS = 0.45f;
constexpr float CHARACTER_HEIGHT = 2.0f;
constexpr float HALF_TRACK = 9.5f;         // spawn x range of both spawners
constexpr double MAX_WAIT_SECONDS = 30.0;  // game seconds to wait for the battle to begin

double Seconds(Clock::duration d);
// The value at fraction `p` (0..1) of the sorted values; 0 when there are none.
double Percentile(std::vector<double> v, double p);

struct LevelChoice {
  int number = 1;     // the level number that plays it on the first pass of the catalogue
  std::string asset;  // its template
  int colliders = 0;  // how busy it is: static and moving obstacles, walls, log
  std::string note;
};

// The catalogue level with the most colliders that has a battle in it,
// worked out once.
const LevelChoice& Chosen();

// The game as it ships on one level, run until its battle plays: the main
// scene, the level chain and the built-in player holding the finger down.
class Battle {
 public:
  // `windowed`: the session a window runs (preferences in a file, here a
  // private one so the player's own stays untouched). The frames that wait
  // for the battle run without drawing; attach the window afterwards.
  explicit Battle(int levelNumber, bool windowed = false);
  ~Battle();
  Battle(const Battle&) = delete;
  Battle& operator=(const Battle&) = delete;

  const std::string& Error() const { return error_; }
  platform::World& world() { return session_.World(); }

  bool Playing();

  int Players() const;
  int Bots() const;
  std::string LevelName() const;

  // Where the track lies: the players' flag, the bots' flag (z) and the floor height.
  float PlayerZ() const;
  float BotsZ() const;
  // The level's top object; null before the battle plays.
  const platform::SceneObject* LevelRoot() const;
  // The log the crowds push; null when the level has none.
  const platform::SceneObject* Log() const;

  // Brings each side up to its count: new characters in rows behind their
  // side's line, in layers when a row block is full.
  void TopUp(int players, int bots);
  // Teammates merge only when their tags match: characters topped up with
  // a tag of their own never merge (nothing else in the game reads them).
  void SetMerging(bool merging) { merging_ = merging; }

  // Slot i of a side: columns across the track, rows toward the middle, layers upward.
  glm::vec3 Slot(bool bot, int i) const;

 private:
  // The windowed session's preference file in a folder of its own, removed
  // once the session has gone. Empty when not wanted or not to be had.
  struct PrivatePrefs {
    explicit PrivatePrefs(bool wanted);
    ~PrivatePrefs();
    PrivatePrefs(const PrivatePrefs&) = delete;
    PrivatePrefs& operator=(const PrivatePrefs&) = delete;
    app::Options SessionOptions() const;
    std::string folder;
    std::string file;
  };

  void Spawn(const platform::SceneObject& original, platform::SceneObject& parent, CharacterCounter* counter, bool bot,
             int i);

  bool merging_ = true;
  PrivatePrefs prefs_;  // before the session: it outlives it
  app::GameSession session_;
  LevelBehaviour* level_ = nullptr;
  BotBehaviour* bots_ = nullptr;
  std::string error_;
  int lastTopUpFrame_ = -1;
  int spawned_ = 0;
};

std::string LevelLabel(const Battle& battle);

// Built without Google Benchmark (LOGJAM_BENCH_PLAIN) for the browser
// build's figure: the fixture only.
#if !defined(LOGJAM_BENCH_PLAIN)
// The benchmark's label: the level played and where it came from.
void Label(benchmark::State& state, const Battle& battle);

// Restarts the battle when it ends (win or lose) so every timed frame is one
// of play. False, with the state skipped, when it cannot start.
bool EnsurePlaying(std::unique_ptr<Battle>& battle, benchmark::State& state, bool windowed = false);
#endif

}  // namespace bench
