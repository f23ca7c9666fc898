/*
 * Registers as a log sink and stores each entry, stamped with its arrival time, in a vector used
 * as a ring. Until the ring is full, lines are appended and oldest_ stays 0; after that, each new
 * line overwrites the oldest and oldest_ moves on. One mutex guards the ring and its counters, and
 * readers get copies, so no reference outlives the lock.
 */
#include "platform/overlay/log_history.h"

#include <cstdio>
#include <ctime>

namespace platform::overlay {

LogHistory::LogHistory(std::size_t capacity) : capacity_(capacity > 0 ? capacity : 1) {
  ring_.reserve(capacity_ < 256 ? capacity_ : 256);
  // Registered last, because entries may arrive from another thread as soon as the sink exists.
  // The callback holds `this`, so the destructor has to remove it.
  sink_ = Log::AddSink([this](const LogEntry& entry) { Add(entry); });
}

LogHistory::~LogHistory() { Log::RemoveSink(sink_); }

LogHistory& LogHistory::Shared() {
  // Never destroyed: the log may still be written while statics go away.
  static LogHistory* shared = new LogHistory();
  return *shared;
}

std::size_t LogHistory::Size() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return ring_.size();
}

std::uint64_t LogHistory::TotalAdded() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return added_;
}

LogLine LogHistory::At(std::size_t index) const {
  std::lock_guard<std::mutex> lock(mutex_);
  if (index >= ring_.size()) return {};
  // In a full ring of 4 with oldest_ at 1, index 3 maps to slot 0, the newest line.
  return ring_[(oldest_ + index) % ring_.size()];
}

std::vector<LogLine> LogHistory::Newest(std::size_t count, std::size_t skipNewest) const {
  std::lock_guard<std::mutex> lock(mutex_);
  std::vector<LogLine> lines;
  const std::size_t size = ring_.size();
  if (skipNewest >= size) return lines;
  const std::size_t end = size - skipNewest;  // one past the last wanted, from the oldest
  const std::size_t begin = end > count ? end - count : 0;
  lines.reserve(end - begin);
  for (std::size_t i = begin; i < end; ++i) lines.push_back(ring_[(oldest_ + i) % size]);
  return lines;
}

void LogHistory::Add(const LogEntry& entry) {
  // The line is built before the lock is taken, which keeps the locked part short for other
  // logging threads.
  LogLine line{entry.level, entry.message, std::chrono::system_clock::now()};
  if (!entry.context.empty()) line.text += " (" + entry.context + ")";
  std::lock_guard<std::mutex> lock(mutex_);
  ++added_;
  if (ring_.size() < capacity_) {
    ring_.push_back(std::move(line));
    return;
  }
  ring_[oldest_] = std::move(line);
  oldest_ = (oldest_ + 1) % capacity_;
}

void LogHistory::Clear() {
  std::lock_guard<std::mutex> lock(mutex_);
  // added_ is kept, so the total never goes down.
  ring_.clear();
  oldest_ = 0;
}

std::string LogHistory::FormatTime(std::chrono::system_clock::time_point time) {
  using namespace std::chrono;
  const std::time_t seconds = system_clock::to_time_t(time);
  std::tm local{};
#if defined(_WIN32)
  localtime_s(&local, &seconds);
#else
  localtime_r(&seconds, &local);
#endif
  const long long millis = duration_cast<milliseconds>(time.time_since_epoch()).count() % 1000;
  char text[32];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d.%03lld", local.tm_hour, local.tm_min, local.tm_sec,
                millis < 0 ? millis + 1000 : millis);
  return text;
}

}  // namespace platform::overlay
