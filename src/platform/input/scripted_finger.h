// A finger driven by code, for tests, headless runs and the autoplayer. It
// queues the same raw input as a real device, so what it does reaches the
// game at the next frame's Input phase:
//
//   ScriptedFinger finger;          // finger id 0
//   finger.Press({270, 480});
//   world.Frame(dt);                // touch 0 Began at (270, 480)
//   finger.MoveTo({300, 480});
//   world.Frame(dt);                // Moved, delta (30, 0)
//   finger.Release();
//   world.Frame(dt);                // Ended at (300, 480)
//
// Several fingers are several ScriptedFinger objects with different ids.
#pragma once

#include <glm/vec2.hpp>

namespace platform {

class ScriptedFinger {
 public:
  explicit ScriptedFinger(int fingerId = 0);

  int FingerId() const { return fingerId_; }
  bool IsDown() const { return down_; }
  // Where the finger is (or was last), pixels from the bottom-left corner.
  glm::vec2 Position() const { return position_; }

  // Puts the finger down; it must be up.
  void Press(glm::vec2 pixels);
  // Moves the finger while it is down.
  void MoveTo(glm::vec2 pixels);
  void MoveBy(glm::vec2 pixels) { MoveTo(position_ + pixels); }
  // Lifts the finger where it is, or at `pixels`.
  void Release();
  void Release(glm::vec2 pixels);
  // The system takes the touch away (no tap, no click).
  void Cancel();

 private:
  int fingerId_;
  bool down_ = false;
  glm::vec2 position_{0, 0};
};

}  // namespace platform
