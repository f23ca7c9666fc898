/*
 * Frees coroutine frames: whichever of Routine and RoutineState holds the handle destroys it, and
 * clearing the handle afterwards prevents a second destroy.
 */
#include "platform/scene/routine.h"

namespace platform {

Routine& Routine::operator=(Routine&& other) noexcept {
  if (this != &other) {
    if (handle_) handle_.destroy();
    handle_ = other.handle_;
    other.handle_ = {};
  }
  return *this;
}

Routine::~Routine() {
  if (handle_) handle_.destroy();
}

RoutineState::~RoutineState() { Destroy(); }

void RoutineState::Destroy() {
  if (handle) {
    handle.destroy();
    handle = {};
  }
  running = false;
}

}  // namespace platform
