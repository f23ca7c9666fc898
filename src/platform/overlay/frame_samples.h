// The frames of the last second of real time, for the performance overlay:
// frame rate, frame time (mean and worst) and the split of a frame.
#pragma once

#include <deque>

#include "platform/scene/world.h"

namespace platform::overlay {

struct FrameSummary {
  int frames = 0;
  double framesPerSecond = 0;
  double meanFrameSeconds = 0;
  double worstFrameSeconds = 0;
  // Means over the frames that were timed; 0 when none was.
  double physicsSeconds = 0;
  double updateSeconds = 0;
  double renderSeconds = 0;
};

class FrameSamples {
 public:
  static constexpr double WINDOW_SECONDS = 1.0;

  // A frame that ended at `realTime` after `frameSeconds`; `timing` is null
  // for a frame whose split was not measured.
  void Add(double realTime, double frameSeconds, const FrameTiming* timing);
  // The frames that ended within the last second before `realTime`.
  FrameSummary Summarize(double realTime);
  void Clear() { samples_.clear(); }

 private:
  struct Sample {
    double realTime = 0;
    double frameSeconds = 0;
    bool timed = false;
    FrameTiming timing;
  };
  void Drop(double realTime);
  std::deque<Sample> samples_;
};

}  // namespace platform::overlay
