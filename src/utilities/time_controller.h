// Time freezes: slow or stop game time for a number of frames or of real
// seconds, then put it back to normal speed. Start one on a component
// (`host.StartRoutine(TimeController::TimeFreezeProcess(0.0f, 3))`).
#pragma once

#include "platform/scene/routine.h"

class TimeController {
 public:
  TimeController() = delete;

  // Sets the time scale to `timeScale` (0 stops game time, 1 is normal
  // speed), waits `frames` frames (none when 0 or less), then sets it to 1.
  static platform::Routine TimeFreezeProcess(float timeScale, int frames);
  // Sets the time scale to `timeScale`, waits `durationInSeconds` of real
  // time, then sets it to 1.
  static platform::Routine TimeFreezeProcess(float timeScale, float durationInSeconds);
  // So that `TimeFreezeProcess(0.2, 1.5)` means seconds instead of being
  // ambiguous between frames and seconds.
  static platform::Routine TimeFreezeProcess(float timeScale, double durationInSeconds) {
    return TimeFreezeProcess(timeScale, static_cast<float>(durationInSeconds));
  }
};
