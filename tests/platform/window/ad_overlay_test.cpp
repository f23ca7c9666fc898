// The advertisement overlay's own rules, without a window: the countdown,
// the close control, what it paints.
#include "platform/window/ad_overlay.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace platform {
namespace {

// Keeps what is painted as lists in call order. The lists only grow, so each painted state needs a
// fresh painter.
struct RecordingPainter : gl::OverlayPainter {
  std::vector<ui::Rect> rects;
  std::vector<std::string> texts;
  int discs = 0;
  void FillRect(const ui::Rect& rect, const Color& color) override {
    (void)color;
    rects.push_back(rect);
  }
  void FillDisc(glm::vec2 centre, float radius, const Color& color) override {
    (void)centre;
    (void)radius;
    (void)color;
    ++discs;
  }
  void Text(std::string_view text, glm::vec2 centre, float pixels, const Color& color) override {
    (void)centre;
    (void)pixels;
    (void)color;
    // Copies the text, as the view may not outlive the call.
    texts.emplace_back(text);
  }
  bool Said(const std::string& text) const { return std::find(texts.begin(), texts.end(), text) != texts.end(); }
};

const glm::vec2 SCREEN{540, 960};

TEST(AdOverlayTest, ClosesOnlyFromItsControlOnceTheCountdownIsOver) {
  AdOverlay ad;
  EXPECT_FALSE(ad.Press(SCREEN * 0.5f, SCREEN)) << "hidden: presses go to the game";
  ad.Show("unit", 2);
  ASSERT_TRUE(ad.Visible());
  glm::vec2 close = AdOverlay::CloseRect(SCREEN).Center();
  EXPECT_GT(close.x, SCREEN.x * 0.75f);
  EXPECT_GT(close.y, SCREEN.y * 0.75f) << "top-right corner (bottom-left origin)";

  // The result says whether the overlay took the press, not whether it closed.
  EXPECT_TRUE(ad.Press(close, SCREEN)) << "taken, but too early to close";
  EXPECT_TRUE(ad.Visible());
  ad.Advance(1.5f);
  EXPECT_FALSE(ad.CanClose());
  EXPECT_FLOAT_EQ(ad.SecondsLeft(), 0.5f);
  // 1.5 + 0.6 = 2.1 seconds, just past the countdown of 2.
  ad.Advance(0.6f);
  EXPECT_TRUE(ad.CanClose());
  EXPECT_TRUE(ad.Press(SCREEN * 0.5f, SCREEN)) << "a press beside the control is swallowed";
  EXPECT_TRUE(ad.Visible());
  EXPECT_TRUE(ad.Press(close, SCREEN));
  EXPECT_FALSE(ad.Visible());
  EXPECT_EQ(ad.ClosedCount(), 1);

  ad.Show("unit", 0);
  EXPECT_TRUE(ad.CanClose()) << "no countdown";
  // A negative step must not hide the ad.
  ad.Advance(-3);
  EXPECT_TRUE(ad.Visible());
}

TEST(AdOverlayTest, PaintsTheWholeScreenWithTheCountdownThenTheCloseMark) {
  AdOverlay ad;
  RecordingPainter hidden;
  ad.Paint(hidden, SCREEN);
  EXPECT_TRUE(hidden.rects.empty());

  ad.Show("unit", 3);
  // 2.8 seconds remain, and the texts round that up to 3.
  ad.Advance(0.2f);
  RecordingPainter counting;
  ad.Paint(counting, SCREEN);
  ASSERT_FALSE(counting.rects.empty());
  // The backdrop has to come first, or it would cover the texts and the close control.
  EXPECT_EQ(counting.rects.front(), ui::Rect({0, 0}, SCREEN)) << "covers the game";
  EXPECT_TRUE(counting.Said("3"));
  EXPECT_TRUE(counting.Said("The ad can be closed in 3 s"));
  EXPECT_FALSE(counting.Said("\xC3\x97"));

  // 3.2 seconds in total, so the countdown is over and the close mark replaces the number.
  ad.Advance(3);
  RecordingPainter closable;
  ad.Paint(closable, SCREEN);
  EXPECT_TRUE(closable.Said("\xC3\x97"));
  EXPECT_EQ(closable.discs, 1);
}

}  // namespace
}  // namespace platform
