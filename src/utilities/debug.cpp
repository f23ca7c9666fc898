/*
 * Passes the three static log calls on to the engine log, one severity each, and answers the
 * virtual functions of the logger interface by throwing. Message and context go through as they
 * came: there is no filtering, tagging or null check on this path. No state is kept here, so the
 * static calls need no Debug object and no setup.
 */
#include "utilities/debug.h"

#include "platform/log.h"
#include "platform/not_implemented.h"

namespace Hypercasual::Experimental {

using platform::LogLevel;
using platform::NotImplementedError;
using platform::Object;

// The types of the arguments decide between this and the overloads below. A string as second
// argument cannot convert to an Object pointer, so Log("tag", "text") on a Debug object picks the
// tag overload, which throws.
void Debug::Log(std::string_view message, const Object* context) { platform::Log::Info(message, context); }
void Debug::LogWarning(std::string_view message, const Object* context) { platform::Log::Warning(message, context); }
void Debug::LogError(std::string_view message, const Object* context) { platform::Log::Error(message, context); }

bool Debug::IsLogTypeAllowed(LogLevel) const { throw NotImplementedError(); }
void Debug::Log(LogLevel, std::string_view) { throw NotImplementedError(); }
void Debug::Log(LogLevel, std::string_view, const Object*) { throw NotImplementedError(); }
void Debug::Log(LogLevel, std::string_view, std::string_view) { throw NotImplementedError(); }
void Debug::Log(LogLevel, std::string_view, std::string_view, const Object*) { throw NotImplementedError(); }
void Debug::Log(std::string_view, std::string_view) { throw NotImplementedError(); }
void Debug::Log(std::string_view, std::string_view, const Object*) { throw NotImplementedError(); }
void Debug::LogWarning(std::string_view, std::string_view) { throw NotImplementedError(); }
void Debug::LogWarning(std::string_view, std::string_view, const Object*) { throw NotImplementedError(); }
void Debug::LogError(std::string_view, std::string_view) { throw NotImplementedError(); }
void Debug::LogError(std::string_view, std::string_view, const Object*) { throw NotImplementedError(); }
void Debug::LogFormat(LogLevel, const char*, ...) { throw NotImplementedError(); }
void Debug::LogFormat(LogLevel, const Object*, const char*, ...) { throw NotImplementedError(); }
// The exception passed in is not recorded: a catch block that calls this is left by
// NotImplementedError instead.
void Debug::LogException(const std::exception&) { throw NotImplementedError(); }
void Debug::LogException(const std::exception&, const Object*) { throw NotImplementedError(); }

platform::LogHandler* Debug::logHandler() const { throw NotImplementedError(); }
void Debug::SetLogHandler(platform::LogHandler*) { throw NotImplementedError(); }
bool Debug::logEnabled() const { throw NotImplementedError(); }
void Debug::SetLogEnabled(bool) { throw NotImplementedError(); }
LogLevel Debug::filterLogType() const { throw NotImplementedError(); }
void Debug::SetFilterLogType(LogLevel) { throw NotImplementedError(); }

// The body has no effect. The cast to void marks the parameter as used, so it can keep its name
// for inspection at a breakpoint.
void Debugger::Debug(std::string_view message) { (void)message; }

}  // namespace Hypercasual::Experimental
