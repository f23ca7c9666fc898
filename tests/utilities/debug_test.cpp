/*
 * Covers the debug helpers in their different roles, with a LogCapture showing what reaches the
 * engine log. The logging macros must disappear when GLOBAL_DEBUG is not defined, while the static
 * functions of Debug write at their own level. The same class used through the Logger interface
 * must throw from each operation listed in LoggerCalls. Debugger's Debug call must leave the log
 * empty.
 */
#include "utilities/debug.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/log.h"
#include "platform/not_implemented.h"
#include "platform/scene/object.h"

namespace {

using Hypercasual::Experimental::Debug;
using Hypercasual::Experimental::Debugger;
using platform::LogLevel;

// An empty log alone would not prove that the calls vanish, since a macro could build its message
// and then drop it. The arguments therefore have a side effect that can be counted.
TEST(DebugTest, WithoutGlobalDebugCallsAndTheirArgumentsVanish) {
#if defined(GLOBAL_DEBUG)
  GTEST_SKIP() << "this test binary was built with GLOBAL_DEBUG";
#else
  platform::LogCapture capture;
  platform::Object crate("Crate");
  int messagesBuilt = 0;
  // Each evaluation adds one, so macros that still evaluated their arguments would bring the count
  // to 6 over the calls below.
  auto buildMessage = [&messagesBuilt] {
    ++messagesBuilt;
    return std::string("built");
  };
  HC_DEBUG_LOG(buildMessage());
  HC_DEBUG_LOG(buildMessage(), &crate);
  HC_DEBUG_LOG_WARNING(buildMessage());
  HC_DEBUG_LOG_WARNING(buildMessage(), &crate);
  HC_DEBUG_LOG_ERROR(buildMessage());
  HC_DEBUG_LOG_ERROR(buildMessage(), &crate);
  EXPECT_EQ(messagesBuilt, 0);
  EXPECT_TRUE(capture.Entries().empty());
#endif
}

// Mixes calls with and without a context object, and string literals with a std::string, then
// compares the captured entries in the order they were written.
TEST(DebugTest, FacadeWritesToTheEngineLogAtItsLevel) {
  platform::LogCapture capture;
  const platform::Object crate("Crate");
  Debug::Log("plain");
  Debug::Log("tied", &crate);
  Debug::LogWarning("careful", &crate);
  Debug::LogError(std::string("broken"));

  const std::vector<platform::LogEntry>& entries = capture.Entries();
  // The fatal form of the check ends the test on a wrong count, which keeps expected[i] in the
  // loop below within its four elements.
  ASSERT_EQ(entries.size(), 4u);
  // An entry logged without an object carries an empty context; one tied to an object carries that
  // object's name, here "Crate".
  const struct {
    LogLevel level;
    const char* message;
    const char* context;
  } expected[] = {{LogLevel::Info, "plain", ""},
                  {LogLevel::Info, "tied", "Crate"},
                  {LogLevel::Warning, "careful", "Crate"},
                  {LogLevel::Error, "broken", ""}};
  for (std::size_t i = 0; i < entries.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(entries[i].level, expected[i].level);
    EXPECT_EQ(entries[i].message, expected[i].message);
    EXPECT_EQ(entries[i].context, expected[i].context);
  }
}

// Every operation of the logger interface, as a caller holding only the
// interface would make it.
const std::vector<std::pair<const char*, std::function<void(platform::Logger&)>>>& LoggerCalls() {
  // Static, because the lambdas use these two objects after this function has returned. Static
  // storage also lets them do so without a capture.
  static const platform::Object context("Context");
  static const std::runtime_error failure("failure");
  // Built once, on the first call. Each pair holds a readable name for the failure trace and a
  // call that takes the logger as its argument, so the table itself is tied to no instance.
  static const std::vector<std::pair<const char*, std::function<void(platform::Logger&)>>> calls{
      {"IsLogTypeAllowed", [](platform::Logger& l) { (void)l.IsLogTypeAllowed(LogLevel::Warning); }},
      {"Log(type, message)", [](platform::Logger& l) { l.Log(LogLevel::Info, "m"); }},
      {"Log(type, message, context)", [](platform::Logger& l) { l.Log(LogLevel::Info, "m", &context); }},
      {"Log(type, tag, message)", [](platform::Logger& l) { l.Log(LogLevel::Error, "t", "m"); }},
      {"Log(type, tag, message, context)", [](platform::Logger& l) { l.Log(LogLevel::Error, "t", "m", &context); }},
      {"Log(message)", [](platform::Logger& l) { l.Log("m"); }},
      {"Log(tag, message)", [](platform::Logger& l) { l.Log("t", "m"); }},
      {"Log(tag, message, context)", [](platform::Logger& l) { l.Log("t", "m", &context); }},
      {"LogWarning(tag, message)", [](platform::Logger& l) { l.LogWarning("t", "m"); }},
      {"LogWarning(tag, message, context)", [](platform::Logger& l) { l.LogWarning("t", "m", &context); }},
      {"LogError(tag, message)", [](platform::Logger& l) { l.LogError("t", "m"); }},
      {"LogError(tag, message, context)", [](platform::Logger& l) { l.LogError("t", "m", &context); }},
      {"LogFormat(type, format, args)", [](platform::Logger& l) { l.LogFormat(LogLevel::Info, "%d of %s", 3, "x"); }},
      {"LogFormat(type, context, format, args)",
       [](platform::Logger& l) { l.LogFormat(LogLevel::Info, &context, "%d", 3); }},
      {"LogException(exception)", [](platform::Logger& l) { l.LogException(failure); }},
      {"LogException(exception, context)", [](platform::Logger& l) { l.LogException(failure, &context); }},
      {"logHandler", [](platform::Logger& l) { (void)l.logHandler(); }},
      {"SetLogHandler", [](platform::Logger& l) { l.SetLogHandler(nullptr); }},
      {"logEnabled", [](platform::Logger& l) { (void)l.logEnabled(); }},
      {"SetLogEnabled", [](platform::Logger& l) { l.SetLogEnabled(true); }},
      {"filterLogType", [](platform::Logger& l) { (void)l.filterLogType(); }},
      {"SetFilterLogType", [](platform::Logger& l) { l.SetFilterLogType(LogLevel::Error); }},
  };
  return calls;
}

// Goes through the whole table even when one operation misbehaves by returning, so a single run
// names each operation that does so.
TEST(DebugTest, UsedAsALoggerEveryOperationFailsAtOnce) {
  platform::LogCapture capture;
  for (const auto& [name, call] : LoggerCalls()) {
    SCOPED_TRACE(name);
    // A new object for every operation, so that setters such as SetLogEnabled cannot influence the
    // calls after them.
    Debug debug;
    // Calling through the base reference picks the overloads from the interface rather than the
    // static functions Debug declares itself, which do write to the log.
    platform::Logger& logger = debug;
    try {
      call(logger);
      // Reached only when the call did not throw. The failure is not fatal, so the loop goes on.
      // An exception of another type is not caught here and ends the test as failed.
      ADD_FAILURE() << "returned normally";
    } catch (const platform::NotImplementedError& error) {
      EXPECT_STREQ(error.what(), "The method or operation is not implemented.");
    }
  }
  EXPECT_TRUE(capture.Entries().empty()) << "a failed call writes nothing";
}

// Binding to a std::logic_error reference compiles only while the error derives from it publicly,
// so callers can catch it as the standard type. The custom text must also survive the view through
// the base.
TEST(DebugTest, NotImplementedErrorIsALogicError) {
  const platform::NotImplementedError custom("Skins cannot be sorted yet.");
  const std::logic_error& base = custom;
  EXPECT_STREQ(base.what(), "Skins cannot be sorted yet.");
}

// Unlike the Logger operations of Debug, this call has to return normally; an exception would fail
// the test before the log is checked.
TEST(DebuggerTest, DebugWritesNothing) {
  platform::LogCapture capture;
  Debugger debugger;
  debugger.Debug("anything");
  EXPECT_TRUE(capture.Entries().empty());
}

}  // namespace
