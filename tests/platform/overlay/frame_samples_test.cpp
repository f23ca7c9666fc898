// The frames of the last second: frame rate, frame time and the split.
#include "platform/overlay/frame_samples.h"

#include <gtest/gtest.h>

namespace platform::overlay {
namespace {

// The total is the plain sum of the three parts, so a timing made here leaves no time unaccounted
// for: 0.2, 0.2 and 0.1 give 0.5.
FrameTiming Timing(double physics, double updates, double render) {
  FrameTiming t;
  t.physicsSeconds = physics;
  t.updateSeconds = updates;
  t.renderSeconds = render;
  t.totalSeconds = physics + updates + render;
  return t;
}

TEST(FrameSamplesTest, SummarisesTheFramesOfTheLastSecond) {
  FrameSamples samples;
  double now = 0;
  // A slow frame, then a second and a half of steady 20 ms frames.
  now += 0.5;
  FrameTiming slow = Timing(0.2, 0.2, 0.1);
  // One frame of half a second gives 1 / 0.5 = 2 frames per second.
  samples.Add(now, 0.5, &slow);
  FrameSummary early = samples.Summarize(now);
  EXPECT_EQ(early.frames, 1);
  EXPECT_DOUBLE_EQ(early.worstFrameSeconds, 0.5);
  EXPECT_DOUBLE_EQ(early.framesPerSecond, 2.0);

  FrameTiming steady = Timing(0.002, 0.004, 0.008);
  // 75 frames of 0.02 s bring the clock from 0.5 to 2.0, and the last second then holds 50 of
  // them. Odd frames pass no timing; if they counted as zeros, the physics mean would be 0.001
  // instead of 0.002.
  for (int i = 0; i < 75; ++i) {
    now += 0.02;
    samples.Add(now, 0.02, i % 2 == 0 ? &steady : nullptr);
  }
  FrameSummary s = samples.Summarize(now);
  EXPECT_EQ(s.frames, 50) << "only the last second";
  EXPECT_NEAR(s.framesPerSecond, 50.0, 1e-6);
  EXPECT_NEAR(s.meanFrameSeconds, 0.02, 1e-9);
  EXPECT_NEAR(s.worstFrameSeconds, 0.02, 1e-9) << "the slow frame is more than a second old";
  EXPECT_NEAR(s.physicsSeconds, 0.002, 1e-9) << "means over the timed frames only";
  EXPECT_NEAR(s.updateSeconds, 0.004, 1e-9);
  EXPECT_NEAR(s.renderSeconds, 0.008, 1e-9);

  // With each sample too old, the rate must come out as 0, not as a division by no time.
  FrameSummary later = samples.Summarize(now + 5);
  EXPECT_EQ(later.frames, 0);
  EXPECT_EQ(later.framesPerSecond, 0);
}

}  // namespace
}  // namespace platform::overlay
