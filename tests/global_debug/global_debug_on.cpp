// Built with GLOBAL_DEBUG: the filtered log's calls reach the engine log.
#include <gtest/gtest.h>

#include <string>

#include "platform/log.h"
#include "platform/scene/object.h"
#include "utilities/debug.h"

#if !defined(GLOBAL_DEBUG)
#error "this program checks the build with GLOBAL_DEBUG"
#endif

namespace {

using platform::LogLevel;

// Counts how often a message argument is evaluated, which the captured log entries alone could not
// show.
int messagesBuilt = 0;

std::string BuildMessage(const char* text) {
  ++messagesBuilt;
  return text;
}

TEST(GlobalDebugTest, EachCallWritesOneEntryAtItsLevel) {
  platform::LogCapture capture;
  const platform::Object crate("Crate");
  // Reset because the counter is shared by the whole program and would otherwise carry earlier
  // calls over.
  messagesBuilt = 0;

  HC_DEBUG_LOG(BuildMessage("info"));
  HC_DEBUG_LOG(BuildMessage("info tied"), &crate);
  HC_DEBUG_LOG_WARNING(BuildMessage("warning"));
  HC_DEBUG_LOG_WARNING(BuildMessage("warning tied"), &crate);
  HC_DEBUG_LOG_ERROR(BuildMessage("error"));
  HC_DEBUG_LOG_ERROR(BuildMessage("error tied"), &crate);

  // Six calls and six builds: each message expression is evaluated exactly once, neither skipped
  // nor repeated.
  EXPECT_EQ(messagesBuilt, 6);
  const auto& entries = capture.Entries();
  ASSERT_EQ(entries.size(), 6u);
  const struct {
    LogLevel level;
    const char* message;
    // Empty for a call made without an object; a tied call carries the object's name, here Crate.
    const char* context;
  } expected[] = {{LogLevel::Info, "info", ""},       {LogLevel::Info, "info tied", "Crate"},
                  {LogLevel::Warning, "warning", ""}, {LogLevel::Warning, "warning tied", "Crate"},
                  {LogLevel::Error, "error", ""},     {LogLevel::Error, "error tied", "Crate"}};
  for (std::size_t i = 0; i < entries.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(entries[i].level, expected[i].level);
    EXPECT_EQ(entries[i].message, expected[i].message);
    EXPECT_EQ(entries[i].context, expected[i].context);
  }
}

TEST(GlobalDebugTest, CallIsAnExpressionThatFitsAnywhereAStatementDoes) {
  platform::LogCapture capture;
  const bool verbose = true;
  // Written without braces: a macro that expanded to several statements or to a bare if would fail
  // to compile or would capture this else.
  if (verbose)
    HC_DEBUG_LOG("one");
  else
    HC_DEBUG_LOG_ERROR("never");
  // Two passes give two entries, so the macro also has to work as a whole loop body.
  for (int i = 0; i < 2; ++i) HC_DEBUG_LOG_WARNING(std::to_string(i));
  EXPECT_EQ(capture.Count(LogLevel::Info), 1);
  EXPECT_EQ(capture.Count(LogLevel::Warning), 2);
  EXPECT_EQ(capture.Count(LogLevel::Error), 0);
}

}  // namespace
