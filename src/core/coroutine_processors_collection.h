// Delayed calls: routines that wait once and then run an action. Start one
// on a component (`host.StartRoutine(InvokeAfter(2.0f, action))`); it is
// cancelled, with the action never run, when that component is destroyed or
// its object deactivated.
//
// A number picks the game-seconds form (`InvokeAfter(2, a)`, `InvokeAfter(0.5, a)`);
// any engine wait picks the wait form (`InvokeAfter(platform::NextFrame{}, a)`,
// `InvokeAfter(platform::WaitUntil{done}, a)`). A number never converts to a
// wait, so the two never compete.
#pragma once

#include <functional>

#include "platform/scene/routine.h"

namespace Hypercasual::Core {

class CoroutineProcessorsCollection {
 public:
  CoroutineProcessorsCollection() = delete;

  // Waits for `wait` (custom conditions are polled once a frame), then runs
  // `action` in the frame the wait ends. The two names behave the same.
  static platform::Routine InvokeAfterInline(platform::Wait wait, std::function<void()> action);
  static platform::Routine InvokeAfter(platform::Wait wait, std::function<void()> action);
  // After `seconds` of scaled game time.
  static platform::Routine InvokeAfter(float seconds, std::function<void()> action);
  // After `seconds` of real time, whatever the time scale.
  static platform::Routine InvokeAfterRealtime(float seconds, std::function<void()> action);
};

}  // namespace Hypercasual::Core
