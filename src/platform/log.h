// The engine's log: three levels, a default sink on standard error, and
// extra sinks (a capture for tests, the in-game console later).
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class Object;

// The name an entry shows for its object; defined with Object in the scene
// model, so that the log, which every room uses, includes none of it.
std::string LogContextName(const Object& object);

enum class LogLevel { Info = 0, Warning = 1, Error = 2 };

const char* ToString(LogLevel level);

struct LogEntry {
  LogLevel level = LogLevel::Info;
  std::string message;
  // Name of the engine object the entry is tied to; empty when none.
  std::string context;
};

class Log {
 public:
  using Sink = std::function<void(const LogEntry&)>;

  static void Info(std::string_view message, const Object* context = nullptr);
  static void Warning(std::string_view message, const Object* context = nullptr);
  static void Error(std::string_view message, const Object* context = nullptr);
  static void Write(LogLevel level, std::string_view message, const Object* context = nullptr);

  // Returns an id for RemoveSink. Sinks are called in the order they were added.
  static int AddSink(Sink sink);
  static void RemoveSink(int id);

  // Entries below this level are dropped before any sink sees them. Default: Info.
  static void SetMinimumLevel(LogLevel level);
  // The standard-error sink; tests turn it off to keep their output readable.
  static void SetConsoleEnabled(bool enabled);
};

// Records every entry written while it lives. Tests read `entries`.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<LogEntry>& Entries() const { return entries_; }
  int Count(LogLevel level) const;
  // Whether any entry of `level` contains `needle`.
  bool Contains(LogLevel level, std::string_view needle) const;
  void Clear() { entries_.clear(); }

 private:
  std::vector<LogEntry> entries_;
  int sink_ = 0;
};

}  // namespace platform
