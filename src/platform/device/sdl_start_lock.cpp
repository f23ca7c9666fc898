/*
 * Provides one process-wide mutex, constructed by the first call.
 */
#include "platform/device/sdl_start_lock.h"

namespace platform {

std::mutex& SdlStartLock() {
  static std::mutex lock;
  return lock;
}

}  // namespace platform
