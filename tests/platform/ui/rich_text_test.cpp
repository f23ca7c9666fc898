/*
 * Checks how tagged text is cut into styled runs, stripped to plain text and read for colours, and
 * how a label uses the result. Run lists are compared as strings through ToText, so a failure
 * shows text, colour, size and style on both sides. The table cases parse with a grey base colour
 * and size 30, which untagged text must keep.
 */
#include "platform/ui/rich_text.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/ui/label.h"

namespace platform::ui {
namespace {

constexpr Color kBase{0.5f, 0.5f, 0.5f, 1};
constexpr Color kRed{1, 0, 0, 1};
constexpr Color kBlue{0, 0, 1, 1};
constexpr Color kLime{0, 1, 0, 1};

// The default colour and size equal the base values given to the parser, so Styled("G") means text
// without any style.
TextRun Styled(std::string text, Color color = kBase, float size = 30, bool bold = false, bool italic = false) {
  return {std::move(text), color, size, bold, italic};
}

std::string ToText(const std::vector<TextRun>& runs) {
  std::string text;
  for (const TextRun& r : runs) {
    // A red R at size 30 becomes "[R|1.000,0.000,0.000,1.000|30]". Output beyond 127 characters is
    // cut off, so run texts must stay short to be compared in full.
    char buffer[128];
    std::snprintf(buffer, sizeof buffer, "[%s|%.3f,%.3f,%.3f,%.3f|%g%s%s]", r.text.c_str(), r.color.r, r.color.g,
                  r.color.b, r.color.a, r.size, r.bold ? "|b" : "", r.italic ? "|i" : "");
    text += buffer;
  }
  return text;
}

struct RichCase {
  const char* text;
  std::vector<TextRun> runs;
};

TEST(RichText, TagsCutTheTextIntoStyledRuns) {
  // Closing a tag returns to the style around it, so c is red again after the blue b. An unclosed
  // tag lasts to the end of the text. Short hex digits are doubled, #0f0 being #00FF00, and a
  // fourth pair is alpha: 80 hex is 128 of 255.
  const RichCase cases[] = {
      {"plain", {Styled("plain")}},
      {"", {}},
      {"<color=red>R</color>G", {Styled("R", kRed), Styled("G")}},
      {"<color=#00FF00>x</color>", {Styled("x", kLime)}},
      {"<color=#0f0>x</color>", {Styled("x", kLime)}},
      {"<color=#FF000080>half", {Styled("half", {1, 0, 0, 128 / 255.0f})}},
      {"<color=\"blue\">q</color>", {Styled("q", kBlue)}},
      {"<color=RED>R</color>", {Styled("R", kRed)}},
      {"<color=red>a<color=blue>b</color>c</color>d",
       {Styled("a", kRed), Styled("b", kBlue), Styled("c", kRed), Styled("d")}},
      {"<b>bold</b> <i>it</i>", {Styled("bold", kBase, 30, true), Styled(" "), Styled("it", kBase, 30, false, true)}},
      {"<size=48>big</size>small", {Styled("big", kBase, 48), Styled("small")}},
      {"<b><color=red>x</color></b>", {Styled("x", kRed, 30, true)}},
      // Nothing between a tag and its end: no empty run, the neighbours join.
      {"a<b></b>b", {Styled("ab")}},
      {"<b></b>", {}},
      {"Level\n<color=red>7</color>", {Styled("Level\n"), Styled("7", kRed)}},
  };
  for (const RichCase& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ToText(ParseRichText(c.text, kBase, 30)), ToText(c.runs));
  }
}

TEST(RichText, WhatIsNotATagIsShownAsTyped) {
  struct Shown {
    const char* text;
    const char* shown;
  };
  // A tag counts only if its name is known, its value is valid and, for a closing tag, it matches
  // what is open. When an opening tag is refused, its closing tag finds nothing open and stays
  // visible as well.
  const Shown cases[] = {
      {"a < b > c", "a < b > c"},
      {"</color>x", "</color>x"},  // nothing open
      {"<color=nonsense>x</color>", "<color=nonsense>x</color>"},
      {"<color=#12345>x", "<color=#12345>x"},  // five digits
      {"<color=#GG0000>x", "<color=#GG0000>x"},
      {"<size=-3>x</size>", "<size=-3>x</size>"},
      {"<size=big>x", "<size=big>x"},
      {"<u>x</u>", "<u>x</u>"},
      {"<b>x</i>y", "x</i>y"},  // only the <b> is a tag here
      {"<color=red", "<color=red"},
  };
  for (const Shown& c : cases) EXPECT_EQ(StripRichText(c.text), c.shown) << c.text;
  // An unknown tag inside a known one keeps the style around it.
  EXPECT_EQ(ToText(ParseRichText("<color=red><u>x</u></color>", kBase, 30)), ToText({Styled("<u>x</u>", kRed)}));
}

TEST(RichText, ColorValues) {
  Color c;
  ASSERT_TRUE(ParseColorValue("#336699", c));
  // Compared exactly, so the expected parts use the same division by 255: 0x33 is 51, giving 0.2.
  EXPECT_EQ(c, Color(0x33 / 255.0f, 0x66 / 255.0f, 0x99 / 255.0f, 1));
  ASSERT_TRUE(ParseColorValue("#3698", c));
  EXPECT_EQ(c, Color(0x33 / 255.0f, 0x66 / 255.0f, 0x99 / 255.0f, 0x88 / 255.0f));
  ASSERT_TRUE(ParseColorValue("orange", c));
  EXPECT_EQ(c, Color(1, 0xA5 / 255.0f, 0, 1));
  // A failed parse must leave the output alone. "redish" shows that a known name as a mere prefix
  // is not enough.
  Color untouched{0.1f, 0.2f, 0.3f, 0.4f};
  c = untouched;
  EXPECT_FALSE(ParseColorValue("", c));
  EXPECT_FALSE(ParseColorValue("#", c));
  EXPECT_FALSE(ParseColorValue("redish", c));
  EXPECT_FALSE(ParseColorValue("#1234567", c));
  EXPECT_EQ(c, untouched);
}

TEST(RichText, LabelsReadTagsOnlyWithRichTextOn) {
  Label label;
  // Rich text is not switched on here, so this relies on it being a label's default.
  label.text = "<color=red>99</color>% Complete";
  label.color = kBase;
  label.fontSize = 20;
  EXPECT_EQ(label.PlainText(), "99% Complete");
  EXPECT_EQ(ToText(label.Runs()), ToText({Styled("99", kRed, 20), Styled("% Complete", kBase, 20)}));
  // With tags off, the markup itself becomes one run in the label's own colour and size.
  label.richText = false;
  EXPECT_EQ(label.PlainText(), label.text);
  EXPECT_EQ(ToText(label.Runs()), ToText({Styled(label.text, kBase, 20)}));
}

}  // namespace
}  // namespace platform::ui
