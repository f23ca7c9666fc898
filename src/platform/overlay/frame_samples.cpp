/*
 * Keeps recent frames in a queue and reduces them to means and a worst case on request. Adding and
 * summarizing both trim the front of the queue, which relies on frames arriving in rising time
 * order.
 */
#include "platform/overlay/frame_samples.h"

#include <algorithm>

namespace platform::overlay {

void FrameSamples::Add(double realTime, double frameSeconds, const FrameTiming* timing) {
  Sample sample;
  sample.realTime = realTime;
  sample.frameSeconds = frameSeconds;
  if (timing) {
    sample.timed = true;
    sample.timing = *timing;
  }
  samples_.push_back(sample);
  Drop(realTime);
}

void FrameSamples::Drop(double realTime) {
  // A frame that ended as the second began is out, rounding aside, so that
  // a second of 1/60 s frames holds 60 of them, not 61.
  while (!samples_.empty() && samples_.front().realTime <= realTime - WINDOW_SECONDS + 1e-6) samples_.pop_front();
}

FrameSummary FrameSamples::Summarize(double realTime) {
  Drop(realTime);
  FrameSummary s;
  double total = 0;
  int timed = 0;
  for (const Sample& sample : samples_) {
    ++s.frames;
    total += sample.frameSeconds;
    s.worstFrameSeconds = std::max(s.worstFrameSeconds, sample.frameSeconds);
    if (sample.timed) {
      ++timed;
      s.physicsSeconds += sample.timing.physicsSeconds;
      s.updateSeconds += sample.timing.updateSeconds;
      s.renderSeconds += sample.timing.renderSeconds;
    }
  }
  if (s.frames > 0) s.meanFrameSeconds = total / s.frames;
  // Divides by the summed frame times, not the window length, so a part-filled window still reads
  // right: 30 frames of 1/60 s total 0.5 s and give 60.
  if (total > 0) s.framesPerSecond = s.frames / total;
  if (timed > 0) {
    s.physicsSeconds /= timed;
    s.updateSeconds /= timed;
    s.renderSeconds /= timed;
  }
  return s;
}

}  // namespace platform::overlay
