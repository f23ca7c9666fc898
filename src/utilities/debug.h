// A log facade whose calls exist only in builds with GLOBAL_DEBUG.
//
// Game code logs through the macros HC_DEBUG_LOG, HC_DEBUG_LOG_WARNING and
// HC_DEBUG_LOG_ERROR, taking (message) or (message, context). With
// GLOBAL_DEBUG defined (the CMake option LOGJAM_GLOBAL_DEBUG, through
// logjam/config.h, or -DGLOBAL_DEBUG=1; any definition counts as on) they
// call Debug::Log / LogWarning / LogError; without it they do nothing and
// their arguments are not evaluated. The arguments are still compiled (inside
// sizeof), so a log call cannot rot unseen, and a variable used only for
// logging is not an unused variable in builds without the switch. The static
// functions themselves are always built, so objects compiled with and without
// the switch link alike.
#pragma once

#include <exception>
#include <string_view>

#include "logjam/config.h"
#include "platform/logger.h"
#include "platform/scene/component.h"

namespace Hypercasual::Experimental {

// Offers the logger interface but implements none of it: every operation
// reached through platform::Logger throws platform::NotImplementedError.
// On a Debug-typed expression, Log(message) names the static facade call.
class Debug : public platform::Logger {
 public:
  // The engine log, as information, warning and error entries tied to
  // `context` when one is given.
  static void Log(std::string_view message, const platform::Object* context = nullptr);
  static void LogWarning(std::string_view message, const platform::Object* context = nullptr);
  static void LogError(std::string_view message, const platform::Object* context = nullptr);

  bool IsLogTypeAllowed(platform::LogLevel logType) const override;
  void Log(platform::LogLevel logType, std::string_view message) override;
  void Log(platform::LogLevel logType, std::string_view message, const platform::Object* context) override;
  void Log(platform::LogLevel logType, std::string_view tag, std::string_view message) override;
  void Log(platform::LogLevel logType, std::string_view tag, std::string_view message,
           const platform::Object* context) override;
  void Log(std::string_view tag, std::string_view message) override;
  void Log(std::string_view tag, std::string_view message, const platform::Object* context) override;
  void LogWarning(std::string_view tag, std::string_view message) override;
  void LogWarning(std::string_view tag, std::string_view message, const platform::Object* context) override;
  void LogError(std::string_view tag, std::string_view message) override;
  void LogError(std::string_view tag, std::string_view message, const platform::Object* context) override;
  void LogFormat(platform::LogLevel logType, const char* format, ...) override;
  void LogFormat(platform::LogLevel logType, const platform::Object* context, const char* format, ...) override;
  void LogException(const std::exception& exception) override;
  void LogException(const std::exception& exception, const platform::Object* context) override;

  platform::LogHandler* logHandler() const override;
  void SetLogHandler(platform::LogHandler* handler) override;
  bool logEnabled() const override;
  void SetLogEnabled(bool enabled) override;
  platform::LogLevel filterLogType() const override;
  void SetFilterLogType(platform::LogLevel logType) override;
};

// A hook for debugging sessions: attach it, then break in Debug().
class Debugger : public platform::Component {
 public:
  void Debug(std::string_view message);
};

}  // namespace Hypercasual::Experimental

#if defined(GLOBAL_DEBUG)
#define HC_DEBUG_LOG(...) ::Hypercasual::Experimental::Debug::Log(__VA_ARGS__)
#define HC_DEBUG_LOG_WARNING(...) ::Hypercasual::Experimental::Debug::LogWarning(__VA_ARGS__)
#define HC_DEBUG_LOG_ERROR(...) ::Hypercasual::Experimental::Debug::LogError(__VA_ARGS__)
#else
#define HC_DEBUG_LOG(...) ((void)sizeof((::Hypercasual::Experimental::Debug::Log(__VA_ARGS__), 0)))
#define HC_DEBUG_LOG_WARNING(...) ((void)sizeof((::Hypercasual::Experimental::Debug::LogWarning(__VA_ARGS__), 0)))
#define HC_DEBUG_LOG_ERROR(...) ((void)sizeof((::Hypercasual::Experimental::Debug::LogError(__VA_ARGS__), 0)))
#endif
