#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/game_runs.h"
#include "platform/log.h"
#include "platform/preference_store.h"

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

app::Options Headless(int levels, std::uint32_t seed) {
  app::Options o;
  o.headless = true;
  o.autoplay = true;
  o.summary = true;
  o.levels = levels;
  o.seed = seed;
  o.assetsPath = LOGJAM_SOURCE_DIR "/assets";
  return o;
}

std::vector<std::string> Play(const app::Options& options, int* exitCode = nullptr) {
  std::vector<std::string> lines;
  int code = app::RunHeadless(options, [&](const std::string& line) { lines.push_back(line); });
  if (exitCode) *exitCode = code;
  return lines;
}

TEST(HeadlessRunTest, AutoplayCompletesLevelsAndStoresOnePlusTheWins) {
  TempDir dir;
  app::Options options = Headless(5, 1);
  options.prefsPath = (dir.path / "prefs.json").string();
  int code = -1;
  auto lines = Play(options, &code);
  ASSERT_EQ(code, 0);
  ASSERT_EQ(lines.size(), 5u);
  int wins = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    nlohmann::json level = nlohmann::json::parse(lines[i]);
    for (const char* member : {"level", "template", "result", "seconds", "playerCharacters", "botCharacters",
                               "merges", "splits", "falls"}) {
      EXPECT_TRUE(level.contains(member)) << member << " in " << lines[i];
    }
    std::string result = level["result"];
    EXPECT_TRUE(result == "won" || result == "lost") << lines[i];
    wins += result == "won" ? 1 : 0;
    EXPECT_GT(level["seconds"].get<double>(), 0.0);
    EXPECT_GT(level["playerCharacters"].get<int>(), 0) << "the autoplayer's finger spawned characters";
    EXPECT_GT(level["botCharacters"].get<int>(), 0);
    EXPECT_FALSE(level["template"].get<std::string>().empty());
  }
  platform::PreferenceStore stored(options.prefsPath);
  EXPECT_EQ(stored.GetInt("Level", 1), 1 + wins);
}

TEST(HeadlessRunTest, LevelOptionStartsThereAndStoresTheNextAfterAWin) {
  TempDir dir;
  app::Options options = Headless(1, 5);
  options.prefsPath = (dir.path / "prefs.json").string();
  options.startLevel = 2;
  int code = -1;
  auto lines = Play(options, &code);
  ASSERT_EQ(code, 0);
  ASSERT_EQ(lines.size(), 1u);
  nlohmann::json level = nlohmann::json::parse(lines[0]);
  EXPECT_EQ(level["level"], 2);
  EXPECT_EQ(level["template"], "Level 02");
  platform::PreferenceStore stored(options.prefsPath);
  EXPECT_EQ(stored.GetInt("Level", 1), level["result"] == "won" ? 3 : 2);
}

TEST(HeadlessRunTest, TheSameSeedGivesTheSameSummary) {
  auto first = Play(Headless(2, 2));
  auto second = Play(Headless(2, 2));
  ASSERT_EQ(first.size(), 2u);
  EXPECT_EQ(first, second);
}

TEST(HeadlessRunTest, CorruptPreferenceFileWarnsOnceAndStartsAtLevelOne) {
  TempDir dir;
  fs::path prefs = dir.path / "prefs.json";
  std::ofstream(prefs) << "{\"ints\": {\"Level\": 9";
  app::Options options = Headless(1, 0);
  options.prefsPath = prefs.string();
  platform::LogCapture log;
  int code = -1;
  auto lines = Play(options, &code);
  EXPECT_EQ(code, 0);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(nlohmann::json::parse(lines[0])["level"], 1);
  EXPECT_EQ(log.Count(platform::LogLevel::Warning), 1);
}

TEST(HeadlessRunTest, AMissingAssetsFolderIsAnError) {
  app::Options options = Headless(1, 0);
  options.assetsPath = "/nonexistent/logjam-assets";
  platform::LogCapture log;
  int code = -1;
  Play(options, &code);
  EXPECT_EQ(code, 1);
  EXPECT_GE(log.Count(platform::LogLevel::Error), 1);
}

TEST(CommandLineTest, ParsesOptionsAndNamesWhatIsWrong) {
  auto ok = app::ParseCommandLine({"--headless", "--autoplay", "--summary", "--seed", "42", "--levels", "3", "--prefs",
                                   "p.json", "--assets", "a"});
  EXPECT_TRUE(ok.error.empty());
  EXPECT_TRUE(ok.options.headless && ok.options.autoplay && ok.options.summary);
  EXPECT_EQ(ok.options.seed, 42u);
  EXPECT_EQ(ok.options.levels, 3);
  EXPECT_EQ(ok.options.prefsPath, "p.json");
  EXPECT_EQ(ok.options.assetsPath, "a");
  auto timing = app::ParseCommandLine({"--headless", "--frame-rate", "144", "--frame-jitter", "0.5", "--level", "7"});
  EXPECT_TRUE(timing.error.empty()) << timing.error;
  EXPECT_EQ(timing.options.frameRate, 144);
  EXPECT_DOUBLE_EQ(timing.options.frameJitter, 0.5);
  EXPECT_EQ(timing.options.startLevel, 7);
  auto shot = app::ParseCommandLine({"--screenshot", "s.png", "--frames", "30"});
  EXPECT_TRUE(shot.error.empty());
  EXPECT_EQ(shot.options.frames, 30);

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
      {{"--screenshot", "s.png"}, "--screenshot needs --frames N"},
      {{"--frames", "3"}, "--frames goes with --screenshot FILE"},
      {{"--headless", "--screenshot", "s.png", "--frames", "3"},
       "--screenshot needs the window; it cannot go with --headless"},
      {{"--frame-rate", "0"}, "--frame-rate expects a whole number from 1 to 1000, got \"0\""},
      {{"--headless", "--frame-jitter", "3"}, "--frame-jitter expects a number from 0 to 2, got \"3\""},
      {{"--headless", "--frame-jitter", "x"}, "--frame-jitter expects a number from 0 to 2, got \"x\""},
      {{"--frame-jitter", "1"}, "--frame-jitter goes with --headless (a window's frame times are the real ones)"},
      {{"--level", "0"}, "--level expects a whole number from 1 to 100000, got \"0\""},
      {{"--level", "100001"}, "--level expects a whole number from 1 to 100000, got \"100001\""},
  };
  for (const Case& c : cases) EXPECT_EQ(app::ParseCommandLine(c.args).error, c.error);
}

}  // namespace
