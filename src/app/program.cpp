#include "app/program.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>

#include "app/asset_check.h"
#include "app/command_line.h"
#include "app/game_runs.h"
#include "app/game_session.h"
#include "logjam/config.h"
#include "platform/scene/world.h"
#include "platform/web/browser.h"

namespace app {
namespace {

// Standard output carries the summary lines: a line that cannot be written
// (a full disk, a closed stream) is a failed run, never a quiet exit 0.
struct StandardOutput {
  bool closedAtStart = false;
  int failure = 0;  // errno of the first write that failed
};
StandardOutput g_out;

// A standard stream closed at start gets /dev/null in its place: otherwise the
// next file opened (the preference file's new version) would take its number
// and receive what is printed.
void KeepStandardStreamsOpen() {
  g_out = StandardOutput{};
  for (int fd = 0; fd <= 2; ++fd) {
    if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    int null = ::open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
    if (null >= 0 && null != fd) {
      ::dup2(null, fd);
      ::close(null);
    }
    if (fd == 1) g_out.closedAtStart = true;
  }
}

bool PrintOut(const std::string& text) {
  if (g_out.failure != 0) return false;
  errno = 0;
  if (g_out.closedAtStart) {
    g_out.failure = EBADF;
  } else if (std::fputs(text.c_str(), stdout) < 0 || std::fflush(stdout) != 0) {
    g_out.failure = errno != 0 ? errno : EIO;
  }
  return g_out.failure == 0;
}

// The exit code once standard output is known to hold everything written to it.
int FinishStandardOutput(int code) {
  if (g_out.failure == 0 && (std::fflush(stdout) != 0 || std::ferror(stdout))) g_out.failure = errno != 0 ? errno : EIO;
  if (g_out.failure == 0) return code;
  std::fprintf(stderr, "logjam: could not write to standard output (%s); what the run told there is lost\n",
               std::strerror(g_out.failure));
  return code == 0 ? 1 : code;
}

int Run(const std::vector<std::string>& args) {
  ParseResult parsed = ParseCommandLine(args);
  if (!parsed.error.empty()) {
    std::fprintf(stderr, "logjam: %s\n%s", parsed.error.c_str(), UsageText().c_str());
    return 2;
  }
  const Options& options = parsed.options;
  if (options.help) {
    PrintOut(UsageText());
    return 0;
  }
  if (options.version) {
    PrintOut(std::string("logjam ") + platform::config::kVersion + "\n");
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
    // Playing on with nobody told would only lose more.
    if (!PrintOut(line + "\n") && platform::World::CurrentOrNull()) platform::World::CurrentOrNull()->RequestQuit();
  };
  if (!options.headless) return RunWindowed(options, print);
  int code = RunHeadless(options, print);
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
  KeepStandardStreamsOpen();
  int code =
      Guarded([&] { return Run(args); }, [](const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); });
  return FinishStandardOutput(code);
}

}  // namespace app
