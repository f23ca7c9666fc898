/*
 * Sends log entries to standard error and to the registered sinks. Info, Warning and Error go
 * through Write, which checks the minimum level, builds one LogEntry and hands it out. The sinks,
 * level and console switch sit in one shared state. LogCapture is itself a sink, registered from
 * its constructor to its destructor.
 */
#include "platform/log.h"

#include <cstdio>
#include <utility>

namespace platform {
namespace {

struct LogState {
  std::vector<std::pair<int, Log::Sink>> sinks;
  int nextId = 1;
  LogLevel minimum = LogLevel::Info;
  bool console = true;
};

// Built on first use, so code that logs while other statics are being initialised finds it ready.
LogState& State() {
  static LogState state;
  return state;
}

}  // namespace

const char* ToString(LogLevel level) {
  switch (level) {
    case LogLevel::Info:
      return "info";
    case LogLevel::Warning:
      return "warning";
    case LogLevel::Error:
      return "error";
  }
  return "?";
}

void Log::Info(std::string_view message, const Object* context) { Write(LogLevel::Info, message, context); }
void Log::Warning(std::string_view message, const Object* context) { Write(LogLevel::Warning, message, context); }
void Log::Error(std::string_view message, const Object* context) { Write(LogLevel::Error, message, context); }

void Log::Write(LogLevel level, std::string_view message, const Object* context) {
  LogState& state = State();
  if (level < state.minimum) return;
  // A string_view need not end in a null; the copy does, as %s needs.
  LogEntry entry{level, std::string(message), context ? LogContextName(*context) : std::string()};
  if (state.console) {
    if (entry.context.empty()) {
      std::fprintf(stderr, "[%s] %s\n", ToString(level), entry.message.c_str());
    } else {
      std::fprintf(stderr, "[%s] %s (%s)\n", ToString(level), entry.message.c_str(), entry.context.c_str());
    }
  }
  // A sink may add or remove sinks; walk a copy.
  auto sinks = state.sinks;
  // A sink removed during this loop still gets the current entry; one added gets only later ones.
  for (auto& [id, sink] : sinks) sink(entry);
}

int Log::AddSink(Sink sink) {
  LogState& state = State();
  // Ids aren't reused, so a stale one can't remove a newer sink.
  int id = state.nextId++;
  state.sinks.emplace_back(id, std::move(sink));
  return id;
}

void Log::RemoveSink(int id) {
  auto& sinks = State().sinks;
  for (auto it = sinks.begin(); it != sinks.end(); ++it) {
    if (it->first == id) {
      sinks.erase(it);
      return;
    }
  }
}

void Log::SetMinimumLevel(LogLevel level) { State().minimum = level; }
void Log::SetConsoleEnabled(bool enabled) { State().console = enabled; }

LogCapture::LogCapture() {
  // The sink holds this object's address, so it must be removed before entries_ is gone.
  sink_ = Log::AddSink([this](const LogEntry& e) { entries_.push_back(e); });
}

LogCapture::~LogCapture() { Log::RemoveSink(sink_); }

int LogCapture::Count(LogLevel level) const {
  int n = 0;
  for (const auto& e : entries_) n += e.level == level ? 1 : 0;
  return n;
}

bool LogCapture::Contains(LogLevel level, std::string_view needle) const {
  for (const auto& e : entries_) {
    // An empty needle matches every entry of the level.
    if (e.level == level && e.message.find(needle) != std::string::npos) return true;
  }
  return false;
}

}  // namespace platform
