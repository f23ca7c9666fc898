// The built program run as a process of its own, for what one process cannot
// show about itself: a second instance on one file, a closed or full standard
// output, a file size limit, another user's permissions.
#pragma once

#include <sys/types.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace test_support {

// The program this build made.
inline std::string ProgramPath() { return LOGJAM_BINARY_DIR "/logjam"; }

struct ProgramSetup {
  // Environment variables set (or, with a null value, removed) for the run.
  std::map<std::string, const char*> environment;
  // Standard output: captured when empty, else opened from this path
  // ("/dev/full"); closed when `closeStdout`.
  std::string stdoutPath;
  bool closeStdout = false;
  // A file size limit in bytes (RLIMIT_FSIZE, SIGXFSZ ignored): writes past
  // it fail with EFBIG, as on a full disk. 0: none.
  long fileSizeLimit = 0;
  // Run as the unprivileged user `nobody` when the tests run as root, so
  // that permissions apply. Ignored otherwise.
  bool unprivileged = false;
  // Killed after this many seconds: a run that blocks fails the test instead
  // of hanging it.
  int timeoutSeconds = 60;
};

struct ProgramResult {
  int exitCode = -1;  // -1 when it did not exit by itself
  bool timedOut = false;
  std::string out;  // standard output, when captured
  std::string err;  // standard error
};

// Runs the program with `args` (without its name).
ProgramResult RunLogjam(const std::vector<std::string>& args, const ProgramSetup& setup = {});

// Runs `body` in a forked child (as `nobody` when `unprivileged` and root)
// and returns what it wrote to the string it is given; "timed out" when it
// did not finish in `timeoutSeconds`. For checks of one call that could block
// for ever or that need another user's permissions.
std::string InChild(const std::function<void(std::string& report)>& body, bool unprivileged = false,
                    int timeoutSeconds = 10);

// The user `nobody` runs as, for making files it may or may not touch.
uid_t UnprivilegedUser();
gid_t UnprivilegedGroup();

}  // namespace test_support
