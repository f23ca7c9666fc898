// The log's history: the newest lines in a bounded ring.
#include "platform/overlay/log_history.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "platform/log.h"
#include "platform/scene/world.h"

namespace platform::overlay {
namespace {

// Keeps the test's log lines off standard error.
struct QuietLog {
  QuietLog() { Log::SetConsoleEnabled(false); }
  ~QuietLog() { Log::SetConsoleEnabled(true); }
};

// Keeps the text alone, because the time of a line differs from run to run and could not be
// compared with fixed values.
std::vector<std::string> Texts(const std::vector<LogLine>& lines) {
  std::vector<std::string> texts;
  for (const LogLine& line : lines) texts.push_back(line.text);
  return texts;
}

TEST(LogHistoryTest, KeepsTheNewestLinesOfTheLogUpToItsCapacity) {
  QuietLog quiet;
  // The history collects lines from its construction on, so it must exist before the first one is
  // logged.
  LogHistory history(3);
  Log::Info("one");
  Log::Warning("two");
  Log::Error("three");
  Log::Info("four");
  Log::Info("five");
  EXPECT_EQ(history.Size(), 3u);
  // The total also counts lines already dropped: five were added and three are kept.
  EXPECT_EQ(history.TotalAdded(), 5u);
  // Asking for more than is held gives everything, oldest first.
  EXPECT_EQ(Texts(history.Newest(10)), (std::vector<std::string>{"three", "four", "five"}));
  EXPECT_EQ(Texts(history.Newest(2)), (std::vector<std::string>{"four", "five"}));
  // The second argument passes over that many of the newest lines: without "five", the last two
  // are "three" and "four".
  EXPECT_EQ(Texts(history.Newest(2, 1)), (std::vector<std::string>{"three", "four"}));
  EXPECT_TRUE(history.Newest(2, 3).empty());
  // Index 0 is the oldest line still held, not the first one ever logged.
  EXPECT_EQ(history.At(0).level, LogLevel::Error);
  EXPECT_EQ(history.At(0).text, "three");
}

TEST(LogHistoryTest, NamesTheObjectALineIsAboutAndStopsListeningWhenGone) {
  QuietLog quiet;
  World world;
  SceneObject& log = world.CreateObject("Log");
  {
    LogHistory history;
    Log::Warning("stuck", &log);
    ASSERT_EQ(history.Size(), 1u);
    EXPECT_EQ(history.At(0).text, "stuck (" + log.DebugName() + ")");
    // The time depends on the clock, so only its shape is checked.
    EXPECT_TRUE(std::regex_match(LogHistory::FormatTime(history.At(0).time),
                                 std::regex("[0-2][0-9]:[0-5][0-9]:[0-6][0-9]\\.[0-9]{3}")));
  }
  Log::Info("after the history is gone");  // must not reach the destroyed history
}

}  // namespace
}  // namespace platform::overlay
