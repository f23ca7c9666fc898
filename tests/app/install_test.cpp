// The desktop package: `cmake --install` into a temporary prefix, then the
// installed program run from there. It must find its installed assets with
// no --assets and keep progress under $XDG_DATA_HOME.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

struct Result {
  int code = -1;
  std::string output;  // standard output and error together
};

// Runs a shell command line built only from paths this test made.
Result RunShell(const std::string& command) {
  Result r;
  std::FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (!pipe) return r;
  std::array<char, 4096> buffer{};
  while (std::fgets(buffer.data(), buffer.size(), pipe)) r.output += buffer.data();
  int status = pclose(pipe);
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

std::string Quoted(const fs::path& p) { return "'" + p.string() + "'"; }

class InstallTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    char pattern[] = "/tmp/logjam-install-XXXXXX";
    root_ = mkdtemp(pattern);
    Result install = RunShell(std::string(Quoted(LOGJAM_CMAKE_COMMAND)) + " --install " + Quoted(LOGJAM_BINARY_DIR) +
                              " --prefix " + Quoted(root_ / "prefix"));
    installCode_ = install.code;
    installOutput_ = install.output;
  }
  static void TearDownTestSuite() { fs::remove_all(root_); }

  void SetUp() override { ASSERT_EQ(installCode_, 0) << installOutput_; }

  // The installed program, started from a folder outside both the prefix and the source tree.
  static Result RunInstalled(const std::string& environment, const std::string& arguments) {
    fs::create_directories(root_ / "elsewhere");
    return RunShell("cd " + Quoted(root_ / "elsewhere") + " && env SDL_AUDIODRIVER=dummy " + environment + " " +
                    Quoted(root_ / "prefix/bin/logjam") + " " + arguments);
  }

  static fs::path root_;
  static int installCode_;
  static std::string installOutput_;
};

fs::path InstallTest::root_;
int InstallTest::installCode_ = -1;
std::string InstallTest::installOutput_;

TEST_F(InstallTest, PutsTheProgramAssetsDesktopEntryAndIconInTheUsualPlaces) {
  const fs::path prefix = root_ / "prefix";
  for (const char* file :
       {"bin/logjam", "share/logjam/assets/scenes/main.scene.json", "share/applications/logjam.desktop",
        "share/icons/hicolor/scalable/apps/logjam.svg", "share/icons/hicolor/256x256/apps/logjam.png"}) {
    EXPECT_TRUE(fs::is_regular_file(prefix / file)) << file;
  }
  std::ifstream entry(prefix / "share/applications/logjam.desktop");
  std::string text((std::istreambuf_iterator<char>(entry)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("Exec=logjam"), std::string::npos);
  EXPECT_NE(text.find("Icon=logjam"), std::string::npos);
}

TEST_F(InstallTest, TheInstalledProgramPlaysFromItsOwnAssets) {
  Result played = RunInstalled("", "--headless --levels 1 --summary");
  ASSERT_EQ(played.code, 0) << played.output;
  EXPECT_NE(played.output.find("\"level\":1"), std::string::npos) << played.output;

  // Its assets are the installed ones: a broken installed scene is what it reports.
  const fs::path scene = root_ / "prefix/share/logjam/assets/scenes/main.scene.json";
  const fs::path kept = root_ / "main.scene.json";
  fs::copy_file(scene, kept, fs::copy_options::overwrite_existing);
  std::ofstream(scene, std::ios::trunc) << "{ not json";
  Result broken = RunInstalled("", "--headless --levels 1");
  fs::copy_file(kept, scene, fs::copy_options::overwrite_existing);
  EXPECT_NE(broken.code, 0) << broken.output;
  EXPECT_NE(broken.output.find((root_ / "prefix/share/logjam/assets").string()), std::string::npos) << broken.output;
}

TEST_F(InstallTest, TheInstalledProgramKeepsProgressUnderTheXdgDataDirectory) {
  // An unusable file where the player's progress belongs is found there,
  // reported by its path and set aside; the window still plays.
  const fs::path data = root_ / "data";
  fs::create_directories(data / "logjam");
  std::ofstream(data / "logjam/prefs.json") << "not a preference file";
  Result windowed = RunInstalled("SDL_VIDEODRIVER=offscreen XDG_DATA_HOME=" + Quoted(data),
                                 "--screenshot " + Quoted(root_ / "shot.png") + " --frames 3");
  if (windowed.output.find("cannot open the window") != std::string::npos) {
    GTEST_SKIP() << "no offscreen GL here: " << windowed.output;
  }
  ASSERT_EQ(windowed.code, 0) << windowed.output;
  EXPECT_NE(windowed.output.find((data / "logjam/prefs.json").string()), std::string::npos) << windowed.output;
  bool setAside = false;
  for (const auto& item : fs::directory_iterator(data / "logjam")) {
    if (item.path().filename().string().rfind("prefs.json", 0) == 0 && item.path().filename() != "prefs.json") {
      setAside = true;
    }
  }
  EXPECT_TRUE(setAside) << "the unusable file is kept beside, not lost";
}

}  // namespace
