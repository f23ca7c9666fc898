#include "app/command_line.h"

#include <cerrno>
#include <cstdlib>

#include "app/player_profile.h"
#include "core/level_tracker.h"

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

// A scene is named, not given as a path: letters, digits, '_' and '-'.
bool IsSceneName(const std::string& name) {
  if (name.empty() || name.size() > 64) return false;
  for (char c : name) {
    bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    if (!ok) return false;
  }
  return true;
}

}  // namespace

std::string UsageText() {
  return "usage: logjam [options]\n"
         "  (no options)          play in a window; the mouse is the finger\n"
         "  --headless            play without a window, at a fixed 1/60 s a frame\n"
         "  --autoplay            a built-in player holds and steers the finger\n"
         "  --player NAME         the built-in player's way of playing: attentive (the\n"
         "                        default), casual, still or idle; implies --autoplay\n"
         "  --template NAME       play only this level template (\"Level 06\", level_06)\n"
         "  --levels N            quit after N completed levels\n"
         "  --level N             start at level N (a window without --prefs then keeps\n"
         "                        nothing, so the player's own progress stays as it was)\n"
         "  --frame-rate N        frames per second: headless, a fixed 1/N s a frame\n"
         "                        (default 60); a window paces itself to N\n"
         "  --frame-jitter F      headless: frame times vary from 1/N x 2^-F to 1/N x 2^F,\n"
         "                        drawn from the seed (0 to 2; default 0)\n"
         "  --seed N              seed of the shared random generator (default 0)\n"
         "  --prefs FILE          preference file (default: the player's own file in a\n"
         "                        window, nothing kept on disk when headless)\n"
         "  --assets DIR          the assets folder\n"
         "  --scene NAME          start in assets/scenes/NAME.scene.json instead of the main scene\n"
         "  --summary             one JSON line per completed level on standard output\n"
         "  --screenshot FILE     window: write a PNG after --frames N frames, then quit\n"
         "  --frames N            frames before the screenshot\n"
         "  --hold-dev-toggles    hold each hidden developer toggle once (shows the log\n"
         "                        console and the performance overlay)\n"
         "  --audio-out FILE      headless: write the run's sound to a WAV file\n"
         "  --check-assets        check every asset file and what the game needs of them;\n"
         "                        exit 1 with the faults if any\n"
         "  --version             print the version\n"
         "  --help                print this text\n";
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
    auto path = [&](std::string& out, const char* what) {
      if (!value(out)) return false;
      if (out.empty()) {
        result.error = arg + " needs " + what;
        return false;
      }
      return true;
    };
    auto number = [&](long long min, long long max, long long& out) {
      std::string text;
      if (!value(text)) return false;
      if (!ParseInt(text, min, max, out)) {
        result.error = arg + " expects a whole number from " + std::to_string(min) + " to " + std::to_string(max) +
                       ", got \"" + text + "\"";
        return false;
      }
      return true;
    };
    long long n = 0;
    if (arg == "--headless") {
      o.headless = true;
    } else if (arg == "--autoplay") {
      o.autoplay = true;
    } else if (arg == "--summary") {
      o.summary = true;
    } else if (arg == "--hold-dev-toggles") {
      o.holdDevToggles = true;
    } else if (arg == "--check-assets") {
      o.checkAssets = true;
    } else if (arg == "--help" || arg == "-h") {
      o.help = true;
    } else if (arg == "--version") {
      o.version = true;
    } else if (arg == "--prefs") {
      if (!path(o.prefsPath, "a file path")) return result;
    } else if (arg == "--assets") {
      if (!path(o.assetsPath, "a folder")) return result;
    } else if (arg == "--scene") {
      if (!value(o.sceneName)) return result;
      if (!IsSceneName(o.sceneName)) {
        result.error =
            "--scene expects a scene name (letters, digits, _ and -), as in \"example\" for "
            "assets/scenes/example.scene.json; got \"" +
            o.sceneName + "\"";
        return result;
      }
    } else if (arg == "--screenshot") {
      if (!path(o.screenshotPath, "a file path")) return result;
    } else if (arg == "--player") {
      if (!value(o.player)) return result;
      if (!MakeProfile(o.player, 0)) {
        std::string names;
        for (const std::string& name : ProfileNames()) names += (names.empty() ? "" : ", ") + name;
        result.error = "--player expects one of " + names + ", got \"" + o.player + "\"";
        return result;
      }
      o.autoplay = true;
    } else if (arg == "--template") {
      if (!path(o.templateName, "a template name")) return result;
    } else if (arg == "--audio-out") {
      if (!path(o.audioOutPath, "a file path")) return result;
    } else if (arg == "--seed") {
      if (!number(0, 4294967295LL, n)) return result;
      o.seed = static_cast<std::uint32_t>(n);
    } else if (arg == "--levels") {
      if (!number(1, 1000000, n)) return result;
      o.levels = static_cast<int>(n);
    } else if (arg == "--level") {
      if (!number(1, Hypercasual::Core::LevelTracker::MAX_LEVEL, n)) return result;
      o.startLevel = static_cast<int>(n);
    } else if (arg == "--frame-rate") {
      if (!number(1, 1000, n)) return result;
      o.frameRate = static_cast<int>(n);
    } else if (arg == "--frame-jitter") {
      std::string text;
      if (!value(text)) return result;
      char* end = nullptr;
      double f = std::strtod(text.c_str(), &end);
      if (text.empty() || *end != '\0' || !(f >= 0 && f <= 2)) {
        result.error = arg + " expects a number from 0 to 2, got \"" + text + "\"";
        return result;
      }
      o.frameJitter = f;
    } else if (arg == "--frames") {
      if (!number(1, 100000000, n)) return result;
      o.frames = static_cast<int>(n);
    } else {
      result.error = "unknown option \"" + arg + "\"";
      return result;
    }
  }
  if (!o.screenshotPath.empty() && o.headless) {
    result.error = "--screenshot needs the window; it cannot go with --headless";
  } else if (!o.screenshotPath.empty() && o.frames == 0) {
    result.error = "--screenshot needs --frames N";
  } else if (o.frames > 0 && o.screenshotPath.empty()) {
    result.error = "--frames goes with --screenshot FILE";
  } else if (!o.audioOutPath.empty() && !o.headless) {
    result.error = "--audio-out needs --headless; a window plays its sound aloud";
  } else if (o.frameJitter > 0 && !o.headless) {
    result.error = "--frame-jitter goes with --headless (a window's frame times are the real ones)";
  }
  return result;
}

}  // namespace app
