// A truncated or damaged font file is refused by the text renderer, naming
// the file and what is wrong, instead of crashing the rasteriser; a damaged
// face of the family is left out and made from the regular one.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/log.h"
#include "platform/render/gl/text_renderer.h"

namespace platform::gl {
namespace {

namespace fs = std::filesystem;

class DamagedFontTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!fs::exists(TextRenderer::DEFAULT_FONT)) GTEST_SKIP() << "no font at " << TextRenderer::DEFAULT_FONT;
    std::ifstream in(TextRenderer::DEFAULT_FONT, std::ios::binary);
    font_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    std::string pattern = (fs::temp_directory_path() / "logjam-font-XXXXXX").string();
    ASSERT_TRUE(mkdtemp(pattern.data()));
    dir_ = pattern;
  }
  void TearDown() override {
    std::error_code ec;
    if (!dir_.empty()) fs::remove_all(dir_, ec);
  }
  std::string Write(const std::string& name, const std::string& bytes) {
    const std::string path = (dir_ / name).string();
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }

  std::string font_;
  fs::path dir_;
};

TEST_F(DamagedFontTest, ACutOrDamagedFontIsRefusedNamingTheFile) {
  std::string offsetPastTheEnd = font_;
  // The first table's offset, in the directory's first entry.
  for (int i = 0; i < 4; ++i) offsetPastTheEnd[12 + 8 + static_cast<std::size_t>(i)] = '\x7F';
  const std::pair<const char*, std::string> damaged[] = {
      {"Cut300.ttf", font_.substr(0, 300)},
      {"Cut64k.ttf", font_.substr(0, 65536)},
      {"Offset.ttf", offsetPastTheEnd},
      {"Noise.ttf", std::string(5000, '\x5A')},
  };
  for (const auto& [name, bytes] : damaged) {
    SCOPED_TRACE(name);
    const std::string path = Write(name, bytes);
    TextRenderer text;
    std::string error;
    EXPECT_FALSE(text.Open(path, error));
    EXPECT_EQ(error.rfind("cannot read the font " + path + ": ", 0), 0u) << error;
    EXPECT_FALSE(text.IsOpen());
  }
  TextRenderer text;
  std::string error;
  EXPECT_FALSE(text.Open(Write("Empty.ttf", ""), error));
  EXPECT_NE(error.find("Empty.ttf"), std::string::npos) << error;
}

TEST_F(DamagedFontTest, ADamagedFaceBesideTheRegularOneIsLeftOut) {
  const std::string regular = Write("Family.ttf", font_);
  const std::string bold = Write("Family-Bold.ttf", font_.substr(0, 65536));
  LogCapture log;
  TextRenderer text;
  std::string error;
  ASSERT_TRUE(text.Open(regular, error)) << error;
  ASSERT_EQ(log.Count(LogLevel::Warning), 1);
  EXPECT_EQ(log.Entries().back().message.rfind("the font " + bold + " is not used: ", 0), 0u)
      << log.Entries().back().message;
  // Bold is then made from the regular face: wider than regular.
  const std::vector<TextRun> plain{{"IIII", Color::White(), 40, false, false}};
  const std::vector<TextRun> heavy{{"IIII", Color::White(), 40, true, false}};
  EXPECT_GT(text.Measure(heavy, 1).x, text.Measure(plain, 1).x);
}

}  // namespace
}  // namespace platform::gl
