// The error raised by operations the framework declares but does not support.
// It propagates to the caller; nothing in the game catches it.
#pragma once

#include <stdexcept>
#include <string>

namespace platform {

class NotImplementedError : public std::logic_error {
 public:
  static constexpr const char* DEFAULT_MESSAGE = "The method or operation is not implemented.";

  explicit NotImplementedError(const std::string& message = DEFAULT_MESSAGE) : std::logic_error(message) {}
};

}  // namespace platform
