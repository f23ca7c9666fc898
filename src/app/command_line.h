// The program's command line.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace app {

struct Options {
  bool headless = false;
  bool autoplay = false;
  bool summary = false;
  bool checkAssets = false;
  bool help = false;
  bool version = false;
  // Preference file; empty: the player's own file in a window, memory only headless.
  std::string prefsPath;
  // The assets folder; empty: the one found beside the program or in the source tree.
  std::string assetsPath;
  // The scene to start in, by name (assets/scenes/NAME.scene.json); empty: the main scene.
  std::string sceneName;
  std::uint32_t seed = 0;
  // --seed was given: a window plays that seed instead of one from the clock.
  bool seedGiven = false;
  // Quit after this many completed levels; 0: play on.
  int levels = 0;
  // Window: write a PNG after frame `frames`, then quit.
  std::string screenshotPath;
  int frames = 0;
  // The built-in player's profile (player_profile.h); empty: the default.
  // Naming one plays with the built-in player in the window too.
  std::string player;
  // Play only this catalogue template (its name, or its file name without
  // ".template.json"); empty: the catalogue.
  std::string templateName;
  // Rebuild the current level when a file under the assets folder changes.
  bool watch = false;
  // Hold a finger on each hidden developer toggle once, so the overlays show.
  bool holdDevToggles = false;
  // Headless: write everything mixed to this WAV file (48 kHz stereo, 16-bit).
  std::string audioOutPath;
  // Frames per second: headless, the fixed frame time is 1/frameRate; in a
  // window the loop paces itself to it instead of the game's own request.
  // 0: not given (headless 60, a window the game's own rate).
  int frameRate = 0;
  // Headless: each frame lasts (1/frameRate) x 2^(frameJitter x u), u drawn
  // uniformly in [-1, 1] from a generator seeded by --seed (not the game's).
  double frameJitter = 0;
  // Start at this level (written as the stored level before the game loads);
  // 0: the stored one.
  int startLevel = 0;
  // Window size in points; 0: the portrait default.
  int windowWidth = 0;
  int windowHeight = 0;
};

struct ParseResult {
  Options options;
  // Empty when the command line is good; otherwise what is wrong, for the user.
  std::string error;
};

// What one option's value was read as.
struct OptionValue {
  std::string text;     // as given
  long long whole = 0;  // ValueKind::WholeNumber
  double number = 0;    // ValueKind::Number
};

// How an option's value is read. A bad value is refused with a message that
// names the option.
enum class ValueKind {
  None,         // a switch: no value follows
  Text,         // any text that `check` accepts
  NonEmpty,     // any text but ""; refused as needing `needs`
  WholeNumber,  // a whole number from `min` to `max`
  Number,       // a decimal number from `min` to `max`
};

// One option of the command line: the parser and the usage text are both
// made from the table of these.
struct CommandLineOption {
  const char* name;         // "--seed"
  const char* placeholder;  // what the value is called in the usage text ("N"); "" for a switch
  const char* meaning;      // the usage text wraps it beside the name
  ValueKind kind = ValueKind::None;
  const char* needs = "";  // NonEmpty: what an empty value lacks ("a file path")
  long long min = 0;       // WholeNumber, Number: the allowed range, both ends in it
  long long max = 0;
  // Text: the whole message refusing `text`, or "" to take it.
  std::string (*check)(const std::string& text) = nullptr;
  void (*set)(Options& options, const OptionValue& value) = nullptr;
  const char* alias = nullptr;  // a second spelling, not shown ("-h")
};

// Every option, in the order the usage text lists them.
std::span<const CommandLineOption> CommandLineOptions();

// The one spelling of a number on the command line: decimal digits, with a
// leading minus only where `min` is below zero ("-3"), and for ReadNumber an
// optional point with more digits ("0.25"). Anything else (" 5", "+5", "5 ",
// "1e3", "0x10") is refused like a value outside min..max: false, `out`
// untouched.
bool ReadWholeNumber(const std::string& text, long long min, long long max, long long& out);
bool ReadNumber(const std::string& text, long long min, long long max, double& out);

ParseResult ParseCommandLine(const std::vector<std::string>& args);
std::string UsageText();

}  // namespace app
