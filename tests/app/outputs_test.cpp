// A second program on one preference file: the real program run as a process
// of its own.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/device/preference_store.h"
#include "support/program_run.h"

namespace {

namespace fs = std::filesystem;
using test_support::ProgramResult;
using test_support::ProgramSetup;
using test_support::RunLogjam;

struct TempDir {
  fs::path path;
  TempDir() {
    char pattern[] = "/tmp/logjam-outputs-XXXXXX";
    path = mkdtemp(pattern);
  }
  ~TempDir() { fs::remove_all(path); }
};

std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<std::string> Names(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// One short headless level with a summary line.
std::vector<std::string> OneLevel() {
  return {"--headless", "--levels", "1", "--seed", "0", "--summary", "--assets", LOGJAM_SOURCE_DIR "/assets"};
}

std::vector<std::string> With(std::vector<std::string> args, std::initializer_list<std::string> more) {
  args.insert(args.end(), more);
  return args;
}

TEST(OutputsTest, ASecondProgramOnOnePreferenceFileIsRefusedAndTouchesNothing) {
  TempDir dir;
  const fs::path prefs = dir.path / "prefs.json";
  const std::string bytes = R"({"ints": {"Level": 3}})";
  std::ofstream(prefs) << bytes;
  // This test holds the file as a running game would.
  platform::PreferenceStore first(prefs);
  ASSERT_TRUE(first.PathProblem().empty()) << first.PathProblem();
  ProgramResult second = RunLogjam(With(OneLevel(), {"--prefs", prefs.string()}));
  EXPECT_EQ(second.exitCode, 1);
  EXPECT_NE(second.err.find("--prefs: the preference file '" + prefs.string() +
                            "' is in use by another running copy of the game"),
            std::string::npos)
      << second.err;
  EXPECT_TRUE(second.out.empty());
  EXPECT_EQ(ReadBytes(prefs), bytes);
  EXPECT_EQ(Names(dir.path), (std::vector<std::string>{"prefs.json", "prefs.json.lock"}));
}

}  // namespace
