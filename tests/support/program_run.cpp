/*
 * Starts child processes for tests, collects what they write through pipes and enforces a time
 * limit. RunLogjam executes the built program, while InChild runs a function in a forked copy of
 * the test. Both fork, close the parent's write ends, let Drain read until end of file or the
 * deadline, and then let Reap collect the child, killing it first if Drain gave up.
 */
#include "support/program_run.h"

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <pwd.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <functional>

namespace test_support {
namespace {

// Used for both the user and the group id when the system has no entry for nobody.
constexpr uid_t FALLBACK_NOBODY = 65534;

void DropPrivileges() {
  if (::geteuid() != 0) return;
  // The order is needed: once setuid has given up root, the process may no longer change its
  // groups. A failure ends the child, so a test never goes on with root's rights.
  if (::setgroups(0, nullptr) != 0 || ::setgid(UnprivilegedGroup()) != 0 || ::setuid(UnprivilegedUser()) != 0) {
    ::_exit(125);
  }
}

// Reads both pipes until they close or the deadline passes; true when they closed.
bool Drain(int outFd, int errFd, std::string& out, std::string& err, std::chrono::steady_clock::time_point deadline) {
  // A descriptor of -1 marks an unused or finished pipe; poll skips negative entries and reports
  // no events for them.
  pollfd fds[2] = {{outFd, POLLIN, 0}, {errFd, POLLIN, 0}};
  std::string* into[2] = {&out, &err};
  int open = (outFd >= 0) + (errFd >= 0);
  while (open > 0) {
    // Worked out anew each turn, so a child that keeps writing a little cannot push the deadline
    // back.
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    int n = ::poll(fds, 2, static_cast<int>(left.count()));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    for (int i = 0; i < 2; ++i) {
      // Any event leads to a read, including a hang-up without data, where read returns 0 and the
      // pipe is closed below.
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      char buffer[4096];
      ssize_t got = ::read(fds[i].fd, buffer, sizeof buffer);
      if (got > 0) {
        into[i]->append(buffer, static_cast<std::size_t>(got));
      } else if (got == 0 || errno != EINTR) {
        ::close(fds[i].fd);
        fds[i].fd = -1;
        --open;
      }
    }
  }
  return true;
}

int Reap(pid_t pid, bool kill) {
  if (kill) ::kill(pid, SIGKILL);
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  // A child ended by a signal has no exit code and gives -1.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

uid_t UnprivilegedUser() {
  passwd* entry = ::getpwnam("nobody");
  return entry ? entry->pw_uid : FALLBACK_NOBODY;
}

gid_t UnprivilegedGroup() {
  passwd* entry = ::getpwnam("nobody");
  return entry ? entry->pw_gid : FALLBACK_NOBODY;
}

ProgramResult RunLogjam(const std::vector<std::string>& args, const ProgramSetup& setup) {
  ProgramResult result;
  int out[2] = {-1, -1};
  int err[2] = {-1, -1};
  const bool captureOut = setup.stdoutPath.empty() && !setup.closeStdout;
  // Close-on-exec keeps the spare pipe ends out of the program. The copies dup2 makes on 1 and 2
  // do not inherit the flag and stay open.
  if ((captureOut && ::pipe2(out, O_CLOEXEC) != 0) || ::pipe2(err, O_CLOEXEC) != 0) return result;
  std::vector<std::string> argv = {ProgramPath()};
  argv.insert(argv.end(), args.begin(), args.end());
  std::vector<char*> pointers;
  // These pointers lead into the strings of argv, which must not change from here until execv.
  for (std::string& a : argv) pointers.push_back(a.data());
  pointers.push_back(nullptr);

  pid_t pid = ::fork();
  if (pid == 0) {
    if (captureOut) {
      ::dup2(out[1], 1);
    } else if (setup.closeStdout) {
      ::close(1);
    } else {
      // There is no O_CREAT, so the path must already exist; a failure ends the child with 126.
      int fd = ::open(setup.stdoutPath.c_str(), O_WRONLY);
      if (fd < 0 || ::dup2(fd, 1) < 0) ::_exit(126);
    }
    ::dup2(err[1], 2);
    for (const auto& [name, value] : setup.environment) {
      if (value) {
        ::setenv(name.c_str(), value, 1);
      } else {
        ::unsetenv(name.c_str());
      }
    }
    if (setup.fileSizeLimit > 0) {
      ::signal(SIGXFSZ, SIG_IGN);  // ignored signals stay ignored across exec
      rlimit limit{static_cast<rlim_t>(setup.fileSizeLimit), static_cast<rlim_t>(setup.fileSizeLimit)};
      if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(126);
    }
    // Comes after the output path is opened, so that opening uses the test's own rights and only
    // the program runs as nobody.
    if (setup.unprivileged) DropPrivileges();
    ::execv(pointers[0], pointers.data());
    ::_exit(127);
  }
  // While the parent holds a write end, the pipe never reports end of file and Drain would wait
  // until the deadline.
  if (captureOut) ::close(out[1]);
  ::close(err[1]);
  if (pid < 0) return result;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(setup.timeoutSeconds);
  bool closed = Drain(captureOut ? out[0] : -1, err[0], result.out, result.err, deadline);
  if (!closed) {
    if (captureOut) ::close(out[0]);
    ::close(err[0]);
  }
  result.timedOut = !closed;
  result.exitCode = Reap(pid, !closed);
  // The child may have exited by itself just before the kill; a timed-out run still reports -1.
  if (result.timedOut) result.exitCode = -1;
  return result;
}

std::string InChild(const std::function<void(std::string& report)>& body, bool unprivileged, int timeoutSeconds) {
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) return "no pipe";
  pid_t pid = ::fork();
  if (pid == 0) {
    ::close(fds[0]);
    if (unprivileged) DropPrivileges();
    std::string report;
    // Runs in a copy of the process, so changes to memory and failed expectations stay there. Only
    // the report reaches the parent.
    body(report);
    const char* at = report.data();
    std::size_t left = report.size();
    while (left > 0) {
      ssize_t n = ::write(fds[1], at, left);
      // A pipe may take only part of a long report, so the loop goes on from where the last write
      // stopped.
      if (n <= 0) break;
      at += n;
      left -= static_cast<std::size_t>(n);
    }
    ::_exit(0);
  }
  ::close(fds[1]);
  if (pid < 0) {
    ::close(fds[0]);
    return "no child";
  }
  std::string report;
  std::string ignored;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
  bool closed = Drain(fds[0], -1, report, ignored, deadline);
  // Drain closes the pipe itself at end of file and leaves it open when it gives up.
  if (!closed) ::close(fds[0]);
  Reap(pid, !closed);
  return closed ? report : "timed out";
}

}  // namespace test_support
