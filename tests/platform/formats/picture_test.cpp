#include "platform/formats/picture.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <string>

#include "support/program_run.h"

namespace platform {
namespace {

// Found by fuzzing: an 89-byte file whose second IDAT chunk declares about
// 1.2 GB made the decoder ask for 2 GB before finding the file short.
TEST(PictureTest, AChunkLongerThanTheFileIsRefusedBeforeDecoding) {
  std::ifstream in(
      std::string(LOGJAM_SOURCE_DIR) + "/fuzz/regressions/png/idat-length-beyond-the-file-asked-for-2GB.png",
      std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_EQ(bytes.size(), 89u);
  Picture picture;
  std::string error;
  EXPECT_FALSE(
      Picture::LoadPngFromMemory(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), picture, error));
  EXPECT_EQ(error, "a chunk runs past the end of the file");
  EXPECT_TRUE(picture.Empty());
}

// A screenshot's picture: noise, so the PNG stays as large as the pixels.
Picture Noise(int width, int height) {
  Picture picture;
  picture.width = width;
  picture.height = height;
  picture.rgba.resize(static_cast<std::size_t>(width * height * 4));
  std::mt19937 random(7);
  for (auto& byte : picture.rgba) byte = static_cast<std::uint8_t>(random());
  return picture;
}

struct SaveCase {
  const char* name;
  // Makes the case in `dir`; returns where to save.
  std::function<std::filesystem::path(const std::filesystem::path& dir)> make;
  // A file size limit in bytes for the save (as a full disk), 0: none.
  long sizeLimit;
  const char* reason;
};

// A picture is written whole or not at all, and a save that did not happen
// says so with the reason; nothing it is pointed at can hold it up.
TEST(PictureTest, ASaveThatCannotBeDoneSaysWhyAndLeavesNothing) {
  namespace fs = std::filesystem;
  char name[] = "/tmp/logjam-picture-XXXXXX";
  ASSERT_NE(::mkdtemp(name), nullptr);
  const fs::path root = name;
  const Picture picture = Noise(128, 128);
  const std::vector<SaveCase> cases = {
      {"disk full", [](const fs::path& d) { return d / "shot.png"; }, 16 * 1024, "(File too large)"},
      {"disk full over an older shot",
       [](const fs::path& d) {
         std::ofstream(d / "shot.png") << "older";
         return d / "shot.png";
       },
       16 * 1024, "(File too large)"},
      {"a named pipe nobody reads",
       [](const fs::path& d) {
         ::mkfifo((d / "shot.png").c_str(), 0600);
         return d / "shot.png";
       },
       0, "is a named pipe, not a file"},
      {"a device", [](const fs::path&) { return fs::path("/dev/full"); }, 0, "is a device, not a file"},
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const SaveCase& c = cases[i];
    SCOPED_TRACE(c.name);
    const fs::path dir = root / ("case" + std::to_string(i));
    fs::create_directory(dir);
    const fs::path path = c.make(dir);
    const bool existed = fs::is_regular_file(path);
    auto entries = [&] { return std::distance(fs::directory_iterator(dir), fs::directory_iterator()); };
    const auto before = entries();
    const std::string report = test_support::InChild([&](std::string& out) {
      if (c.sizeLimit > 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{static_cast<rlim_t>(c.sizeLimit), static_cast<rlim_t>(c.sizeLimit)};
        ::setrlimit(RLIMIT_FSIZE, &limit);
      }
      std::string error;
      out = picture.SavePng(path.string(), error) ? "saved" : error;
    });
    EXPECT_NE(report.find("cannot write " + path.string()), std::string::npos) << report;
    EXPECT_NE(report.find(c.reason), std::string::npos) << report;
    EXPECT_EQ(entries(), before) << "no partial file beside it";
    if (existed) {
      std::ifstream in(path);
      EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()), "older");
    } else if (fs::is_regular_file(path)) {
      ADD_FAILURE() << "a partial picture was left at " << path;
    }
  }
  fs::remove_all(root);
}

}  // namespace
}  // namespace platform
