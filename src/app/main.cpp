#include <cstdio>
#include <string>
#include <vector>

#include "app/asset_check.h"
#include "app/command_line.h"
#include "app/game_runs.h"
#include "app/game_session.h"
#include "logjam/config.h"
#include "platform/web/browser.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  app::ParseResult parsed = app::ParseCommandLine(args);
  if (!parsed.error.empty()) {
    std::fprintf(stderr, "logjam: %s\n%s", parsed.error.c_str(), app::UsageText().c_str());
    return 2;
  }
  const app::Options& options = parsed.options;
  if (options.help) {
    std::fputs(app::UsageText().c_str(), stdout);
    return 0;
  }
  if (options.version) {
    std::printf("logjam %s\n", platform::config::kVersion);
    return 0;
  }
  if (options.checkAssets) {
    std::string root = app::FindAssetsFolder(options.assetsPath);
    if (root.empty()) {
      std::fprintf(stderr, "logjam: no assets folder found; give one with --assets DIR\n");
      return 1;
    }
    return app::CheckAssets(root, [](const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); });
  }
  auto print = [](const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
  };
  if (!options.headless) return app::RunWindowed(options, print);
  int code = app::RunHeadless(options, print);
  platform::web::NotifyPage("exit", std::to_string(code));
  return code;
}
