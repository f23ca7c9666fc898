// Logger interfaces: what code that takes "a logger" may call. The log levels
// are the engine log's (`LogLevel`), used here as the log type.
//
// The one-argument Log(message) is non-virtual and forwards to
// Log(LogLevel::Info, message): an implementing class may then offer a static
// Log(message) of its own (a log facade) without the two colliding, and still
// answer that call when it is reached through this interface.
#pragma once

#include <exception>
#include <string_view>

#include "platform/log.h"

#if defined(__GNUC__)
#define PLATFORM_PRINTF_FORMAT(format_index, first_arg) __attribute__((format(printf, format_index, first_arg)))
#else
#define PLATFORM_PRINTF_FORMAT(format_index, first_arg)
#endif

namespace platform {

class Object;

// Receives formatted messages and exceptions; a logger hands its entries to one.
class LogHandler {
 public:
  virtual ~LogHandler() = default;

  // printf-style `format`.
  virtual void LogFormat(LogLevel logType, const Object* context, const char* format, ...)
      PLATFORM_PRINTF_FORMAT(4, 5) = 0;
  virtual void LogException(const std::exception& exception, const Object* context) = 0;
};

class Logger : public LogHandler {
 public:
  // Whether entries of `logType` get through: logging enabled and not below filterLogType().
  virtual bool IsLogTypeAllowed(LogLevel logType) const = 0;

  virtual void Log(LogLevel logType, std::string_view message) = 0;
  virtual void Log(LogLevel logType, std::string_view message, const Object* context) = 0;
  virtual void Log(LogLevel logType, std::string_view tag, std::string_view message) = 0;
  virtual void Log(LogLevel logType, std::string_view tag, std::string_view message, const Object* context) = 0;
  void Log(std::string_view message) { Log(LogLevel::Info, message); }
  virtual void Log(std::string_view tag, std::string_view message) = 0;
  virtual void Log(std::string_view tag, std::string_view message, const Object* context) = 0;
  virtual void LogWarning(std::string_view tag, std::string_view message) = 0;
  virtual void LogWarning(std::string_view tag, std::string_view message, const Object* context) = 0;
  virtual void LogError(std::string_view tag, std::string_view message) = 0;
  virtual void LogError(std::string_view tag, std::string_view message, const Object* context) = 0;

  using LogHandler::LogFormat;
  virtual void LogFormat(LogLevel logType, const char* format, ...) PLATFORM_PRINTF_FORMAT(3, 4) = 0;
  using LogHandler::LogException;
  virtual void LogException(const std::exception& exception) = 0;

  // Where the entries go; not owned.
  virtual LogHandler* logHandler() const = 0;
  virtual void SetLogHandler(LogHandler* handler) = 0;
  virtual bool logEnabled() const = 0;
  virtual void SetLogEnabled(bool enabled) = 0;
  virtual LogLevel filterLogType() const = 0;
  virtual void SetFilterLogType(LogLevel logType) = 0;
};

}  // namespace platform
