// The two ways the program plays: in a window, and headless. Both return the
// process exit code; `report` takes the lines meant for standard output.
#pragma once

#include <cstdint>
#include <functional>
#include <random>
#include <string>

#include "app/command_line.h"

namespace app {

using Report = std::function<void(const std::string&)>;

// The frame times of a headless run: 1/frameRate each, or, with jitter,
// (1/frameRate) x 2^(jitter x u) with u uniform in [-1, 1] from its own
// generator seeded from `seed`, so the game's shared generator is untouched.
class FrameClock {
 public:
  static constexpr int DEFAULT_FRAME_RATE = 60;
  FrameClock(int frameRate, double jitter, std::uint32_t seed);
  float Next();

 private:
  double period_;
  double jitter_;
  std::mt19937 generator_;
};

// The seed a window plays: --seed when given, otherwise one drawn from
// `clockNanoseconds`, so each launch meets other bot draws. A headless run
// always plays options.seed.
std::uint32_t WindowSeed(const Options& options, std::uint64_t clockNanoseconds);

// Headless: a fixed frame time (1/60 s unless --frame-rate, varied by
// --frame-jitter), reproducible from the seed. A headless run
// has no finger, so the built-in player always plays; it quits after
// --levels completed levels (1 when not given).
int RunHeadless(const Options& options, const Report& report);

// The window; the mouse (or touch) is the finger unless --autoplay.
int RunWindowed(const Options& options, const Report& report);

}  // namespace app
