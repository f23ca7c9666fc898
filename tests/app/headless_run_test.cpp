#include "app/headless_run.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "platform/log.h"

namespace {

namespace fs = std::filesystem;

struct TempDir {
  fs::path path;
  TempDir() {
    char pattern[] = "/tmp/logjam-headless-XXXXXX";
    path = mkdtemp(pattern);
  }
  ~TempDir() { fs::remove_all(path); }
};

std::vector<std::string> RunGame(const app::Options& options, int* exitCode = nullptr) {
  std::vector<std::string> lines;
  int code = app::RunHeadless(options, [&](const std::string& line) { lines.push_back(line); });
  if (exitCode) *exitCode = code;
  return lines;
}

TEST(HeadlessRunTest, SecondRunOnTheSamePreferenceFileStartsAtLevelTwo) {
  TempDir dir;
  app::Options options;
  options.headless = true;
  options.prefsPath = (dir.path / "prefs.json").string();
  int code = -1;
  auto first = RunGame(options, &code);
  EXPECT_EQ(code, 0);
  ASSERT_FALSE(first.empty());
  EXPECT_EQ(first.front(), "starting at level 1");
  EXPECT_EQ(first.back(), "level 1 completed; next level 2");
  auto second = RunGame(options, &code);
  EXPECT_EQ(code, 0);
  EXPECT_EQ(second.front(), "starting at level 2");
}

TEST(HeadlessRunTest, CorruptPreferenceFileWarnsOnceAndStartsAtLevelOne) {
  TempDir dir;
  fs::path prefs = dir.path / "prefs.json";
  std::ofstream(prefs) << "{\"ints\": {\"Level\": 9";
  app::Options options;
  options.prefsPath = prefs.string();
  platform::LogCapture log;
  int code = -1;
  auto lines = RunGame(options, &code);
  EXPECT_EQ(code, 0);
  EXPECT_EQ(lines.front(), "starting at level 1");
  EXPECT_EQ(log.Count(platform::LogLevel::Warning), 1);
}

TEST(HeadlessRunTest, PlaysTheRequestedNumberOfLevels) {
  app::Options options;
  options.levels = 3;
  auto lines = RunGame(options);
  EXPECT_EQ(lines.back(), "level 3 completed; next level 4");
}

TEST(CommandLineTest, ParsesOptionsAndNamesWhatIsWrong) {
  auto ok = app::ParseCommandLine({"--headless", "--seed", "42", "--levels", "3", "--prefs", "p.json"});
  EXPECT_TRUE(ok.error.empty());
  EXPECT_TRUE(ok.options.headless);
  EXPECT_EQ(ok.options.seed, 42u);
  EXPECT_EQ(ok.options.levels, 3);
  EXPECT_EQ(ok.options.prefsPath, "p.json");

  struct Case {
    std::vector<std::string> args;
    std::string error;
  };
  const Case cases[] = {
      {{"--bogus"}, "unknown option \"--bogus\""},
      {{"--seed"}, "--seed needs a value"},
      {{"--seed", "-1"}, "--seed expects a whole number from 0 to 4294967295, got \"-1\""},
      {{"--seed", "12abc"}, "--seed expects a whole number from 0 to 4294967295, got \"12abc\""},
      {{"--levels", "0"}, "--levels expects a whole number from 1 to 1000000, got \"0\""},
      {{"--prefs", ""}, "--prefs needs a file path"},
  };
  for (const Case& c : cases) EXPECT_EQ(app::ParseCommandLine(c.args).error, c.error);
}

}  // namespace
