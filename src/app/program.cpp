/*
 * Turns the argument list into an exit code. Run returns at the first case that fits: a bad
 * command line gives 2, then come help, version, the asset check and last a game. RunProgram puts
 * Guarded around all of it, so an escaping exception becomes one line on stderr and exit code 1.
 */
#include "app/program.h"

#include <cstdio>
#include <exception>

#include "app/asset_check.h"
#include "app/command_line.h"
#include "app/game_runs.h"
#include "app/game_session.h"
#include "logjam/config.h"
#include "platform/web/browser.h"

namespace app {
namespace {

int Run(const std::vector<std::string>& args) {
  ParseResult parsed = ParseCommandLine(args);
  if (!parsed.error.empty()) {
    std::fprintf(stderr, "logjam: %s\n%s", parsed.error.c_str(), UsageText().c_str());
    return 2;
  }
  const Options& options = parsed.options;
  if (options.help) {
    std::fputs(UsageText().c_str(), stdout);
    return 0;
  }
  if (options.version) {
    std::printf("logjam %s\n", platform::config::kVersion);
    return 0;
  }
  if (options.checkAssets) {
    std::string root = FindAssetsFolder(options.assetsPath);
    if (root.empty()) {
      std::fprintf(stderr, "logjam: no assets folder found; give one with --assets DIR\n");
      return 1;
    }
    return CheckAssets(root, [](const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); });
  }
  auto print = [](const std::string& line) {
    std::printf("%s\n", line.c_str());
    // A piped stdout is buffered in blocks; without the flush a reader would get report lines
    // late, and a killed run could lose them.
    std::fflush(stdout);
  };
  if (!options.headless) return RunWindowed(options, print);
  int code = RunHeadless(options, print);
  // Tells the page the code of a headless run that returned; a windowed run has left above, and an
  // exception goes straight to Guarded.
  platform::web::NotifyPage("exit", std::to_string(code));
  return code;
}

}  // namespace

int Guarded(const std::function<int()>& body, const std::function<void(const std::string&)>& tell) {
  try {
    return body();
  } catch (const std::exception& e) {
    tell(std::string("logjam: stopped by an unexpected fault: ") + e.what());
  } catch (...) {
    tell("logjam: stopped by an unexpected fault");
  }
  return 1;
}

int RunProgram(const std::vector<std::string>& args) {
  return Guarded([&] { return Run(args); },
                 [](const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); });
}

}  // namespace app
