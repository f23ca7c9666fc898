// The program's command line.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct Options {
  bool headless = false;
  bool help = false;
  bool version = false;
  // Preference file; empty: the player's own file in a window, memory only headless.
  std::string prefsPath;
  std::uint32_t seed = 0;
  // Levels the headless run plays before it quits.
  int levels = 1;
};

struct ParseResult {
  Options options;
  // Empty when the command line is good; otherwise what is wrong, for the user.
  std::string error;
};

ParseResult ParseCommandLine(const std::vector<std::string>& args);
std::string UsageText();

}  // namespace app
