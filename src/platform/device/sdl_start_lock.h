// SDL's subsystems are started and stopped from more than one thread: the
// sound card opens on a thread of its own while the window starts. SDL
// guards neither its subsystems' start and stop nor its hints, so every call
// that starts or stops one, or sets a hint, holds this lock.
#pragma once

#include <mutex>

namespace platform {

std::mutex& SdlStartLock();

}  // namespace platform
