// Text set with the real font: measuring (and labels measuring through it)
// and rasterising with colour runs, outlines and alignment. Needs the
// font file only, no window.
#include "platform/render/gl/text_renderer.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "platform/device/screen.h"
#include "platform/scene/world.h"
#include "platform/ui/canvas.h"
#include "platform/ui/elements.h"
#include "platform/ui/label.h"

namespace platform::gl {
namespace {

// Measures and draws text with the default font file and compares the results with each other, by
// ratio, sum or side, so few checks depend on exact glyph sizes. Measure and Rasterize take the
// same runs and scale, and the picture must come out at the measured size, rounded up, plus the
// outline margin. Tests on the fixture share its way of opening the font and are skipped where the
// file is missing; the face tests open files from their own temporary folder. Labels reach the
// renderer through one static pointer, which has to be cleared before the renderer goes away.
std::vector<TextRun> Plain(const std::string& text, float size = 32) {
  return {TextRun{text, Color::White(), size, false, false}};
}

// GoogleTest builds a new fixture for each test, so every test has its own renderer. A skip or a
// failed ASSERT in SetUp also keeps the test body from running, so bodies can rely on an open
// font.
class TextRendererTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::ifstream(TextRenderer::DEFAULT_FONT)) GTEST_SKIP() << "no font at " << TextRenderer::DEFAULT_FONT;
    std::string error;
    ASSERT_TRUE(text.Open(TextRenderer::DEFAULT_FONT, error)) << error;
  }
  TextRenderer text;
};

// The columns that hold ink (alpha above half) in a band of rows.
std::pair<int, int> InkColumns(const Picture& p) {
  // These starting values survive when no pixel has ink, so an empty picture gives {width, -1},
  // with first beyond last.
  int first = p.width, last = -1;
  for (int y = 0; y < p.height; ++y) {
    for (int x = 0; x < p.width; ++x) {
      if (p.GetPixel(x, y).a > 0.5f) {
        first = std::min(first, x);
        last = std::max(last, x);
      }
    }
  }
  return {first, last};
}

TEST_F(TextRendererTest, MeasuresWithTheFontsOwnAdvancesAndLineHeights) {
  glm::vec2 wide = text.Measure(Plain("WWWW"), 1);
  glm::vec2 narrow = text.Measure(Plain("iiii"), 1);
  EXPECT_GT(wide.x, narrow.x * 2) << "real advances, not one width for every letter";
  EXPECT_NEAR(wide.y, narrow.y, 0.5f);
  EXPECT_GT(wide.y, 32 * 0.9f);
  glm::vec2 doubled = text.Measure(Plain("WWWW"), 2);
  EXPECT_NEAR(doubled.x / wide.x, 2, 0.1f);
  // Width is that of the widest line and heights add up: four letters wide and two lines high, not
  // six letters wide.
  glm::vec2 twoLines = text.Measure(Plain("WW\nWWWW"), 1);
  EXPECT_NEAR(twoLines.x, wide.x, 0.5f);
  EXPECT_NEAR(twoLines.y, wide.y * 2, 1.0f);
  EXPECT_EQ(text.Measure({}, 1), glm::vec2(0));
  // A bigger run on the line makes the line taller.
  std::vector<TextRun> mixed = Plain("a");
  // At size 64 against 32 the line should be about twice as tall; 1.7 leaves room for a bold face
  // with other proportions.
  mixed.push_back({"B", Color::White(), 64, true, false});
  EXPECT_GT(text.Measure(mixed, 1).y, wide.y * 1.7f);
}

TEST_F(TextRendererTest, RasterisesColourRunsWithAnOutlineRingAndMargin) {
  std::vector<TextRun> runs{{"HH", {1, 0, 0, 1}, 40, false, false}, {"HH", {0, 0, 1, 1}, 40, false, false}};
  Picture plain, ringed;
  text.Rasterize(runs, 1, 0, Color::Black(), 0, plain);
  text.Rasterize(runs, 1, 0, {0, 1, 0, 1}, 3, ringed);
  glm::vec2 measured = text.Measure(runs, 1);
  EXPECT_EQ(plain.width, static_cast<int>(std::ceil(measured.x)));
  EXPECT_EQ(plain.height, static_cast<int>(std::ceil(measured.y)));
  // The outline needs its 3 pixels on both sides, so each dimension grows by 2 × 3 = 6.
  EXPECT_EQ(ringed.width, plain.width + 6);
  EXPECT_EQ(ringed.height, plain.height + 6);
  EXPECT_EQ(plain.GetPixel(0, 0).a, 0) << "transparent around the glyphs";

  // Solid ink: red on the left half, blue on the right; the ring is green.
  int red = 0, blue = 0, wrongSide = 0, green = 0;
  for (int y = 0; y < plain.height; ++y) {
    for (int x = 0; x < plain.width; ++x) {
      Color c = plain.GetPixel(x, y);
      // Pixels at glyph edges are only partly covered, so just the solid ones are judged by
      // colour.
      if (c.a < 0.99f) continue;
      // Both runs hold the same letters at the same size, so the colour changes at half the width.
      // A solid red pixel on the right, or a blue one on the left, means a run took the wrong
      // colour or place.
      bool left = x < plain.width / 2;
      if (c.r > 0.9f && c.b < 0.1f) (left ? red : wrongSide) += 1;
      if (c.b > 0.9f && c.r < 0.1f) (left ? wrongSide : blue) += 1;
    }
  }
  for (int y = 0; y < ringed.height; ++y) {
    for (int x = 0; x < ringed.width; ++x) {
      Color c = ringed.GetPixel(x, y);
      if (c.a > 0.99f && c.g > 0.9f && c.r < 0.1f && c.b < 0.1f) ++green;
    }
  }
  EXPECT_GT(red, 50);
  EXPECT_GT(blue, 50);
  EXPECT_EQ(wrongSide, 0);
  EXPECT_GT(green, 100);
}

TEST_F(TextRendererTest, LinesAlignAcrossTheWidest) {
  const std::string twoLines = "W\nWWWWWW";
  for (float align : {0.0f, 1.0f}) {
    Picture p;
    text.Rasterize(Plain(twoLines), 1, align, Color::Black(), 0, p);
    ASSERT_FALSE(p.Empty());
    // The short first line sits in the upper half.
    Picture top = p;
    // Rows are stored from the top with four values a pixel, so cutting the tail of the data keeps
    // the first line. Height and data have to shrink together to stay consistent.
    top.height = p.height / 2;
    top.rgba.resize(static_cast<std::size_t>(top.width * top.height * 4));
    auto [first, last] = InkColumns(top);
    // Align 0 is left and 1 is right. One W is about a sixth of the six-letter line, so it ends
    // near 1/6 of the width or starts near 5/6, well clear of the limits.
    if (align == 0) {
      EXPECT_LT(first, p.width / 4);
      EXPECT_LT(last, p.width / 2);
    } else {
      EXPECT_GT(first, p.width / 2);
      EXPECT_GT(last, p.width * 3 / 4);
    }
  }
  Picture empty;
  // Without runs the picture stays empty even though an outline of 2 is asked for; the margin
  // alone makes no picture.
  text.Rasterize({}, 1, 0, Color::Black(), 2, empty);
  EXPECT_TRUE(empty.Empty());
}

// The second sample is written as two literals because a hex escape takes in all the hex digits
// that follow, and B is one of them.
TEST_F(TextRendererTest, IllFormedUtf8SetsReplacementGlyphsWithoutReadingPastTheText) {
  // A lead byte promising more bytes than the text has, a stray continuation byte, a lone high byte.
  for (const std::string& bad : {std::string("A\xE2\x82"),
                                 std::string("\x80"
                                             "B"),
                                 std::string("C\xFF")}) {
    glm::vec2 size = text.Measure(Plain(bad), 1);
    EXPECT_GT(size.x, text.Measure(Plain(bad.substr(0, 1)), 1).x * 0.5f) << "each bad byte still takes room";
    Picture p;
    text.Rasterize(Plain(bad), 1, 0, Color::Black(), 2, p);
    EXPECT_FALSE(p.Empty());
  }
  // The five bytes spell three letters, so the width has to exceed that of two plain t.
  EXPECT_GT(text.Measure(Plain("\xC3\xA9t\xC3\xA9"), 1).x, text.Measure(Plain("t"), 1).x * 2) << "two-byte letters";
}

// The family's missing faces are made from the regular one: with only the
// regular file beside it, bold is wider and oblique leans.
TEST(TextRendererFacesTest, SynthesisesBoldAndObliqueWhereTheFamilyLacksThem) {
  if (!std::ifstream(TextRenderer::DEFAULT_FONT)) GTEST_SKIP() << "no font at " << TextRenderer::DEFAULT_FONT;
  // mkdtemp writes the final name over the X characters, so the pattern must be a writable array.
  char pattern[] = "/tmp/logjam-font-XXXXXX";
  std::string dir = mkdtemp(pattern);
  std::string lone = dir + "/Lone.ttf";
  {
    // The inner block closes both streams, so the copy is fully written before the renderer opens
    // it.
    std::ifstream in(TextRenderer::DEFAULT_FONT, std::ios::binary);
    std::ofstream out(lone, std::ios::binary);
    out << in.rdbuf();
  }
  TextRenderer text;
  std::string error;
  ASSERT_TRUE(text.Open(lone, error)) << error;
  std::vector<TextRun> regular{{"IIII", Color::White(), 40, false, false}};
  std::vector<TextRun> bold{{"IIII", Color::White(), 40, true, false}};
  std::vector<TextRun> oblique{{"I", Color::White(), 60, false, true}};
  EXPECT_GT(text.Measure(bold, 1).x, text.Measure(regular, 1).x);
  Picture upright, leaning;
  text.Rasterize({{"I", Color::White(), 60, false, false}}, 1, 0, Color::Black(), 0, upright);
  text.Rasterize(oblique, 1, 0, Color::Black(), 0, leaning);
  // Where the stem's ink sits near the top and near the baseline.
  auto inkX = [](const Picture& p, int y) {
    int sum = 0, n = 0;
    for (int x = 0; x < p.width; ++x) {
      if (p.GetPixel(x, y).a > 0.5f) {
        sum += x;
        ++n;
      }
    }
    return n ? static_cast<float>(sum) / static_cast<float>(n) : -1.0f;
  };
  // Rows count downwards, so the smaller number is nearer the top. Both pictures are read at the
  // same two rows: the upright stem may drift by at most a pixel between them, the leaning one
  // must move by more than 3.
  int top = upright.height / 4, low = upright.height * 2 / 3;
  ASSERT_GE(inkX(upright, top), 0);
  ASSERT_GE(inkX(leaning, top), 0);
  EXPECT_NEAR(inkX(upright, top), inkX(upright, low), 1.0f);
  EXPECT_GT(inkX(leaning, top) - inkX(leaning, low), 3.0f) << "the top of the stem leans right";
  text.Close();
  // rmdir removes only an empty folder, so the font copy has to go first.
  std::remove(lone.c_str());
  rmdir(dir.c_str());
}

TEST(TextRendererFacesTest, AFileThatIsNotAFontIsRefusedByName) {
  char pattern[] = "/tmp/logjam-font-XXXXXX";
  std::string dir = mkdtemp(pattern);
  std::string fake = dir + "/Fake.ttf";
  std::ofstream(fake) << "not a font at all";
  TextRenderer text;
  std::string error;
  EXPECT_FALSE(text.Open(fake, error));
  EXPECT_NE(error.find(fake), std::string::npos) << error;
  EXPECT_FALSE(text.IsOpen());
  // The error string is reused from the call before, so finding the new file name shows that this
  // failure was reported as well.
  EXPECT_FALSE(text.Open(dir + "/Missing.ttf", error));
  EXPECT_NE(error.find("Missing.ttf"), std::string::npos) << error;
  std::remove(fake.c_str());
  rmdir(dir.c_str());
}

TEST_F(TextRendererTest, LabelsMeasureWithTheFontAtTheirCanvasScale) {
  // The screen size is shared state that sets the canvas scale, here 540 / 1080 = 0.5. It is put
  // back at the end so that later tests see the default.
  Screen::SetSize(540, 960);
  {
    World world;
    ui::Canvas& canvas = ui::CreateCanvas(world.ActiveScene());  // 1080 x 1920 reference: 0.5 pixels a unit
    auto& label = ui::CreateElement(canvas.Owner(), "Label").Owner().AddComponent<ui::Label>();
    label.text = "iiii<size=72>W</size>";
    label.fontSize = 36;
    glm::vec2 approximate = label.PreferredSize();
    // With no text metrics set, a label falls back to its approximate size.
    EXPECT_EQ(approximate, ui::Label::ApproximateSize(label));

    ui::Label::SetTextMetrics(&text);
    EXPECT_FLOAT_EQ(label.CanvasScale(), 0.5f);
    glm::vec2 measured = label.PreferredSize();
    // The text is measured in pixels at the canvas scale and divided back into canvas units, so 40
    // measured pixels become 80 units.
    EXPECT_EQ(measured, text.Measure(label.Runs(), 0.5f) / 0.5f);
    EXPECT_NE(measured.x, approximate.x);
    // Outside a canvas a label is measured one pixel a unit.
    auto& loose = world.CreateObject("Loose").AddComponent<ui::Label>();
    loose.text = "WWW";
    EXPECT_EQ(loose.PreferredSize(), text.Measure(loose.Runs(), 1));

    // The pointer is shared by all labels and refers to this fixture's renderer, which is
    // destroyed after the test; left set, it would dangle for later ones.
    ui::Label::SetTextMetrics(nullptr);
    EXPECT_EQ(label.PreferredSize(), ui::Label::ApproximateSize(label));
  }
  Screen::SetSize(Screen::DEFAULT_WIDTH, Screen::DEFAULT_HEIGHT);
}

}  // namespace
}  // namespace platform::gl
