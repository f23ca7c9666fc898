/*
 * Checks how an output path is judged and how a file is replaced, using real files in a fresh
 * temporary directory for each test. ResolveOutput follows a path to the file a write would land
 * on, or says why it cannot be used, and SameOutput compares two such results. OutputFile takes
 * the same path through Open, the writes and Commit, keeping the new version beside the old file
 * until the commit. Without a commit, or after a failed write, the old file must remain and the
 * new version must be gone.
 */
#include "platform/output_file.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "support/program_run.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// A file that cannot be opened reads as an empty string, just like an empty file.
std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The stream is a temporary, so it is flushed and closed at the end of the statement and the next
// line of a test already finds the bytes on disk.
void WriteBytes(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

std::vector<std::string> Names(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
  // directory_iterator gives names in no set order, so they are sorted to be comparable with a
  // fixed list.
  std::sort(names.begin(), names.end());
  return names;
}

class OutputFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the chosen name over the X's, so this must be a writable array and not a
    // pointer to a literal.
    char name[] = "/tmp/logjam-output-XXXXXX";
    ASSERT_NE(::mkdtemp(name), nullptr);
    dir_ = name;
  }
  void TearDown() override {
    // With an error code remove_all does not throw on a file system error, so a failed cleanup
    // does not fail the test.
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  fs::path dir_;
};

// One row of the table below, filled by position. `problem` must never be null, as the loop looks
// at its first character to tell usable from refused.
struct ResolveCase {
  const char* name;
  // Makes the case in `dir`; returns the path to resolve.
  std::function<fs::path(const fs::path& dir)> make;
  // Empty: usable. Otherwise part of the problem.
  const char* problem;
  // When usable: the file the write lands on, relative to `dir`, and whether it is there already.
  const char* lands = "";
  bool exists = false;
  // Needs root: only root can make a link another user's.
  bool needsRoot = false;
};

// Each row runs in a folder named after its index. The checks after the loop look into case4 (the
// directory) and case5 (the named pipe), so a row added or moved before those changes what they
// look at.
TEST_F(OutputFileTest, OnlyAFileThatCanBeReplacedOrNothingYetIsAnOutput) {
  const std::vector<ResolveCase> cases = {
      {"nothing yet", [](const fs::path& d) { return d / "out.png"; }, "", "out.png", false},
      {"a file",
       [](const fs::path& d) {
         WriteBytes(d / "out.png", "old");
         return d / "out.png";
       },
       "", "out.png", true},
      {"a link to a file",
       [](const fs::path& d) {
         fs::create_directory(d / "real");
         WriteBytes(d / "real" / "shot.png", "old");
         // The link's target is relative, so it is resolved from the folder that holds the link
         // and the write lands on real/shot.png.
         fs::create_symlink("real/shot.png", d / "out.png");
         return d / "out.png";
       },
       "", "real/shot.png", true},
      {"a link to nothing yet",
       [](const fs::path& d) {
         // The link dangles, so a write would make made.png where the link leads and not put a
         // file in the link's place.
         fs::create_symlink("made.png", d / "out.png");
         return d / "out.png";
       },
       "", "made.png", false},
      {"a directory",
       [](const fs::path& d) {
         fs::create_directory(d / "out.png");
         return d / "out.png";
       },
       "is a directory, not a file"},
      {"a named pipe",
       [](const fs::path& d) {
         ::mkfifo((d / "out.png").c_str(), 0600);
         return d / "out.png";
       },
       "is a named pipe, not a file"},
      {"a device", [](const fs::path&) { return fs::path("/dev/full"); }, "is a device, not a file"},
      {"a link to a device",
       [](const fs::path& d) {
         fs::create_symlink("/dev/null", d / "out.png");
         return d / "out.png";
       },
       "leads to '/dev/null', which is a device, not a file"},
      {"a link to itself",
       [](const fs::path& d) {
         // Following the link leads back to the link itself, until the system gives up with the
         // error quoted below.
         fs::create_symlink("out.png", d / "out.png");
         return d / "out.png";
       },
       "cannot be reached (Too many levels of symbolic links)"},
      {"a read-only file",
       [](const fs::path& d) {
         // This row runs for root too, whom mode 0444 would not stop from writing, so the refusal
         // has to come from the mode and not from a failed open.
         WriteBytes(d / "out.png", "old");
         ::chmod((d / "out.png").c_str(), 0444);
         return d / "out.png";
       },
       "is read-only (mode 0444)"},
      {"a folder that does not exist", [](const fs::path& d) { return d / "missing" / "out.png"; },
       "is in a folder that does not exist"},
      {"a file where a folder should be",
       [](const fs::path& d) {
         WriteBytes(d / "plain", "x");
         return d / "plain" / "out.png";
       },
       "cannot be reached (Not a directory)"},
      {"a name too long", [](const fs::path& d) { return d / std::string(300, 'n'); }, "File name too long"},
      {"an empty path", [](const fs::path&) { return fs::path(); }, "is empty"},
      {"another user's link in a shared folder",
       [](const fs::path& d) {
         // As /tmp is: anyone may add names, only owners remove them.
         fs::create_directory(d / "shared");
         ::chmod((d / "shared").c_str(), 01777);
         WriteBytes(d / "mine.txt", "not for the game");
         // The ownership change that follows must use lchown: chown would follow the link and give
         // away mine.txt, leaving the link with its maker.
         fs::create_symlink(d / "mine.txt", d / "shared" / "out.png");
         ::lchown((d / "shared" / "out.png").c_str(), test_support::UnprivilegedUser(),
                  test_support::UnprivilegedGroup());
         return d / "shared" / "out.png";
       },
       "is a link another user made in a folder anyone may write", "", false, true},
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const ResolveCase& c = cases[i];
    SCOPED_TRACE(c.name);
    // Without root the link could not be given to another user and the case would prove nothing.
    // The index still advances, so the other folders keep their names.
    if (c.needsRoot && ::geteuid() != 0) continue;
    const fs::path dir = dir_ / ("case" + std::to_string(i));
    fs::create_directory(dir);
    const fs::path path = c.make(dir);
    OutputTarget target;
    std::string problem;
    bool usable = ResolveOutput(path, target, problem);
    if (*c.problem == '\0') {
      ASSERT_TRUE(usable) << problem;
      // Both paths are normalized as text, so that a different spelling of the same place does not
      // count as a difference. For the link to a file both come to case2/real/shot.png.
      EXPECT_EQ(target.path.lexically_normal(), (dir / c.lands).lexically_normal());
      EXPECT_EQ(target.exists, c.exists);
    } else {
      EXPECT_FALSE(usable);
      EXPECT_NE(problem.find(c.problem), std::string::npos) << problem;
      // Nothing is opened or made to find out.
      OutputFile file;
      std::string error;
      // Open has to refuse the path by itself and give the same reason as ResolveOutput.
      EXPECT_FALSE(file.Open(path, error));
      EXPECT_NE(error.find(c.problem), std::string::npos) << error;
    }
  }
  // The pipe must still be a pipe. Opening one for writing normally blocks until a reader comes,
  // so an attempt to open it could hang the test.
  EXPECT_TRUE(fs::is_fifo(dir_ / "case5" / "out.png"));
  EXPECT_EQ(Names(dir_ / "case4"), std::vector<std::string>{"out.png"});
}

TEST_F(OutputFileTest, TwoNamesOfOneFileAreTheSameOutput) {
  WriteBytes(dir_ / "a.wav", "x");
  fs::create_hard_link(dir_ / "a.wav", dir_ / "hard.wav");
  fs::create_symlink("a.wav", dir_ / "soft.wav");
  fs::create_directory(dir_ / "sub");
  // A path that does not resolve is reported but does not stop the test, which goes on with an
  // unfilled target.
  auto target = [](const fs::path& p) {
    OutputTarget t;
    std::string problem;
    EXPECT_TRUE(ResolveOutput(p, t, problem)) << problem;
    return t;
  };
  const OutputTarget a = target(dir_ / "a.wav");
  // A hard link has a path of its own, so comparing resolved paths is not enough here: the file
  // behind them must be recognized as the same one.
  EXPECT_TRUE(SameOutput(a, target(dir_ / "hard.wav")));
  EXPECT_TRUE(SameOutput(a, target(dir_ / "soft.wav")));
  EXPECT_TRUE(SameOutput(a, target(dir_ / "sub" / ".." / "a.wav")));
  EXPECT_FALSE(SameOutput(a, target(dir_ / "b.wav")));
  // Neither made yet: the same place is the same file.
  EXPECT_TRUE(SameOutput(target(dir_ / "new.wav"), target(dir_ / "sub" / ".." / "new.wav")));
  EXPECT_FALSE(SameOutput(target(dir_ / "new.wav"), target(dir_ / "sub" / "new.wav")));
}

TEST_F(OutputFileTest, TheTargetChangesOnlyOnCommitAndKeepsItsPermissions) {
  const fs::path path = dir_ / "out.bin";
  WriteBytes(path, "old");
  // Mode 0604 is one that a newly made file would hardly get from a usual umask, so finding it
  // after the commit shows that it was carried over.
  ASSERT_EQ(::chmod(path.c_str(), 0604), 0);
  {
    OutputFile file;
    std::string error;
    ASSERT_TRUE(file.Open(path, error)) << error;
    EXPECT_TRUE(file.Write("new!", 4));
    // WriteAt replaces bytes at an offset and leaves the rest: "new!" becomes "New!", as the
    // committed file shows further down.
    EXPECT_TRUE(file.WriteAt(0, "N", 1));
    EXPECT_EQ(ReadBytes(path), "old");
    EXPECT_EQ(Names(dir_).size(), 2u) << "the new version beside it";
  }
  // Destroyed without a commit: abandoned.
  EXPECT_EQ(ReadBytes(path), "old");
  EXPECT_EQ(Names(dir_), std::vector<std::string>{"out.bin"});

  OutputFile file;
  std::string error;
  ASSERT_TRUE(file.Open(path, error)) << error;
  file.Write("new!", 4);
  file.WriteAt(0, "N", 1);
  ASSERT_TRUE(file.Commit(error)) << error;
  EXPECT_EQ(ReadBytes(path), "New!");
  struct stat info {};
  ASSERT_EQ(::stat(path.c_str(), &info), 0);
  // The mask drops the file type bits of st_mode and keeps the permissions along with the setuid,
  // setgid and sticky bits.
  EXPECT_EQ(info.st_mode & 07777, 0604u);
  EXPECT_EQ(Names(dir_), std::vector<std::string>{"out.bin"});
}

// A write past a file size limit fails as on a full disk (EFBIG rather than
// ENOSPC): the reason is said and nothing is left behind.
TEST_F(OutputFileTest, AWriteThatFailsLeavesTheOldFileAndSaysWhy) {
  const fs::path path = dir_ / "out.bin";
  WriteBytes(path, "old");
  // The limit and the ignored signal hold for a whole process, and an ordinary user cannot raise a
  // lowered hard limit again. A child process keeps both away from the other tests and hands its
  // findings back as text.
  std::string report = test_support::InChild([&](std::string& out) {
    ::signal(SIGXFSZ, SIG_IGN);
    // The limit is in bytes. Going past it raises SIGXFSZ, which would end the process if it were
    // not ignored; ignored, the write fails with EFBIG instead.
    rlimit limit{4096, 4096};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    OutputFile file;
    std::string error;
    if (!file.Open(path, error)) {
      out = "open: " + error;
      return;
    }
    std::string block(1024, 'x');
    // Eight blocks make 8192 bytes, twice the limit. The results of the single writes are ignored
    // on purpose, because the failure must be remembered until it is asked for.
    for (int i = 0; i < 8; ++i) file.Write(block.data(), block.size());
    out = (file.Failed() ? "failed: " : "not failed: ") + file.FailureReason() + "\n";
    // Commit must refuse after a failed write, or a cut-off file would replace the good one.
    out += file.Commit(error) ? "committed" : "refused: " + error;
  });
  // The reason names the new version, not the target. The search stops at ".tmp-" because the test
  // does not fix what follows.
  EXPECT_NE(report.find("failed: could not write '" + path.string() + ".tmp-"), std::string::npos) << report;
  EXPECT_NE(report.find("refused: could not write"), std::string::npos) << report;
  EXPECT_NE(report.find("(File too large)"), std::string::npos) << report;
  EXPECT_EQ(ReadBytes(path), "old");
  EXPECT_EQ(Names(dir_), std::vector<std::string>{"out.bin"});
}

}  // namespace
}  // namespace platform
