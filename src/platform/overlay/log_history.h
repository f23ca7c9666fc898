// The last few thousand lines of the engine's log, kept from the start of the
// program so that the in-game console shows what was logged before it opened.
// A bounded ring: when full, the oldest line goes. Lines may come from any
// thread (a loader, the audio device); reading is for the main thread.
#pragma once

#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "platform/log.h"

namespace platform::overlay {

struct LogLine {
  LogLevel level = LogLevel::Info;
  // The message, with the name of the object it is about in brackets after it.
  std::string text;
  std::chrono::system_clock::time_point time;
};

class LogHistory {
 public:
  static constexpr std::size_t DEFAULT_CAPACITY = 4000;

  // Listens to the log until destroyed. `capacity` at least 1.
  explicit LogHistory(std::size_t capacity = DEFAULT_CAPACITY);
  ~LogHistory();
  LogHistory(const LogHistory&) = delete;
  LogHistory& operator=(const LogHistory&) = delete;

  // The program's history, listening from the first call on: the program
  // calls it first thing.
  static LogHistory& Shared();

  std::size_t Capacity() const { return capacity_; }
  std::size_t Size() const;
  // Lines ever added, the dropped ones included: changes with every new line.
  std::uint64_t TotalAdded() const;
  // Line `index` counted from the oldest kept one (0 .. Size()-1).
  LogLine At(std::size_t index) const;
  // The newest `count` lines (fewer when there are fewer), oldest first,
  // ending `skipNewest` lines before the newest.
  std::vector<LogLine> Newest(std::size_t count, std::size_t skipNewest = 0) const;

  void Add(const LogEntry& entry);
  void Clear();

  // "14:03:27.481", local time.
  static std::string FormatTime(std::chrono::system_clock::time_point time);

 private:
  const std::size_t capacity_;
  mutable std::mutex mutex_;
  std::vector<LogLine> ring_;
  std::size_t oldest_ = 0;  // index in ring_ of the oldest line once the ring is full
  std::uint64_t added_ = 0;
  int sink_ = 0;
};

}  // namespace platform::overlay
