// fuzz-seeds: fuzz/seeds/command_line
// The command line: arguments separated by NUL bytes. Whatever is given is
// either refused with a message or gives options that hold together.
#include "app/command_line.h"

#include <string>
#include <vector>

#include "fuzz_support.h"
#include "fuzz_target.h"

LOGJAM_FUZZ_TARGET(command_line) {
  std::vector<std::string> args;
  std::string current;
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] == 0) {
      args.push_back(current);
      current.clear();
    } else {
      current += static_cast<char>(data[i]);
    }
  }
  if (!current.empty() || args.empty()) args.push_back(current);
  app::ParseResult result = app::ParseCommandLine(args);
  if (!result.error.empty()) return;
  const app::Options& o = result.options;
  FUZZ_CHECK(o.levels >= 0 && o.levels <= 1000000);
  FUZZ_CHECK(o.frames >= 0);
  FUZZ_CHECK(o.screenshotPath.empty() || (!o.headless && o.frames > 0));
  FUZZ_CHECK(o.frames == 0 || !o.screenshotPath.empty());
}
