/*
 * Turns the argument list into an Options value or an error message. ParseCommandLine looks each
 * argument up in the OPTIONS table, ReadValue checks and converts the value according to the
 * option's kind, and the table entry's own setter stores it. CheckTogether runs last, on the
 * finished options, so the order of the arguments does not matter to it. UsageText is built from
 * the same table, so an entry added there is both parsed and listed. The checks return an empty
 * string for good input and the message to show otherwise.
 */
#include "app/command_line.h"

#include <charconv>
#include <locale>
#include <sstream>
#include <system_error>

#include "app/player_profile.h"
#include "core/level_tracker.h"

namespace app {
namespace {

// Digits only, after a minus where the range reaches below zero, and with a
// point and more digits when `fraction`: blanks, a plus sign, an exponent or
// hexadecimal digits are refused alike, wherever they stand.
bool SpelledAsNumber(const std::string& text, long long min, bool fraction) {
  // The minus is stepped over only when the range allows one: with min 0, "-5" leaves i at 0,
  // where digits() finds nothing and refuses it. A lone "-" fails the same way, one place further
  // on.
  std::size_t i = min < 0 && !text.empty() && text[0] == '-' ? 1 : 0;
  auto digits = [&] {
    const std::size_t start = i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
    return i > start;
  };
  if (!digits()) return false;
  // A point needs digits on both sides: ".5" already failed above, and "1." fails in the second
  // run of digits.
  if (fraction && i < text.size() && text[i] == '.') {
    ++i;
    if (!digits()) return false;
  }
  // Anything left over refuses the text: "12a" stops at i = 2 while the size is 3.
  return i == text.size();
}

}  // namespace

// Writes `out` only on success, so a caller's earlier value survives a refused text.
bool ReadWholeNumber(const std::string& text, long long min, long long max, long long& out) {
  if (!SpelledAsNumber(text, min, false)) return false;
  long long value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // A run of digits too long for long long comes back as an error from from_chars instead of
  // wrapping, so it is refused like a value outside the range. Both ends of the range are allowed.
  if (error != std::errc() || end != text.data() + text.size() || value < min || value > max) return false;
  out = value;
  return true;
}

bool ReadNumber(const std::string& text, long long min, long long max, double& out) {
  if (!SpelledAsNumber(text, min, true)) return false;
  // Not from_chars: the browser build's standard library reads no floating point with it.
  std::istringstream in(text);
  // Keeps '.' as the decimal point whatever the global locale is; under one with a decimal comma,
  // "0.5" would stop being read at the point.
  in.imbue(std::locale::classic());
  double value = 0;
  in >> value;
  // The peek makes sure the stream used up the whole text, so a number read only in part is
  // refused. As in ReadWholeNumber, `out` stays untouched on failure.
  if (in.fail() || in.peek() != std::char_traits<char>::eof() || value < static_cast<double>(min) ||
      value > static_cast<double>(max))
    return false;
  out = value;
  return true;
}

namespace {

// A scene is named, not given as a path: letters, digits, '_' and '-'.
std::string CheckSceneName(const std::string& name) {
  // One bad character keeps `ok` false to the end. Neither '/' nor '.' is in the list, so the name
  // stays a single part of the file path built from it. The limit of 64 characters is not spelled
  // out in the message.
  bool ok = !name.empty() && name.size() <= 64;
  for (char c : name) {
    ok = ok && ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-');
  }
  if (ok) return "";
  return "--scene expects a scene name (letters, digits, _ and -), as in \"example\" for "
         "assets/scenes/example.scene.json; got \"" +
         name + "\"";
}

std::string CheckProfileName(const std::string& name) {
  // Building the profile is the test: null means the name is unknown. The profile is dropped at
  // once, so its seed of 0 has no effect on play.
  if (MakeProfile(name, 0)) return "";
  std::string names;
  for (const std::string& n : ProfileNames()) names += (names.empty() ? "" : ", ") + n;
  return "--player expects one of " + names + ", got \"" + name + "\"";
}

using Kind = ValueKind;

// These limits serve both the parser and its error message, and they are small enough that the
// casts to int in ParseWindowSize lose nothing.
constexpr int MIN_WINDOW_SIDE = 64;
constexpr int MAX_WINDOW_SIDE = 8192;

// "WxH", each side from MIN_WINDOW_SIDE to MAX_WINDOW_SIDE.
bool ParseWindowSize(const std::string& text, int& width, int& height) {
  // Splits at the first 'x': "540x960" gives "540" and "960", while "540x960x2" leaves "960x2",
  // which is refused as a number. An empty side, as in "x960", is refused too.
  std::size_t x = text.find('x');
  if (x == std::string::npos) return false;
  long long w = 0, h = 0;
  if (!ReadWholeNumber(text.substr(0, x), MIN_WINDOW_SIDE, MAX_WINDOW_SIDE, w)) return false;
  if (!ReadWholeNumber(text.substr(x + 1), MIN_WINDOW_SIDE, MAX_WINDOW_SIDE, h)) return false;
  // Reached only when both sides are good, so the caller never gets one new side next to one old
  // one.
  width = static_cast<int>(w);
  height = static_cast<int>(h);
  return true;
}

// The parsed size is thrown away here. The setter of --window parses the same text again and can
// ignore the result, because ReadValue has already run this check on it.
std::string CheckWindowSize(const std::string& text) {
  int w = 0, h = 0;
  if (ParseWindowSize(text, w, h)) return "";
  return "--window expects WIDTHxHEIGHT, each side from " + std::to_string(MIN_WINDOW_SIDE) + " to " +
         std::to_string(MAX_WINDOW_SIDE) + " (as in 540x1170), got \"" + text + "\"";
}

// Constant-initialised: the table is there before any code runs.
constexpr CommandLineOption OPTIONS[] = {
    {.name = "--headless",
     .placeholder = "",
     .meaning = "play without a window, at a fixed 1/60 s a frame",
     .set = [](Options& o, const OptionValue&) { o.headless = true; }},
    {.name = "--autoplay",
     .placeholder = "",
     .meaning = "a built-in player holds and steers the finger",
     .set = [](Options& o, const OptionValue&) { o.autoplay = true; }},
    {.name = "--player",
     .placeholder = "NAME",
     .meaning = "the built-in player's way of playing: attentive (the default), casual, sweeper, jumpy, still or "
                "idle; implies --autoplay",
     .kind = Kind::Text,
     .check = CheckProfileName,
     .set =
         [](Options& o, const OptionValue& v) {
           // Naming a player switches autoplay on as well, so --player works alone and in either
           // order with --autoplay.
           o.player = v.text;
           o.autoplay = true;
         }},
    {.name = "--template",
     .placeholder = "NAME",
     .meaning = "play only this level template (\"Level 06\", level_06)",
     .kind = Kind::NonEmpty,
     .needs = "a template name",
     .set = [](Options& o, const OptionValue& v) { o.templateName = v.text; }},
    {.name = "--levels",
     .placeholder = "N",
     .meaning = "quit after N completed levels",
     .kind = Kind::WholeNumber,
     .min = 1,
     .max = 1000000,
     .set = [](Options& o, const OptionValue& v) { o.levels = static_cast<int>(v.whole); }},
    {.name = "--level",
     .placeholder = "N",
     .meaning = "start at level N (a window without --prefs then keeps nothing, so the player's own progress stays "
                "as it was)",
     .kind = Kind::WholeNumber,
     .min = 1,
     .max = Hypercasual::Core::LevelTracker::MAX_LEVEL,
     .set = [](Options& o, const OptionValue& v) { o.startLevel = static_cast<int>(v.whole); }},
    {.name = "--frame-rate",
     .placeholder = "N",
     .meaning = "frames per second: headless, a fixed 1/N s a frame (default 60); a window paces itself to N",
     .kind = Kind::WholeNumber,
     .min = 1,
     .max = 1000,
     .set = [](Options& o, const OptionValue& v) { o.frameRate = static_cast<int>(v.whole); }},
    {.name = "--frame-jitter",
     .placeholder = "F",
     .meaning = "headless: frame times vary from 1/N x 2^-F to 1/N x 2^F, drawn from the seed (0 to 2; default 0)",
     .kind = Kind::Number,
     .min = 0,
     .max = 2,
     .set = [](Options& o, const OptionValue& v) { o.frameJitter = v.number; }},
    {.name = "--seed",
     .placeholder = "N",
     .meaning = "seed of the shared random generator (default: headless 0, a window one drawn from the clock)",
     .kind = Kind::WholeNumber,
     .min = 0,
     .max = 4294967295LL,
     .set =
         [](Options& o, const OptionValue& v) {
           // The entry's max is the largest 32-bit unsigned value, so this cast cuts nothing off.
           o.seed = static_cast<std::uint32_t>(v.whole);
           // Tells an explicit --seed 0 apart from no seed at all, which the number alone could
           // not do.
           o.seedGiven = true;
         }},
    {.name = "--prefs",
     .placeholder = "FILE",
     .meaning = "preference file (default: the player's own file in a window, nothing kept on disk when headless)",
     .kind = Kind::NonEmpty,
     .needs = "a file path",
     .set = [](Options& o, const OptionValue& v) { o.prefsPath = v.text; }},
    {.name = "--assets",
     .placeholder = "DIR",
     .meaning = "the assets folder",
     .kind = Kind::NonEmpty,
     .needs = "a folder",
     .set = [](Options& o, const OptionValue& v) { o.assetsPath = v.text; }},
    {.name = "--scene",
     .placeholder = "NAME",
     .meaning = "start in assets/scenes/NAME.scene.json instead of the main scene",
     .kind = Kind::Text,
     .check = CheckSceneName,
     .set = [](Options& o, const OptionValue& v) { o.sceneName = v.text; }},
    {.name = "--summary",
     .placeholder = "",
     .meaning = "one JSON line per completed level on standard output",
     .set = [](Options& o, const OptionValue&) { o.summary = true; }},
    {.name = "--screenshot",
     .placeholder = "FILE",
     .meaning = "window: write a PNG after --frames N frames, then quit",
     .kind = Kind::NonEmpty,
     .needs = "a file path",
     .set = [](Options& o, const OptionValue& v) { o.screenshotPath = v.text; }},
    {.name = "--frames",
     .placeholder = "N",
     .meaning = "frames before the screenshot",
     .kind = Kind::WholeNumber,
     .min = 1,
     .max = 100000000,
     .set = [](Options& o, const OptionValue& v) { o.frames = static_cast<int>(v.whole); }},
    {.name = "--watch",
     .placeholder = "",
     .meaning = "rebuild the current level from the new files when a file under the assets folder changes; an edit "
                "that fails the asset check is reported and the last good level plays on",
     .set = [](Options& o, const OptionValue&) { o.watch = true; }},
    {.name = "--window",
     .placeholder = "WxH",
     .meaning = "window size in points (default 540x960), for a tall phone, a tablet or a landscape window",
     .kind = Kind::Text,
     .check = CheckWindowSize,
     .set = [](Options& o, const OptionValue& v) { ParseWindowSize(v.text, o.windowWidth, o.windowHeight); }},
    {.name = "--hold-dev-toggles",
     .placeholder = "",
     .meaning = "hold each hidden developer toggle once (shows the log console and the performance overlay)",
     .set = [](Options& o, const OptionValue&) { o.holdDevToggles = true; }},
    {.name = "--audio-out",
     .placeholder = "FILE",
     .meaning = "headless: write the run's sound to a WAV file",
     .kind = Kind::NonEmpty,
     .needs = "a file path",
     .set = [](Options& o, const OptionValue& v) { o.audioOutPath = v.text; }},
    {.name = "--check-assets",
     .placeholder = "",
     .meaning = "check every asset file and what the game needs of them; exit 1 with the faults if any",
     .set = [](Options& o, const OptionValue&) { o.checkAssets = true; }},
    {.name = "--version",
     .placeholder = "",
     .meaning = "print the version",
     .set = [](Options& o, const OptionValue&) { o.version = true; }},
    {.name = "--help",
     .placeholder = "",
     .meaning = "print this text",
     .set = [](Options& o, const OptionValue&) { o.help = true; },
     .alias = "-h"},
};

// The whole argument has to match, so "--levels=3" is not found; a value always comes as the next
// argument.
const CommandLineOption* FindOption(const std::string& arg) {
  for (const CommandLineOption& option : OPTIONS) {
    if (arg == option.name || (option.alias && arg == option.alias)) return &option;
  }
  return nullptr;
}

// Reads the value of `option` (given as `arg`) from `text`; "" when it is good.
std::string ReadValue(const CommandLineOption& option, const std::string& arg, const std::string& text,
                      OptionValue& value) {
  // The Text and NonEmpty setters read this copy; the numeric kinds also fill `whole` or `number`
  // below.
  value.text = text;
  const std::string range = " from " + std::to_string(option.min) + " to " + std::to_string(option.max);
  switch (option.kind) {
    case Kind::None:
      return "";
    case Kind::Text:
      // A Text option without a check would accept anything, even an empty value.
      return option.check ? option.check(text) : "";
    case Kind::NonEmpty:
      // Each NonEmpty entry must set `needs`, since it is joined into the message here.
      return text.empty() ? arg + " needs " + option.needs : "";
    case Kind::WholeNumber:
      // For "--levels 0" the range test fails and the message reads: --levels expects a whole
      // number from 1 to 1000000, got "0".
      if (ReadWholeNumber(text, option.min, option.max, value.whole)) return "";
      return arg + " expects a whole number" + range + ", got \"" + text + "\"";
    case Kind::Number:
      if (ReadNumber(text, option.min, option.max, value.number)) return "";
      return arg + " expects a number" + range + ", got \"" + text + "\"";
  }
  return "";
}

// Options that need or exclude one another.
std::string CheckTogether(const Options& o) {
  // Returns at the first conflict, so a command line with several shows one message at a time.
  if (!o.screenshotPath.empty() && o.headless) return "--screenshot needs the window; it cannot go with --headless";
  // Zero means not given: --frames itself accepts 1 and up.
  if (!o.screenshotPath.empty() && o.frames == 0) return "--screenshot needs --frames N";
  if (o.frames > 0 && o.screenshotPath.empty()) return "--frames goes with --screenshot FILE";
  // A width above zero shows that --window was given, as its smallest side is MIN_WINDOW_SIDE.
  if (o.windowWidth > 0 && o.headless) return "--window needs the window; it cannot go with --headless";
  if (!o.audioOutPath.empty() && !o.headless) return "--audio-out needs --headless; a window plays its sound aloud";
  // An explicit --frame-jitter 0 passes in a window too, since it changes nothing.
  if (o.frameJitter > 0 && !o.headless) {
    return "--frame-jitter goes with --headless (a window's frame times are the real ones)";
  }
  return "";
}

// Appends `words` to `out`, whose last line already reaches column `indent`,
// wrapped to lines of at most `width` characters that start at that column.
void AppendWrapped(const std::string& words, std::size_t indent, std::size_t width, std::string& out) {
  // `column` is the length of the last line so far; while it equals `indent`, no word stands on
  // that line yet.
  std::size_t column = indent;
  for (std::size_t start = 0; start < words.size();) {
    std::size_t end = words.find(' ', start);
    if (end == std::string::npos) end = words.size();
    const std::size_t length = end - start;
    // Two spaces in a row give an empty word, which is skipped, so they come out as one.
    if (length > 0) {
      // The 1 is the space before the word. With width 80 and column 74, a word of 5 ends at 80
      // and stays, while one of 6 wraps. The first word on a line never wraps, so an overlong word
      // runs past the width instead of leaving a blank line.
      if (column > indent && column + 1 + length > width) {
        out += "\n" + std::string(indent, ' ');
        column = indent;
      }
      if (column > indent) {
        out += ' ';
        ++column;
      }
      out.append(words, start, length);
      column += length;
    }
    // After the last word this lands past the end of `words` and stops the loop.
    start = end + 1;
  }
  out += '\n';
}

}  // namespace

// The span points into the constant table, so it stays valid for the whole run.
std::span<const CommandLineOption> CommandLineOptions() { return OPTIONS; }

std::string UsageText() {
  // Meanings start in one column; lines fit an 80-column terminal.
  constexpr std::size_t MEANING_COLUMN = 24;
  constexpr std::size_t WIDTH = 80;
  std::string text =
      "usage: logjam [options]\n"
      "  (no options)          play in a window; the mouse is the finger\n";
  for (const CommandLineOption& option : OPTIONS) {
    std::string left = std::string("  ") + option.name;
    if (*option.placeholder) left += std::string(" ") + option.placeholder;
    // At least one blank must separate the option from its meaning, so up to 23 characters fit
    // beside it: "  --screenshot FILE" has 19 and gets 5 blanks. A longer one takes a line of its
    // own.
    if (left.size() + 1 > MEANING_COLUMN) {
      text += left + "\n";
      left.clear();
    }
    // Pads to exactly the column AppendWrapped is told it starts at; after the clear above, this
    // gives a line of blanks only.
    left.resize(MEANING_COLUMN, ' ');
    text += left;
    AppendWrapped(option.meaning, MEANING_COLUMN, WIDTH, text);
  }
  return text;
}

// Expects the arguments without the program's name, as the first one is already looked up as an
// option. On an error the result still holds the options set before it, so check `error` before
// using them. When an option is repeated, its setter runs each time and the last value stays.
ParseResult ParseCommandLine(const std::vector<std::string>& args) {
  ParseResult result;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    const CommandLineOption* option = FindOption(arg);
    if (!option) {
      result.error = "unknown option \"" + arg + "\"";
      return result;
    }
    OptionValue value;
    if (option->kind != Kind::None) {
      if (i + 1 >= args.size()) {
        result.error = arg + " needs a value";
        return result;
      }
      // Takes the next argument whatever it looks like: "--template --headless" makes "--headless"
      // the template name and leaves the headless option off.
      result.error = ReadValue(*option, arg, args[++i], value);
      if (!result.error.empty()) return result;
    }
    // Runs only once the value has passed, so the setters can convert it without checking again.
    option->set(result.options, value);
  }
  result.error = CheckTogether(result.options);
  return result;
}

}  // namespace app
