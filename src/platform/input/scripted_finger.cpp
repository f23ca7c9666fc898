/*
 * Turns scripted finger movements into raw events on the Input queue, and asserts that presses and
 * releases alternate. down_ and position_ change at once, while the touch list follows at the next
 * Input phase.
 */
#include "platform/input/scripted_finger.h"

#include <cassert>

#include "platform/input/input.h"

namespace platform {

ScriptedFinger::ScriptedFinger(int fingerId) : fingerId_(fingerId) {
  assert(fingerId >= 0 && "finger ids are 0 or more");
}

void ScriptedFinger::Press(glm::vec2 pixels) {
  assert(!down_ && "the finger is already down");
  down_ = true;
  position_ = pixels;
  Input::Queue({RawInput::Kind::FingerDown, fingerId_, pixels, false});
}

void ScriptedFinger::MoveTo(glm::vec2 pixels) {
  assert(down_ && "a finger moves only while down");
  position_ = pixels;
  Input::Queue({RawInput::Kind::FingerMove, fingerId_, pixels, false});
}

void ScriptedFinger::Release() { Release(position_); }

void ScriptedFinger::Release(glm::vec2 pixels) {
  assert(down_ && "the finger is not down");
  down_ = false;
  position_ = pixels;
  Input::Queue({RawInput::Kind::FingerUp, fingerId_, pixels, false});
}

// position_ stays as it was, and the input system ignores the position sent with a cancel.
void ScriptedFinger::Cancel() {
  assert(down_ && "the finger is not down");
  down_ = false;
  Input::Queue({RawInput::Kind::FingerCancel, fingerId_, position_, true});
}

}  // namespace platform
