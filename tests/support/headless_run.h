// A headless run of the game on its own assets, as the tests of whole plays
// use it: the built-in player plays from a seed and every completed level
// writes one summary line.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/game_runs.h"

namespace test_support {

inline app::Options HeadlessRun(int levels, std::uint32_t seed) {
  app::Options o;
  o.headless = true;
  o.autoplay = true;
  o.summary = true;
  o.levels = levels;
  o.seed = seed;
  o.assetsPath = LOGJAM_SOURCE_DIR "/assets";
  return o;
}

// The summary lines as written; the run's exit code in `exitCode`.
inline std::vector<std::string> SummaryLines(const app::Options& options, int* exitCode = nullptr) {
  std::vector<std::string> lines;
  int code = app::RunHeadless(options, [&](const std::string& line) { lines.push_back(line); });
  if (exitCode) *exitCode = code;
  return lines;
}

}  // namespace test_support
