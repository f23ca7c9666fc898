// --hold-dev-toggles: holds a finger on each hidden developer toggle of the
// scene, through the same input as a person, long enough to flip it: a way
// to see the log console and the performance overlay in a scripted run (a
// screenshot, a benchmark with them shown). The holds begin after
// START_DELAY of real time, once the autoplayer's finger is the first touch.
#pragma once

#include <vector>

#include "platform/input/scripted_finger.h"
#include "platform/scene/component.h"

namespace app {

class DevToggleHolder : public platform::Component {
 public:
  static constexpr float START_DELAY = 1.5f;  // seconds of real time before the holds begin
  static constexpr float EXTRA_HOLD = 0.2f;   // seconds held beyond each toggle's hold time
  // Finger ids from here up, clear of the autoplayer's.
  static constexpr int FIRST_FINGER_ID = 20;

  // Whether every hold has been released.
  bool Done() const { return done_; }

 protected:
  void OnFrame() override;

 private:
  struct Hold {
    platform::ScriptedFinger finger;
    float releaseAt = 0;  // real time
  };
  void Begin();

  std::vector<Hold> holds_;
  bool begun_ = false;
  bool done_ = false;
};

}  // namespace app
