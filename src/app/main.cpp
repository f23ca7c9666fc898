#include <cstdio>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/asset_check.h"
#include "app/headless_run.h"
#include "logjam/config.h"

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
    return app::CheckAssets(options.assetsPath.empty() ? std::string("assets") : options.assetsPath,
                            [](const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); });
  }
  if (!options.headless) {
    std::fprintf(stderr, "logjam: this build has no window yet; run it with --headless\n");
    return 2;
  }
  return app::RunHeadless(options, [](const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
  });
}
