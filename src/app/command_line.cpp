#include "app/command_line.h"

#include <cerrno>
#include <cstdlib>

namespace app {
namespace {

bool ParseInt(const std::string& text, long long min, long long max, long long& out) {
  if (text.empty()) return false;
  char* end = nullptr;
  errno = 0;
  long long value = std::strtoll(text.c_str(), &end, 10);
  if (errno != 0 || *end != '\0' || value < min || value > max) return false;
  out = value;
  return true;
}

}  // namespace

std::string UsageText() {
  return "usage: logjam [options]\n"
         "  --headless        play without a window (for tests, balancing, benchmarks)\n"
         "  --levels N        headless: levels to play before quitting (default 1)\n"
         "  --prefs PATH      preference file (default: the player's own file in a window,\n"
         "                    nothing on disk when headless)\n"
         "  --seed N          seed of the shared random generator (default 0)\n"
         "  --version         print the version\n"
         "  --help            print this text\n";
}

ParseResult ParseCommandLine(const std::vector<std::string>& args) {
  ParseResult result;
  Options& o = result.options;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) {
        result.error = arg + " needs a value";
        return false;
      }
      out = args[++i];
      return true;
    };
    std::string text;
    long long number = 0;
    if (arg == "--headless") {
      o.headless = true;
    } else if (arg == "--help" || arg == "-h") {
      o.help = true;
    } else if (arg == "--version") {
      o.version = true;
    } else if (arg == "--prefs") {
      if (!value(o.prefsPath)) return result;
      if (o.prefsPath.empty()) {
        result.error = "--prefs needs a file path";
        return result;
      }
    } else if (arg == "--seed") {
      if (!value(text)) return result;
      if (!ParseInt(text, 0, 4294967295LL, number)) {
        result.error = "--seed expects a whole number from 0 to 4294967295, got \"" + text + "\"";
        return result;
      }
      o.seed = static_cast<std::uint32_t>(number);
    } else if (arg == "--levels") {
      if (!value(text)) return result;
      if (!ParseInt(text, 1, 1000000, number)) {
        result.error = "--levels expects a whole number from 1 to 1000000, got \"" + text + "\"";
        return result;
      }
      o.levels = static_cast<int>(number);
    } else {
      result.error = "unknown option \"" + arg + "\"";
      return result;
    }
  }
  return result;
}

}  // namespace app
