/*
 * Plays whole runs without a window and judges them by what they leave behind: summary lines, exit
 * code, log entries and the preference file. Most tests fill in options through Headless, often
 * aim prefsPath into a TempDir, and let Play collect the lines. Where the disk must be looked at
 * or disturbed between levels, the test calls app::RunHeadless with its own callback, which runs
 * while the game is still going. A LogCapture is created before the run it listens to. The command
 * line's error texts and the handler for escaped exceptions are tested here as well.
 */
#include "support/headless_run.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/game_runs.h"
#include "app/program.h"
#include "platform/device/preference_store.h"
#include "platform/log.h"

namespace {

// Builds the one message shared by all badly formed or out-of-range window sizes; just the quoted
// input differs.
std::string WindowSizeError(const std::string& given) {
  return "--window expects WIDTHxHEIGHT, each side from 64 to 8192 (as in 540x1170), got \"" + given + "\"";
}

namespace fs = std::filesystem;

// A private folder for one test. Tests declare it first, so it is destroyed last, after the stores
// and captures that were made later.
struct TempDir {
  fs::path path;
  TempDir() {
    char pattern[] = "/tmp/logjam-headless-XXXXXX";
    path = mkdtemp(pattern);
  }
  // remove_all deletes symbolic links themselves and does not follow them, so the self-referring
  // link made by one test goes away like a plain file.
  ~TempDir() { fs::remove_all(path); }
};

app::Options Headless(int levels, std::uint32_t seed) { return test_support::HeadlessRun(levels, seed); }

// Leave exitCode null when just the lines matter.
std::vector<std::string> Play(const app::Options& options, int* exitCode = nullptr) {
  return test_support::SummaryLines(options, exitCode);
}

// A win moves the stored level up by one and a loss leaves it, so the result does not depend on
// which levels are won: 3 wins in 5 plays must store 1 + 3 = 4.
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
    for (const char* member :
         {"level", "template", "result", "seconds", "playerCharacters", "botCharacters", "merges", "splits", "falls"}) {
      EXPECT_TRUE(level.contains(member)) << member << " in " << lines[i];
    }
    std::string result = level["result"];
    // Either result is accepted here; the wins are counted for the check on the stored level
    // below.
    EXPECT_TRUE(result == "won" || result == "lost") << lines[i];
    wins += result == "won" ? 1 : 0;
    EXPECT_GT(level["seconds"].get<double>(), 0.0);
    EXPECT_GT(level["playerCharacters"].get<int>(), 0) << "the autoplayer's finger spawned characters";
    EXPECT_GT(level["botCharacters"].get<int>(), 0);
    EXPECT_FALSE(level["template"].get<std::string>().empty());
  }
  // A fresh store reads the file back from disk. Its fallback of 1 matches a run without wins,
  // where 1 + 0 is expected whether or not the key was written.
  platform::PreferenceStore stored(options.prefsPath);
  EXPECT_EQ(stored.GetInt("Level", 1), 1 + wins);
}

// Starting at level 2 must store 3 after a win and 2 after a loss. Both differ from the fallback
// of 1, so a key that was never written fails the test.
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
  EXPECT_EQ(level["template"], "Level 02");  // the catalogue's second entry
  platform::PreferenceStore stored(options.prefsPath);
  EXPECT_EQ(stored.GetInt("Level", 1), level["result"] == "won" ? 3 : 2);
}

// The lines are compared as whole strings, so the seconds and all the counters have to repeat as
// well as the results.
TEST(HeadlessRunTest, TheSameSeedGivesTheSameSummary) {
  auto first = Play(Headless(2, 2));
  auto second = Play(Headless(2, 2));
  ASSERT_EQ(first.size(), 2u);
  EXPECT_EQ(first, second);
}

TEST(HeadlessRunTest, CorruptPreferenceFileWarnsOnceAndStartsAtLevelOne) {
  TempDir dir;
  fs::path prefs = dir.path / "prefs.json";
  // The text breaks off before its closing braces. The 9 is still legible in it, but it must not
  // be salvaged: the run is expected to start at level 1.
  std::ofstream(prefs) << "{\"ints\": {\"Level\": 9";
  app::Options options = Headless(1, 0);
  options.prefsPath = prefs.string();
  platform::LogCapture log;
  int code = -1;
  auto lines = Play(options, &code);
  EXPECT_EQ(code, 0);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(nlohmann::json::parse(lines[0])["level"], 1);
  // Exactly one warning: silence would hide the lost progress, and a second one would mean that
  // the file is complained about repeatedly.
  EXPECT_EQ(log.Count(platform::LogLevel::Warning), 1);
}

TEST(HeadlessRunTest, AMissingAssetsFolderIsAnError) {
  app::Options options = Headless(1, 0);
  options.assetsPath = "/nonexistent/logjam-assets";
  platform::LogCapture log;
  int code = -1;
  Play(options, &code);
  EXPECT_EQ(code, 1);
  // At least one error is asked for, not exactly one, so further messages about the same missing
  // folder are allowed.
  EXPECT_GE(log.Count(platform::LogLevel::Error), 1);
}

// Fixes the order of saving and telling. The callback opens the preference file anew for each
// summary line, so a level reported before its save is caught at once: a won level 1 must already
// have 2 on disk, a lost one still 1.
TEST(HeadlessRunTest, ALevelIsToldOnlyOnceTheLevelItLeadsToIsOnDisk) {
  TempDir dir;
  const fs::path prefs = dir.path / "prefs.json";
  app::Options options = Headless(2, 3);
  options.prefsPath = prefs.string();
  std::vector<std::string> mismatches;
  int told = 0;
  int code = app::RunHeadless(options, [&](const std::string& line) {
    ++told;
    nlohmann::json level = nlohmann::json::parse(line);
    // What a kill at this moment would leave for the next start.
    int onDisk = platform::PreferenceStore(prefs).GetInt("Level", 1);
    int expected = level["level"].get<int>() + (level["result"] == "won" ? 1 : 0);
    // Mismatches are gathered and reported together after the run, so one failure shows every
    // level that was told too early.
    if (onDisk != expected) mismatches.push_back(line + " told with Level " + std::to_string(onDisk) + " on disk");
  });
  EXPECT_EQ(code, 0);
  EXPECT_EQ(told, 2);
  EXPECT_TRUE(mismatches.empty()) << ::testing::PrintToString(mismatches);
}

// Headless with --prefs progress is kept on disk or the run is refused: never
// played in memory only and ended with exit 0.
TEST(HeadlessRunTest, ProgressThatCannotBeSavedIsSaidPlainlyAndNotToldAsKept) {
  TempDir dir;
  // The link names itself, relative to its own folder, so resolving it never ends and the system
  // gives up with the "too many levels" error quoted below.
  fs::create_symlink("loop.json", dir.path / "loop.json");
  std::ofstream(dir.path / "locked.json") << R"({"ints": {"Level": 4}})";
  ::chmod((dir.path / "locked.json").c_str(), 0444);
  // Each path fails for a different reason, and the reason has to reach the user. The long name
  // has 300 + 5 = 305 characters, above the 255 that common Linux file systems allow for one name.
  const std::vector<std::pair<std::string, std::string>> cases = {
      // Not writable even by root: nothing can be created under /proc.
      {"/proc/logjam-no-such-folder/prefs.json", "could not be made"},
      {(dir.path / "loop.json").string(), "cannot be reached (Too many levels of symbolic links)"},
      {(dir.path / (std::string(300, 'p') + ".json")).string(), "cannot be reached (File name too long)"},
      {(dir.path / "locked.json").string(), "is read-only (mode 0444)"},
  };
  for (const auto& [path, reason] : cases) {
    SCOPED_TRACE(path);
    app::Options options = Headless(1, 0);
    options.prefsPath = path;
    platform::LogCapture log;
    int code = -1;
    auto lines = Play(options, &code);
    // Exit code 1 together with no summary lines shows that the run was refused before any level
    // was reported, not played and then failed.
    EXPECT_EQ(code, 1);
    EXPECT_TRUE(lines.empty()) << ::testing::PrintToString(lines);
    // An ASSERT, because back() below needs a non-empty log. Taking the last entry also demands
    // that nothing is logged after the error.
    ASSERT_EQ(log.Count(platform::LogLevel::Error), 1);
    const std::string& error = log.Entries().back().message;
    EXPECT_NE(error.find("--prefs: the preference "), std::string::npos) << error;
    EXPECT_NE(error.find("'" + path + "'"), std::string::npos) << error;
    EXPECT_NE(error.find(reason), std::string::npos) << error;
  }
  // Just the two entries made above, loop.json and locked.json, may remain: a refused run leaves
  // no temporary or half-written file behind.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path), fs::directory_iterator()), 2);
}

// A write that fails in the middle of a run stops it, and it fails even when
// the last write at quit goes through.
TEST(HeadlessRunTest, ARunStoppedByAFailedSaveNeverExitsZero) {
  // The steps: level 1 is saved and told, the callback puts a folder where the file was, the next
  // save fails, and the sink removes the folder so that a later save can succeed. The exit code
  // must still be 1, since the first failure decides it.
  TempDir dir;
  const fs::path prefs = dir.path / "prefs.json";
  app::Options options = Headless(3, 3);
  options.prefsPath = prefs.string();
  // After the first level is told a folder takes the file's place, so the
  // next write fails; the failure clears it away again.
  int sink = platform::Log::AddSink([&](const platform::LogEntry& entry) {
    // rfind with position 0 matches only at the start of the message, so this is a prefix test.
    // The sink has to act on that message alone; clearing the path at another time would undo the
    // obstacle before it had any effect.
    if (entry.level == platform::LogLevel::Error && entry.message.rfind("Could not save preferences", 0) == 0) {
      fs::remove_all(prefs);
    }
  });
  platform::LogCapture log;
  std::vector<std::string> lines;
  // The callback relies on the level having been saved before it is told. If the save came
  // afterwards, the folder would already block level 1's own save.
  int code = app::RunHeadless(options, [&](const std::string& line) {
    lines.push_back(line);
    fs::remove(prefs);
    fs::create_directory(prefs);
  });
  // The sink holds a reference to the local path, so it must be removed before this test returns.
  platform::Log::RemoveSink(sink);
  std::string told;
  for (const platform::LogEntry& entry : log.Entries()) told += entry.message + "\n";
  EXPECT_EQ(code, 1) << told;
  // One line out of three: the level whose save failed is not reported, and the third is not
  // played on top of it.
  EXPECT_EQ(lines.size(), 1u);
  EXPECT_TRUE(
      log.Contains(platform::LogLevel::Error, "the run stopped after 1 of 3 levels: progress could not be saved ("))
      << told;
}

// The refusal has to come from the kind of path, before it is opened or replaced. Opening a pipe
// for reading waits for a writer, and /dev/zero never reaches an end.
TEST(HeadlessRunTest, APrefsPathThatIsNotAFileIsRefusedAtOnceAndLeftAlone) {
  TempDir dir;
  fs::create_directory(dir.path / "docs");
  std::ofstream(dir.path / "docs" / "notes.md") << "kept";
  ASSERT_EQ(::mkfifo((dir.path / "pipe").c_str(), 0600), 0);
  const std::vector<std::pair<std::string, std::string>> cases = {
      {(dir.path / "docs").string(), "is a directory, not a file"},
      {(dir.path / "pipe").string(), "is a named pipe, not a file"},
      {"/dev/zero", "is a device, not a file"},
  };
  for (const auto& [path, what] : cases) {
    SCOPED_TRACE(path);
    app::Options options = Headless(1, 0);
    options.prefsPath = path;
    platform::LogCapture log;
    int code = -1;
    auto lines = Play(options, &code);  // a pipe used to block here for ever
    EXPECT_EQ(code, 1);
    EXPECT_TRUE(lines.empty());
    // One error for each path, starting with the option's name, so the user sees which argument to
    // change.
    EXPECT_EQ(log.Count(platform::LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains(platform::LogLevel::Error, "--prefs: the preference path '" + path + "' " + what));
  }
  std::vector<std::string> names;
  // The listing does not go into subfolders, so notes.md inside "docs" gets its own check below.
  // Together they show that nothing was added, replaced or deleted.
  for (const auto& entry : fs::directory_iterator(dir.path)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"docs", "pipe"}));
  EXPECT_TRUE(fs::exists(dir.path / "docs" / "notes.md"));
}

// Guarded turns whatever escapes into exit code 1 and one told line. A std::exception adds its
// text; a thrown int has none, so the line ends after "fault". A normal return passes its value
// through, here 3, and tells nothing, which is why two lines are expected from three calls.
TEST(ProgramTest, AnExceptionThatReachesTheTopIsOneLineAndExitOne) {
  std::vector<std::string> told;
  auto tell = [&](const std::string& line) { told.push_back(line); };
  EXPECT_EQ(app::Guarded([]() -> int { throw std::out_of_range("the level catalogue is empty"); }, tell), 1);
  EXPECT_EQ(app::Guarded([]() -> int { throw 42; }, tell), 1);
  EXPECT_EQ(app::Guarded([] { return 3; }, tell), 3);
  EXPECT_EQ(told, (std::vector<std::string>{"logjam: stopped by an unexpected fault: the level catalogue is empty",
                                            "logjam: stopped by an unexpected fault"}));
}

// Unlike the main scene's levels, the example must be won outright with seed 0, so a loss here is
// a failure.
TEST(HeadlessRunTest, TheExampleSceneCompletesALevel) {
  app::Options options = Headless(1, 0);
  options.sceneName = "example";
  int code = -1;
  auto lines = Play(options, &code);
  ASSERT_EQ(code, 0);
  ASSERT_EQ(lines.size(), 1u);
  nlohmann::json level = nlohmann::json::parse(lines[0]);
  EXPECT_EQ(level["result"], "won");
  EXPECT_EQ(level["template"], "CubeBump");
  EXPECT_EQ(level["level"], 1);
  EXPECT_GT(level["seconds"].get<double>(), 3.0) << "the cube slides the whole way";
}

TEST(HeadlessRunTest, AnUnknownSceneIsAnErrorNamingIt) {
  app::Options options = Headless(1, 0);
  options.sceneName = "nosuchscene";
  platform::LogCapture log;
  int code = -1;
  Play(options, &code);
  EXPECT_EQ(code, 1);
  // The message must contain the file path built from the scene name, so a mistyped name can be
  // recognised.
  EXPECT_TRUE(log.Contains(platform::LogLevel::Error, "scenes/nosuchscene.scene.json"));
}

// Accepted command lines come first, each read back through the parsed options; the table after
// them holds the rejected ones.
TEST(CommandLineTest, ParsesOptionsAndNamesWhatIsWrong) {
  auto ok = app::ParseCommandLine(
      {"--headless", "--autoplay", "--summary", "--seed", "42", "--levels", "3", "--prefs", "p.json", "--assets", "a"});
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
  // These two options are valid only as a pair; the table below has each of them alone.
  auto shot = app::ParseCommandLine({"--screenshot", "s.png", "--frames", "30"});
  EXPECT_TRUE(shot.error.empty());
  EXPECT_EQ(shot.options.frames, 30);
  auto tall = app::ParseCommandLine({"--window", "540x1170"});
  EXPECT_TRUE(tall.error.empty()) << tall.error;
  EXPECT_EQ(tall.options.windowWidth, 540);
  EXPECT_EQ(tall.options.windowHeight, 1170);
  auto scene = app::ParseCommandLine({"--scene", "example", "--headless"});
  EXPECT_TRUE(scene.error.empty());
  EXPECT_EQ(scene.options.sceneName, "example");

  struct Case {
    std::vector<std::string> args;
    std::string error;
  };
  // Errors are compared as complete texts, so rewording a message means changing it here too.
  // Several rows sit just outside a range: 0 and 100001 for a level, 0 for a frame rate. A side of
  // 10 is below the 64 allowed and 9000 above 8192. The seed's upper bound is the largest 32-bit
  // unsigned number, and "-1" is taken as the option's value although it begins with a dash.
  const Case cases[] = {
      {{"--bogus"}, "unknown option \"--bogus\""},
      {{"--seed"}, "--seed needs a value"},
      {{"--seed", "-1"}, "--seed expects a whole number from 0 to 4294967295, got \"-1\""},
      {{"--seed", "12abc"}, "--seed expects a whole number from 0 to 4294967295, got \"12abc\""},
      {{"--levels", "0"}, "--levels expects a whole number from 1 to 1000000, got \"0\""},
      {{"--prefs", ""}, "--prefs needs a file path"},
      {{"--scene"}, "--scene needs a value"},
      // A name, never a path: nothing outside the scenes folder can be named.
      {{"--scene", "../../etc/passwd"},
       "--scene expects a scene name (letters, digits, _ and -), as in \"example\" for "
       "assets/scenes/example.scene.json; got \"../../etc/passwd\""},
      {{"--scene", ""},
       "--scene expects a scene name (letters, digits, _ and -), as in \"example\" for "
       "assets/scenes/example.scene.json; got \"\""},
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
      {{"--window", "540"}, WindowSizeError("540")},
      {{"--window", "540x"}, WindowSizeError("540x")},
      {{"--window", "x960"}, WindowSizeError("x960")},
      {{"--window", "10x960"}, WindowSizeError("10x960")},
      {{"--window", "540x9000"}, WindowSizeError("540x9000")},
      {{"--window", "540x960x2"}, WindowSizeError("540x960x2")},
      {{"--headless", "--window", "540x960"}, "--window needs the window; it cannot go with --headless"},
  };
  for (const Case& c : cases) EXPECT_EQ(app::ParseCommandLine(c.args).error, c.error);
}

}  // namespace
