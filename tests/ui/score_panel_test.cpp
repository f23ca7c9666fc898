/*
 * Changes scores through the score manager and reads the panel's labels frame by frame, then
 * checks the panel's number formatter with tables of formats. With counting on, a label runs from
 * the number it shows to the new one within 0.3 s, and a change on the way starts a new count from
 * there. With counting off, the labels change within the call that sets the score.
 */
#include "ui/score_panel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/screens_scene.h"

namespace ui_test {
namespace {

using Hypercasual::Core::ScorePanel;

class ScorePanelTest : public ::testing::Test {
 protected:
  std::string Shown() const { return s.score->ScoreText->text; }
  // The score shown after each of `frames` frames.
  std::vector<int> Count(int frames) {
    std::vector<int> shown;
    for (int i = 0; i < frames; ++i) {
      s.world.Frame(kFrame);
      // The score label has no prefix, so its text parses as a number; std::stoi would throw on an
      // empty label.
      shown.push_back(std::stoi(Shown()));
    }
    return shown;
  }
  // Equal neighbours pass, because a frame that leaves the shown number unchanged is no step back.
  static bool Rising(const std::vector<int>& values) {
    for (std::size_t i = 1; i < values.size(); ++i) {
      if (values[i] < values[i - 1]) return false;
    }
    return true;
  }

  ScreensScene s;
};

// 18 frames of 1/60 s are the 0.3 s of one count.
constexpr int kCountFrames = 18;

TEST_F(ScorePanelTest, ScoreCountsFromTenToFortyWithinTheDuration) {
  s.scores->SetScore(10);
  // Lets the count from 0 to 10 end, so that the next one has a known start.
  s.Frames(kCountFrames);
  ASSERT_EQ(Shown(), "10");
  s.scores->SetScore(40);
  std::vector<int> counted = Count(kCountFrames);
  EXPECT_EQ(counted.back(), 40);
  EXPECT_GT(counted.front(), 10);
  EXPECT_LT(counted.front(), 40) << "counts rather than jumps";
  EXPECT_TRUE(Rising(counted));
  EXPECT_EQ(s.score->BestScoreText->text, "Best: 40") << "the best score counts along";
}

TEST_F(ScorePanelTest, AChangeMidwayContinuesFromTheNumberShown) {
  s.scores->SetScore(10);
  s.Frames(kCountFrames);
  s.scores->SetScore(40);
  // Stops after 9 of the 18 frames, with the label between 10 and 40.
  int midway = Count(kCountFrames / 2).back();
  ASSERT_GT(midway, 10);
  ASSERT_LT(midway, 40);
  s.scores->SetScore(50);
  std::vector<int> counted = Count(kCountFrames);
  EXPECT_GE(counted.front(), midway) << "no step back to where the first count began";
  EXPECT_LT(counted.front(), 50);
  EXPECT_TRUE(Rising(counted));
  EXPECT_EQ(counted.back(), 50);
}

TEST_F(ScorePanelTest, WithoutCountingTheLabelsJump) {
  s.score->TweenScore = false;
  s.scores->SetScore(40);
  EXPECT_EQ(Shown(), "40");
  EXPECT_EQ(s.score->BestScoreText->text, "Best: 40");
  s.scores->SetScore(7);
  EXPECT_EQ(Shown(), "7");
  EXPECT_EQ(s.score->BestScoreText->text, "Best: 40") << "the best score only rises";
}

TEST(ScorePanelOpeningTest, FirstOpeningCountsBothNumbersUpFromZero) {
  auto prefs = std::make_shared<platform::PreferenceStore>();
  prefs->SetInt("BestScore", 90);
  ScreensScene s(prefs);  // the overlay opened on the first frame
  s.world.Frame(kFrame);
  // Skips the six characters of "Best: ". Only one frame has run since the scene was built, so the
  // count towards 90 is still under way.
  int best = std::stoi(s.score->BestScoreText->text.substr(6));
  EXPECT_GT(best, 0);
  EXPECT_LT(best, 90);
  EXPECT_EQ(s.score->ScoreText->text, "0");
  s.Frames(kCountFrames);
  EXPECT_EQ(s.score->BestScoreText->text, "Best: 90");
}

TEST(ScorePanelFormatTest, PlaceholdersAndEscapedBraces) {
  struct Case {
    const char* format;
    int value;
    const char* expected;
  };
  // Doubled braces stand for single ones, so "{{0}}" gives "{0}" and not the value. An unknown
  // index or an unclosed item stays as written.
  const Case cases[] = {
      {"{0}", 40, "40"},   {"Best: {0}", 7, "Best: 7"}, {"{0} / {0}", -3, "-3 / -3"},
      {"{{0}}", 5, "{0}"}, {"{1} {0", 2, "{1} {0"},     {"", 1, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ScorePanel::Format(c.format, c.value), c.expected) << c.format;
  }
}

// Composite format items: an alignment and an integer format string.
TEST(ScorePanelFormatTest, AlignmentAndIntegerFormats) {
  struct Case {
    const char* format;
    int value;
    const char* expected;
  };
  // The format is applied before the alignment: "{0,6:D4}" turns 7 into "0007" and then pads it to
  // six characters. D counts digits without the sign, so -42 with D5 has six characters. A
  // negative width pads on the right, and a width too small cuts nothing. The row without an
  // expected text is checked for its length only.
  const Case cases[] = {
      {"{0:D5}", 42, "00042"},
      {"{0:D5}", -42, "-00042"},
      {"{0:D2}", 12345, "12345"},
      {"{0,4}", 42, "  42"},
      {"{0,-4}|", 42, "42  |"},
      {"{0,2}", 12345, "12345"},
      {"{0,6:D4}", 7, "  0007"},
      {"Score: {0:N0}", 1234567, "Score: 1,234,567"},
      {"{0:N}", -1234, "-1,234.00"},
      {"{0:F1}", 5, "5.0"},
      {"{0:X}", 255, "FF"},
      {"{0:x4}", 255, "00ff"},
      {"{0:G}", -8, "-8"},
      {"{0:000000}", 42, "000042"},
      {"{0:#,0}", 9876543, "9,876,543"},
      {"{0:#}", 0, ""},
      {"{0 , 3}", 5, "  5"},
      // Not items this supports: kept as written.
      {"{0:Q}", 5, "{0:Q}"},
      {"{0,x}", 5, "{0,x}"},
      {"{1:D3}", 5, "{1:D3}"},
      {"{0:D3", 5, "{0:D3"},
      {"{0,1000000000}", 1, nullptr},
  };
  for (const Case& c : cases) {
    std::string text = ScorePanel::Format(c.format, c.value);
    if (c.expected) {
      EXPECT_EQ(text, c.expected) << c.format;
    } else {
      EXPECT_LE(text.size(), 1000u) << "an absurd width is capped: " << c.format;
    }
  }
}

TEST(ScorePanelTeardownTest, DisablingAfterTheScoreManagerIsGoneIsSafe) {
  ScreensScene s;
  s.world.DestroyImmediate(s.scores->Owner());
  // The panel's disable and enable hooks now run with no score manager to reach; both calls only
  // have to return.
  s.score->Owner().SetActive(false);
  s.score->Owner().SetActive(true);
  EXPECT_EQ(ScoreManager::Instance(), nullptr);
}

}  // namespace
}  // namespace ui_test
