// What the program writes besides the preference file (the summary lines on
// standard output, --audio-out, --screenshot) and a second program on one
// preference file: each is the real program run as a process of its own.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/game_runs.h"
#include "platform/device/preference_store.h"
#include "platform/log.h"
#include "support/program_run.h"

namespace {

namespace fs = std::filesystem;
using test_support::ProgramResult;
using test_support::ProgramSetup;
using test_support::RunLogjam;

// A fresh folder for each case, deleted with its contents when the scope ends, so the listings
// below see nothing from another case.
struct TempDir {
  fs::path path;
  TempDir() {
    // mkdtemp writes the chosen name over the X characters, so this must be a writable array and
    // not a pointer to a literal.
    char pattern[] = "/tmp/logjam-outputs-XXXXXX";
    path = mkdtemp(pattern);
  }
  ~TempDir() { fs::remove_all(path); }
};

// A file that cannot be opened reads as an empty string, so callers that need it to exist must
// check that separately.
std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Sorted because directory iteration has no fixed order; the lists it is compared with must be in
// sorted order too.
std::vector<std::string> Names(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// One short headless level with a summary line.
std::vector<std::string> OneLevel() {
  // The fixed seed keeps runs comparable. The assets path is joined by literal concatenation, so
  // LOGJAM_SOURCE_DIR must expand to a string literal.
  return {"--headless", "--levels", "1", "--seed", "0", "--summary", "--assets", LOGJAM_SOURCE_DIR "/assets"};
}

// Takes the list by value, so the caller's arguments stay as they were.
std::vector<std::string> With(std::vector<std::string> args, std::initializer_list<std::string> more) {
  args.insert(args.end(), more);
  return args;
}

// One way for standard output to fail, with the text the program must give as the reason on
// standard error.
struct StdoutCase {
  const char* name;
  ProgramSetup setup;
  const char* reason;
};

// The summary lines are the run's result: a line that cannot be written is
// a failed run, whatever else went well.
TEST(OutputsTest, SummaryLinesThatCannotBeWrittenFailTheRun) {
  ProgramSetup full;
  // This device opens normally and fails each write with ENOSPC, so the fault shows only when the
  // output is really written.
  full.stdoutPath = "/dev/full";
  ProgramSetup closed;
  // With descriptor 1 free, the next file the program opens would get that number, and summary
  // lines could land in it.
  closed.closeStdout = true;
  const std::vector<StdoutCase> cases = {
      {"a full disk", full, "could not write to standard output (No space left on device)"},
      {"a closed standard output", closed, "could not write to standard output (Bad file descriptor)"},
  };
  for (const StdoutCase& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const fs::path prefs = dir.path / "prefs.json";
    // The preference file is passed so that there is a file which could wrongly receive the
    // summary.
    ProgramResult run = RunLogjam(With(OneLevel(), {"--prefs", prefs.string()}), c.setup);
    EXPECT_EQ(run.exitCode, 1) << run.err;
    EXPECT_NE(run.err.find(c.reason), std::string::npos) << run.err;
    // The file opened while standard output was closed did not take its place.
    ASSERT_TRUE(fs::exists(prefs));
    // A summary line mixed into the preferences would leave text that is no longer a single JSON
    // document.
    EXPECT_TRUE(nlohmann::json::accept(ReadBytes(prefs))) << ReadBytes(prefs);
  }
  // Writable: the line is there and the run succeeds.
  ProgramResult ok = RunLogjam(OneLevel());
  EXPECT_EQ(ok.exitCode, 0) << ok.err;
  // One level gives exactly one line, so this also catches other text printed to standard output.
  EXPECT_EQ(std::count(ok.out.begin(), ok.out.end(), '\n'), 1);
}

// One bad --audio-out target: how to set it up, what the program must say and what must remain on
// disk.
struct OutputCase {
  const char* name;
  // Makes the case in `dir`; returns the arguments after OneLevel().
  std::function<std::vector<std::string>(const fs::path& dir)> make;
  // Handed to the program's setup as its file size limit. Above zero, the test also expects the
  // system's own reason in the message.
  long sizeLimit;
  // May contain {dir}, which the loop replaces with the temporary folder; just the first
  // occurrence is replaced.
  const char* message;
  // What the folder holds afterwards.
  std::vector<std::string> left;
};

// --audio-out takes the rule of the preference file: a file or nothing yet,
// refused before anything blocks; written whole or not at all.
TEST(OutputsTest, AnAudioOutputIsAFileWrittenWholeOrRefused) {
  const std::vector<OutputCase> cases = {
      {"a named pipe nobody reads",
       [](const fs::path& d) {
         ::mkfifo((d / "mix.wav").c_str(), 0600);
         // Opening a pipe for writing waits until someone reads it, so the path's kind must be
         // checked before the open.
         return std::vector<std::string>{"--audio-out", (d / "mix.wav").string()};
       },
       0,
       "--audio-out: the path '{dir}/mix.wav' is a named pipe, not a file",
       {"mix.wav"}},
      {"a directory",
       [](const fs::path& d) {
         fs::create_directory(d / "mix.wav");
         return std::vector<std::string>{"--audio-out", (d / "mix.wav").string()};
       },
       0,
       "--audio-out: the path '{dir}/mix.wav' is a directory, not a file",
       {"mix.wav"}},
      {"a device",
       [](const fs::path&) {
         // The device can be opened for writing, so the refusal has to come from what the path is,
         // not from a failed open.
         return std::vector<std::string>{"--audio-out", "/dev/full"};
       },
       0,
       "--audio-out: the path '/dev/full' is a device, not a file",
       {}},
      {"the preference file",
       [](const fs::path& d) {
         // Both options name one existing file. The expected listing holds no lock file, so the
         // refusal must leave none behind.
         std::ofstream(d / "p.json") << R"({"ints": {"Level": 4}})";
         return std::vector<std::string>{"--audio-out", (d / "p.json").string(), "--prefs", (d / "p.json").string()};
       },
       0,
       "--audio-out: '{dir}/p.json' is the preference file given with --prefs",
       {"p.json"}},
      {"the preference file by another name",
       [](const fs::path& d) {
         // The two paths differ as text but lead to the same place, so comparing strings is not
         // enough. The preference file does not exist here, and the folder must, for the ".." to
         // resolve.
         fs::create_directory(d / "sub");
         return std::vector<std::string>{"--audio-out", (d / "sub" / ".." / "p.json").string(), "--prefs",
                                         (d / "p.json").string()};
       },
       0,
       "is the preference file given with --prefs",
       {"sub"}},
      {"a full disk",
       [](const fs::path& d) {
         // The limit of 65536 bytes lets writing begin and then stops it partway; the empty
         // listing requires that the partial file is gone.
         return std::vector<std::string>{"--audio-out", (d / "mix.wav").string()};
       },
       64 * 1024,
       "{dir}/mix.wav: the sound file could not be completed: could not write",
       {}},
  };
  for (const OutputCase& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    ProgramSetup setup;
    setup.fileSizeLimit = c.sizeLimit;
    // Turns a run that hangs on the pipe into a failed check instead of a stuck test.
    setup.timeoutSeconds = 30;
    std::vector<std::string> args = OneLevel();
    // The case is built after its folder exists, because both the files and the arguments depend
    // on that path.
    for (const std::string& a : c.make(dir.path)) args.push_back(a);
    ProgramResult run = RunLogjam(args, setup);
    EXPECT_FALSE(run.timedOut) << "blocked";
    EXPECT_EQ(run.exitCode, 1) << run.err;
    std::string message = c.message;
    if (std::size_t at = message.find("{dir}"); at != std::string::npos) message.replace(at, 5, dir.path.string());
    EXPECT_NE(run.err.find(message), std::string::npos) << run.err;
    if (c.sizeLimit > 0) {
      EXPECT_NE(run.err.find("(File too large)"), std::string::npos) << run.err;
    }
    // Although --summary is given, no case may print a result line for a run that failed.
    EXPECT_TRUE(run.out.empty()) << run.out;
    EXPECT_EQ(Names(dir.path), c.left);
  }
}

TEST(OutputsTest, ASecondProgramOnOnePreferenceFileIsRefusedAndTouchesNothing) {
  TempDir dir;
  const fs::path prefs = dir.path / "prefs.json";
  const std::string bytes = R"({"ints": {"Level": 3}})";
  std::ofstream(prefs) << bytes;
  // This test holds the file as a running game would.
  platform::PreferenceStore first(prefs);
  // An empty problem means this store got the file. It stays in scope to the end of the test, so
  // the hold outlasts the second program.
  ASSERT_TRUE(first.PathProblem().empty()) << first.PathProblem();
  ProgramResult second = RunLogjam(With(OneLevel(), {"--prefs", prefs.string()}));
  EXPECT_EQ(second.exitCode, 1);
  EXPECT_NE(second.err.find("--prefs: the preference file '" + prefs.string() +
                            "' is in use by another running copy of the game"),
            std::string::npos)
      << second.err;
  EXPECT_TRUE(second.out.empty());
  EXPECT_EQ(ReadBytes(prefs), bytes);
  // The lock file is expected while the first store is alive; any further name would be something
  // the refused program left.
  EXPECT_EQ(Names(dir.path), (std::vector<std::string>{"prefs.json", "prefs.json.lock"}));
}

// The window's checks come before any window: refused at once, without a display.
TEST(OutputsTest, AScreenshotPathIsCheckedBeforeTheWindowOpens) {
  TempDir dir;
  // Must succeed, or the first case would test a missing path instead of a pipe.
  ASSERT_EQ(::mkfifo((dir.path / "pipe.png").c_str(), 0600), 0);
  std::ofstream(dir.path / "p.json") << "{}";
  struct Case {
    std::string screenshot;
    std::string prefs;
    std::string message;
  };
  const std::vector<Case> cases = {
      {(dir.path / "pipe.png").string(), "",
       "--screenshot: the path '" + (dir.path / "pipe.png").string() + "' is a named pipe, not a file"},
      {(dir.path / "p.json").string(), (dir.path / "p.json").string(),
       "--screenshot: '" + (dir.path / "p.json").string() + "' is the preference file given with --prefs"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.screenshot);
    app::Options o;
    o.screenshotPath = c.screenshot;
    o.frames = 3;
    o.prefsPath = c.prefs;
    o.assetsPath = LOGJAM_SOURCE_DIR "/assets";
    platform::LogCapture log;
    // Called inside the test process, unlike the runs above, so the messages can be read from the
    // captured log.
    EXPECT_EQ(app::RunWindowed(o, [](const std::string&) {}), 1);
    // Exactly one error: the refusal must end the run before a later step can report a failure of
    // its own.
    EXPECT_EQ(log.Count(platform::LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains(platform::LogLevel::Error, c.message)) << log.Entries().front().message;
  }
  // The preference file was also the screenshot target, so unchanged bytes show that no image was
  // written over it.
  EXPECT_EQ(ReadBytes(dir.path / "p.json"), "{}");
  EXPECT_EQ(Names(dir.path), (std::vector<std::string>{"p.json", "pipe.png"}));
}

}  // namespace
