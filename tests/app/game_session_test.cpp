// The player's own preference file in a window: only the game's main scene
// keeps progress there, and a start that cannot show a window leaves it alone.
// The real program, so that nothing of this process stands in for it.
#include "app/game_session.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/program_run.h"
#include "support/xvfb.h"

namespace {

namespace fs = std::filesystem;

// Stands in for the user's data folder, new and empty for each instance and deleted with all its
// content by the destructor. A copy would delete the same folder, so pass it by reference.
struct DataHome {
  fs::path path;
  DataHome() {
    char pattern[] = "/tmp/logjam-data-home-XXXXXX";
    // mkdtemp replaces the X's in place, which is why the pattern is a writable array and not a
    // pointer to a literal.
    path = mkdtemp(pattern);
  }
  ~DataHome() { fs::remove_all(path); }
  fs::path PlayerFile() const { return path / "logjam" / "prefs.json"; }
};

// A file that cannot be opened reads as an empty string, so callers that care whether it exists
// check that separately.
std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The parent folder is made first because a new DataHome has no "logjam" folder yet. The temporary
// stream closes at the end of its statement, so the bytes are written out before the program under
// test starts.
void WriteBytes(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

// Every file under `root` with what it holds.
std::vector<std::string> Everything(const fs::path& root) {
  std::vector<std::string> all;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    // A folder contributes its path alone, so even a newly made empty folder changes the list.
    all.push_back(entry.path().string() + (entry.is_regular_file() ? " " + ReadBytes(entry.path()) : ""));
  }
  // Directory iteration has no guaranteed order; without sorting, two equal trees could compare as
  // different.
  std::sort(all.begin(), all.end());
  return all;
}

// Checks the path rule inside this process first, then runs the real program on the example scene
// with a player's file already in place.
TEST(PlayerFileTest, OnlyTheMainSceneKeepsItsProgressInThePlayersFile) {
  DataHome home;
  test_support::ProgramSetup setup;
  setup.environment["XDG_DATA_HOME"] = home.path.c_str();
  const char* old = std::getenv("XDG_DATA_HOME");
  // The value is copied because the pointer from getenv may no longer be good once setenv has
  // replaced the variable.
  const std::string saved = old ? old : "";
  setenv("XDG_DATA_HOME", home.path.c_str(), 1);
  EXPECT_EQ(app::GameSession::PlayerFile(""), home.PlayerFile());
  EXPECT_EQ(app::GameSession::PlayerFile("main"), home.PlayerFile());
  const fs::path exampleFile = app::GameSession::PlayerFile("example");
  EXPECT_NE(exampleFile, home.PlayerFile());
  // A variable that was unset has to be unset again; restoring it as an empty string would leave
  // the process in a different state.
  if (old) {
    setenv("XDG_DATA_HOME", saved.c_str(), 1);
  } else {
    unsetenv("XDG_DATA_HOME");
  }

  // The path checks above need no display, so they count even where the rest is skipped.
  test_support::PrivateXServer x;
  if (!x.Running()) GTEST_SKIP() << "Xvfb is not installed";
  const std::string progress = R"({"ints": {"BestScore": 40, "Level": 6}})";
  WriteBytes(home.PlayerFile(), progress);
  test_support::ProgramResult run = test_support::RunLogjam(
      {"--scene", "example", "--autoplay", "--levels", "1", "--summary", "--assets", LOGJAM_SOURCE_DIR "/assets"},
      setup);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  ASSERT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 1) << run.out;
  // Compared byte for byte: saving the same values in another layout would fail too.
  EXPECT_EQ(ReadBytes(home.PlayerFile()), progress);
  // The example's own win is kept in its own file.
  ASSERT_TRUE(fs::is_regular_file(exampleFile));
  // The example starts from level 1 and its win stores 2. Had it read the player's file, it would
  // have started from 6.
  EXPECT_EQ(nlohmann::json::parse(ReadBytes(exampleFile))["ints"]["Level"], 2);
}

TEST(PlayerFileTest, AWindowThatCannotOpenLeavesThePlayersFileAlone) {
  struct Case {
    const char* name;
    const char* file;  // the player's file beforehand; null: none yet
  };
  for (const Case& c : {Case{"no file yet", nullptr}, Case{"a corrupt file", "{\"ints\": {\"Level\": 4"},
                        Case{"a good file", R"({"ints": {"Level": 4}})"}}) {
    SCOPED_TRACE(c.name);
    DataHome home;
    // With no file the list taken next is empty, so the comparison at the end also shows that not
    // even the "logjam" folder was created.
    if (c.file) WriteBytes(home.PlayerFile(), c.file);
    const std::vector<std::string> before = Everything(home.path);
    test_support::ProgramSetup setup;
    setup.environment = {{"XDG_DATA_HOME", home.path.c_str()},
                         {"DISPLAY", nullptr},
                         {"WAYLAND_DISPLAY", nullptr},
                         {"SDL_VIDEODRIVER", nullptr}};
    test_support::ProgramResult run = test_support::RunLogjam({"--assets", LOGJAM_SOURCE_DIR "/assets"}, setup);
    EXPECT_EQ(run.exitCode, 1);
    // The message has to point the user to xvfb-run, not merely fail.
    EXPECT_NE(run.err.find("xvfb-run"), std::string::npos) << run.err;
    EXPECT_EQ(Everything(home.path), before);
  }
}

}  // namespace
