// One finger on the screen, as the input system reports it for a frame.
#pragma once

#include <glm/vec2.hpp>

namespace platform {

enum class TouchPhase {
  Began = 0,       // put down this frame
  Moved = 1,       // moved since the last frame
  Stationary = 2,  // down, and at the same place as in the last frame
  Ended = 3,       // lifted this frame; gone from the list next frame
  Canceled = 4,    // taken away by the system (focus lost); gone next frame
};

struct Touch {
  // Stable for the life of the touch; a lifted finger's id may be reused.
  int fingerId = 0;
  // Pixels, origin at the bottom-left corner of the screen.
  glm::vec2 position{0, 0};
  // Pixels moved since the last frame.
  glm::vec2 deltaPosition{0, 0};
  TouchPhase phase = TouchPhase::Began;
};

}  // namespace platform
