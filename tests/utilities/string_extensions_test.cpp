/*
 * Checks the string helpers by comparing whole results with literal strings. A table drives the
 * one-argument conversions, and separate tests cover separators, tag stripping, colour markup and
 * file name characters. Colour markup is also passed through the platform's rich text parser,
 * which ties the written format to the code that reads it.
 */
#include "utilities/string_extensions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/ui/rich_text.h"

namespace {

using Hypercasual::Assistance::StringExtensions;

// One row of the table. The operation name serves only the failure trace; apply does the work, so
// operations with extra arguments are wrapped in lambdas that fix those arguments.
struct Case {
  const char* operation;
  std::function<std::string(const std::string&)> apply;
  std::string input;
  std::string expected;
};

const auto DISPLAY = [](const std::string& s) { return StringExtensions::ToDisplayValue(s); };
const auto TAGGED_PANEL = [](const std::string& s) { return StringExtensions::ToTaggedDisplayValue(s, "Panel"); };
const auto TITLE = [](const std::string& s) { return StringExtensions::ToTitleCase(s); };
const auto TITLE_UNMODIFIED = [](const std::string& s) { return StringExtensions::ToTitleCaseUnmodified(s); };
const auto CLASS_NAME = [](const std::string& s) { return StringExtensions::ToValidClassName(s); };
const auto FILE_NAME = [](const std::string& s) { return StringExtensions::ToValidFileName(s); };
// The vector is spelled out to choose the overload that takes single characters as separators.
const auto SLASH_TO_DASH = [](const std::string& s) {
  return StringExtensions::Replace(s, std::vector<char>{'/'}, "-");
};

TEST(StringExtensionsTest, ConversionsTable) {
  // Rows worth knowing before a change: a space goes before a capital unless one is there already,
  // so "UIText" becomes "U I Text", while a digit starts no new word. ToTitleCase lowers the rest
  // of a mixed word ("wORLD" to "World") but keeps an all-capital one ("NASA"). Replace drops
  // empty pieces, so "a//b/" splits into "a", "", "b", "" and joins as "a-b".
  const std::vector<Case> cases = {
      {"ToDisplayValue", DISPLAY, "SliderFill", "Slider Fill"},
      {"ToDisplayValue", DISPLAY, "Slider Fill", "Slider Fill"},
      {"ToDisplayValue", DISPLAY, "UIText", "U I Text"},
      {"ToDisplayValue", DISPLAY, "lowerStart", "lower Start"},
      {"ToDisplayValue", DISPLAY, "", ""},
      {"ToDisplayValue", DISPLAY, "A", "A"},
      {"ToDisplayValue", DISPLAY, "Level2Done", "Level2 Done"},
      {"ToTaggedDisplayValue", TAGGED_PANEL, "ScorePanel", "[Panel] Score"},
      {"ToTaggedDisplayValue", TAGGED_PANEL, "ScoreView", "[Panel] Score View"},
      {"ToTaggedDisplayValue", TAGGED_PANEL, "Panel", "[Panel] "},
      {"ToTaggedDisplayValue", TAGGED_PANEL, "PanelScore", "[Panel] Panel Score"},
      {"ToTitleCaseUnmodified", TITLE_UNMODIFIED, "hello wORLD", "Hello WORLD"},
      {"ToTitleCaseUnmodified", TITLE_UNMODIFIED, "", ""},
      {"ToTitleCaseUnmodified", TITLE_UNMODIFIED, " two  spaces\tand\ttabs", " Two  Spaces\tAnd\tTabs"},
      {"ToTitleCaseUnmodified", TITLE_UNMODIFIED, "x", "X"},
      {"ToTitleCase", TITLE, "hello wORLD", "Hello World"},
      {"ToTitleCase", TITLE, "NASA rocket", "NASA Rocket"},
      {"ToTitleCase", TITLE, "don't stop-me now", "Don't Stop-Me Now"},
      {"ToTitleCase", TITLE, "3rd level", "3rd Level"},
      {"ToTitleCase", TITLE, "", ""},
      {"ToValidClassName", CLASS_NAME, "My Class (1)", "MyClass1"},
      {"ToValidClassName", CLASS_NAME, "[Skin]{Blue}/Tag", "SkinBlueTag"},
      {"ToValidClassName", CLASS_NAME, "", ""},
      {"ToValidFileName", FILE_NAME, "skins/blue skin", "skinsblue skin"},
      {"ToValidFileName", FILE_NAME, std::string("a\0b", 3), "ab"},
      {"ToValidFileName", FILE_NAME, "", ""},
      {"Replace", SLASH_TO_DASH, "a//b/", "a-b"},
      {"Replace", SLASH_TO_DASH, "///", ""},
      {"Replace", SLASH_TO_DASH, "/a/b/c", "a-b-c"},
      {"Replace", SLASH_TO_DASH, "plain", "plain"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.operation) + "(\"" + c.input + "\")");
    EXPECT_EQ(c.apply(c.input), c.expected);
  }
}

// In the first call ", " is tried before ",", so the space goes with its comma, and the empty
// piece between the two adjacent commas is dropped.
TEST(StringExtensionsTest, ReplaceWithStringSeparatorsMatchesTheFirstListedAtEachPlace) {
  EXPECT_EQ(StringExtensions::Replace("one, two,,three", std::vector<std::string>{", ", ","}, "|"), "one|two|three");
  // "ab" is listed first, so "abc" is split at "ab", not at "bc".
  EXPECT_EQ(StringExtensions::Replace("xabcx", std::vector<std::string>{"ab", "bc"}, "+"), "x+cx");
  // An empty separator is passed over; it neither matches at each position nor stops "--" from
  // being found.
  EXPECT_EQ(StringExtensions::Replace("a--b", std::vector<std::string>{"", "--"}, " and "), "a and b");
  // With no separators the whole input is one piece and comes back unchanged.
  EXPECT_EQ(StringExtensions::Replace("keep", std::vector<std::string>{}, "-"), "keep");
}

// The third argument is how many characters to cut from the end. Cutting 3 from "ScorePanel"
// leaves "ScorePa", shown as "Score Pa". A count beyond the length, such as 99, leaves nothing
// after the tag, and a negative count cuts nothing.
TEST(StringExtensionsTest, TaggedDisplayValueStripsOnlyWhenTheValueEndsWithTheTag) {
  EXPECT_EQ(StringExtensions::ToTaggedDisplayValue("ScorePanel", "Panel", 3), "[Panel] Score Pa");
  EXPECT_EQ(StringExtensions::ToTaggedDisplayValue("ScoreView", "Panel", 3), "[Panel] Score View");
  EXPECT_EQ(StringExtensions::ToTaggedDisplayValue("ScorePanel", "Panel", 0), "[Panel] Score Panel");
  EXPECT_EQ(StringExtensions::ToTaggedDisplayValue("ScorePanel", "Panel", 99), "[Panel] ");
  EXPECT_EQ(StringExtensions::ToTaggedDisplayValue("ScorePanel", "Panel", -2), "[Panel] Score Panel");
  EXPECT_EQ(StringExtensions::ToTaggedDisplayValue("Score", "", 0), "[] Score");
}

// A Color is written as eight hex digits, red first and alpha last. Half intensity gives 0.5 * 255
// = 127.5, rounded to 128 or 80 in hex, and 0.2 * 255 = 51 gives 33. A colour passed as text goes
// into the tag as it stands.
TEST(StringExtensionsTest, SetColorWritesARichTextColourTag) {
  EXPECT_EQ(StringExtensions::SetColor("Hi", "red"), "<color=red>Hi</color>");
  EXPECT_EQ(StringExtensions::SetColor("Hi", "#00FF00"), "<color=#00FF00>Hi</color>");
  EXPECT_EQ(StringExtensions::SetColor("Hi", platform::Color(1, 0, 0, 1)), "<color=#FF0000FF>Hi</color>");
  // Channels round to the nearest byte; values outside 0..1 are clamped.
  EXPECT_EQ(StringExtensions::SetColor("", platform::Color(0.5f, 2.0f, -1.0f, 0.2f)), "<color=#80FF0033></color>");
}

TEST(StringExtensionsTest, AColourTagIsReadBackByRichText) {
  // These channels are exact byte steps (51, 102, 153 and 204 of 255), so the trip through hex
  // digits loses nothing beyond float error and the tight tolerance holds.
  const platform::Color colour(0.2f, 0.4f, 0.6f, 0.8f);
  std::vector<platform::ui::TextRun> runs =
      platform::ui::ParseRichText("a" + StringExtensions::SetColor("Hi", colour) + "b", platform::Color::White(), 20);
  // Stops the test here on a wrong count, because the lines below index into the runs.
  ASSERT_EQ(runs.size(), 3u);
  EXPECT_EQ(runs[1].text, "Hi");
  EXPECT_NEAR(runs[1].color.r, colour.r, 1e-6f);
  EXPECT_NEAR(runs[1].color.g, colour.g, 1e-6f);
  EXPECT_NEAR(runs[1].color.b, colour.b, 1e-6f);
  EXPECT_NEAR(runs[1].color.a, colour.a, 1e-6f);
  EXPECT_EQ(runs[0].color, platform::Color::White());
}

TEST(StringExtensionsTest, InvalidFileNameCharactersAreThePlatformsAndAllRemoved) {
  const std::vector<char>& invalid = StringExtensions::INVALID_FILE_NAME_CHARACTERS;
  EXPECT_NE(std::find(invalid.begin(), invalid.end(), '/'), invalid.end());
  EXPECT_NE(std::find(invalid.begin(), invalid.end(), '\0'), invalid.end());
  // Built from a range so that the '\0' in the list is kept; a C string would end there.
  std::string every(invalid.begin(), invalid.end());
  EXPECT_EQ(StringExtensions::ToValidFileName("a" + every + "b" + every), "ab");
  EXPECT_EQ(StringExtensions::ToValidClassName("a" + every + "b" + every), "ab");
}

}  // namespace
