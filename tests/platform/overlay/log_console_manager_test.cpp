// The in-game console: the log's lines, their times and colours, wrapping
// and scrolling.
#include "platform/overlay/log_console_manager.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "platform/device/screen.h"
#include "platform/input/scripted_finger.h"
#include "platform/log.h"
#include "platform/scene/world.h"
#include "platform/ui/canvas.h"
#include "platform/ui/elements.h"
#include "platform/ui/label.h"

namespace platform::overlay {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Keeps the test's log lines off standard error.
struct QuietLog {
  // Only the output to standard error is switched off. A LogHistory still receives the lines,
  // which these tests depend on.
  QuietLog() { Log::SetConsoleEnabled(false); }
  ~QuietLog() { Log::SetConsoleEnabled(true); }
};

// A console of exactly five rows on a 540 x 960 screen (a canvas unit is half
// a pixel), centred, over 1000 canvas units of width, reading its own history.
class LogConsoleTest : public ::testing::Test {
 protected:
  LogConsoleTest() {
    // The screen size is shared by the whole program, so the destructor puts the default back for
    // later tests.
    Screen::SetSize(540, 960);
    SceneObject& canvas = ui::CreateCanvas(world.ActiveScene()).Owner();
    ui::LayoutRect& rect = ui::CreateElement(canvas, "Console");
    // The height is 12 units of padding above and below plus five rows of 26-unit text. With the
    // same padding at the sides, 1000 units of width leave 976 for text.
    rect.SetSizeDelta({1000, 2 * 12 + 5 * 26 * ui::Label::LINE_HEIGHT});
    object = &rect.Owner();
    // The console stays inactive until Show, so a test can log lines or swap the history before it
    // first runs.
    object->SetActive(false);
    console = &object->AddComponent<LogConsoleManager>();
    console->SetHistory(&history);
  }
  ~LogConsoleTest() override { Screen::SetSize(Screen::DEFAULT_WIDTH, Screen::DEFAULT_HEIGHT); }

  void Show() {
    object->SetActive(true);
    world.Frame(kFrame);
  }
  // The shown rows without their times.
  std::vector<std::string> Rows() const {
    std::vector<std::string> rows;
    for (const std::string& row : console->ShownRows()) {
      // Only a time at the very start of a row is removed. Blank rows and continuation rows have
      // none and pass through unchanged.
      rows.push_back(std::regex_replace(row, std::regex("^\\d\\d:\\d\\d:\\d\\d\\.\\d{3} "), ""));
    }
    return rows;
  }
  // Screen pixels per row.
  static float RowPixels() { return 26 * ui::Label::LINE_HEIGHT * 0.5f; }

  QuietLog quiet;
  // Declared before `world` and so destroyed after it, because the console living in the world
  // holds a pointer to this history.
  LogHistory history{100};
  World world;
  SceneObject* object = nullptr;
  LogConsoleManager* console = nullptr;
};

TEST_F(LogConsoleTest, ShowsLinesLoggedBeforeItOpenedNewestAtTheBottomColouredByLevel) {
  Log::Info("level 1 built");
  Log::Warning("no skin for level 1");
  Log::Error("missing sound");
  Show();
  ASSERT_EQ(console->VisibleRowCount(), 5);
  // Three lines in five rows leave the blank rows at the top, so the newest line sits at the
  // bottom from the start.
  EXPECT_EQ(Rows(), (std::vector<std::string>{"", "", "level 1 built", "no skin for level 1", "missing sound"}));
  const std::vector<std::string> shown = console->ShownRows();
  EXPECT_TRUE(std::regex_match(shown[2], std::regex("\\d\\d:\\d\\d:\\d\\d\\.\\d{3} level 1 built")));

  SceneObject* rows = object->Find("ConsoleRows");
  ASSERT_NE(rows, nullptr);
  // The children of ConsoleRows are in the order of the shown rows, top first, so one index serves
  // for both a row's text and its colour.
  auto colour = [&](std::size_t row) { return rows->Child(row).GetComponent<ui::Label>()->color; };
  EXPECT_EQ(colour(2), console->infoColor);
  EXPECT_EQ(colour(3), console->warningColor);
  EXPECT_EQ(colour(4), console->errorColor);
  EXPECT_NE(console->warningColor, console->infoColor);
  EXPECT_NE(console->errorColor, console->warningColor);

  Log::Info("level 1 started");
  world.Frame(kFrame);
  EXPECT_EQ(Rows(),
            (std::vector<std::string>{"", "level 1 built", "no skin for level 1", "missing sound", "level 1 started"}));
}

TEST_F(LogConsoleTest, LongLinesWrapAndLineBreaksStartNewRows) {
  const std::string word = "abcdefghij";
  std::string longLine;
  for (int i = 0; i < 12; ++i) longLine += word + " ";  // 132 characters
  // At 976 / 14.3, or about 68 characters a row, the 13 characters of time and the 132 of the
  // message come to 145 and cannot fit in fewer than three rows.
  Log::Info(longLine);
  Log::Info("first\nsecond");
  Show();
  const std::vector<std::string> rows = console->ShownRows();
  ASSERT_EQ(rows.size(), 5u);
  // 976 canvas units of text at an approximate 14.3 a character.
  for (const std::string& row : rows) EXPECT_LE(row.size(), 976 / 14.3) << row;
  EXPECT_NE(rows[0].find(word), std::string::npos) << "the long line starts on the top row";
  EXPECT_NE(rows[1].find(word), std::string::npos);
  EXPECT_NE(rows[2].find(word), std::string::npos) << "and takes three rows";
  EXPECT_EQ(rows[1].rfind("      ", 0), 0u) << "continuations are indented under the message";
  EXPECT_NE(rows[3].find("first"), std::string::npos);
  // A line break in a message starts a row with the same six-space indent as wrapping does, and
  // with no time of its own.
  EXPECT_EQ(rows[4], "      second");
  std::string joined;
  // The space added between rows would break up a word split across two of them, so finding all
  // twelve words shows that wrapping happens between words.
  for (int i = 0; i < 3; ++i) joined += rows[i] + " ";
  for (int i = 0; i < 12; ++i) {
    EXPECT_NE(joined.find(word), std::string::npos);
    joined.erase(joined.find(word), word.size());
  }
}

TEST_F(LogConsoleTest, ADragScrollsBackThroughOlderLinesAndStopsAtTheOldest) {
  for (int i = 1; i <= 12; ++i) Log::Info("line " + std::to_string(i));
  Show();
  EXPECT_EQ(Rows().back(), "line 12");

  ScriptedFinger finger;
  finger.Press({270, 480});
  // The press needs a frame to itself: a touch's first frame has no delta, so a move queued with
  // it would not scroll.
  world.Frame(kFrame);
  // The extra pixel keeps rounding from leaving the drag just short of two rows, and the part of a
  // row left over does not count.
  finger.MoveBy({0, -2 * RowPixels() - 1});  // down: the lines follow the finger
  world.Frame(kFrame);
  EXPECT_EQ(console->ScrollRows(), 2);
  EXPECT_EQ(Rows(), (std::vector<std::string>{"line 6", "line 7", "line 8", "line 9", "line 10"}));

  Log::Info("line 13");
  world.Frame(kFrame);
  EXPECT_EQ(Rows().back(), "line 10") << "scrolled back, the view stays put as lines arrive";

  finger.MoveBy({0, -40 * RowPixels()});
  world.Frame(kFrame);
  EXPECT_EQ(Rows(), (std::vector<std::string>{"line 1", "line 2", "line 3", "line 4", "line 5"}));

  // The finger went down about 42 rows in all, so 60 rows up takes it well past the start and the
  // view must stop at the newest line.
  finger.MoveBy({0, 60 * RowPixels()});  // back up, past the newest
  world.Frame(kFrame);
  EXPECT_EQ(console->ScrollRows(), 0);
  EXPECT_EQ(Rows().back(), "line 13");
  finger.Release();
  world.Frame(kFrame);

  Log::Info("line 14");
  world.Frame(kFrame);
  EXPECT_EQ(Rows().back(), "line 14") << "at the bottom it follows the log";
}

TEST_F(LogConsoleTest, TheRingDropsTheOldestLinesAndTheConsoleKeepsUp) {
  LogHistory small(4);
  console->SetHistory(&small);
  for (int i = 1; i <= 9; ++i) Log::Info("line " + std::to_string(i));
  Show();
  EXPECT_EQ(Rows(), (std::vector<std::string>{"", "line 6", "line 7", "line 8", "line 9"}));
  console->ScrollBy(10);
  world.Frame(kFrame);
  EXPECT_EQ(console->ScrollRows(), 0) << "four lines fit: nothing to scroll";
}

}  // namespace
}  // namespace platform::overlay
