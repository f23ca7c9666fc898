/*
 * Checks two conversions for device input: arbitrary raw finger ids become small reusable touch
 * ids, and positions measured from the top left become pixels measured from the bottom left.
 */
#include "platform/input/device_input.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(FingerIdMap, EachNewFingerTakesTheLowestFreeId) {
  FingerIdMap map;
  // Too large for 32 bits, small, and negative: the raw value must not matter.
  const std::int64_t a = 9000000001, b = 42, c = -7, d = 123456789012;
  EXPECT_EQ(map.Press(a), 0);
  EXPECT_EQ(map.Press(b), 1);
  EXPECT_EQ(map.Press(c), 2);
  EXPECT_EQ(map.Press(b), 1) << "a finger already down keeps its id";
  EXPECT_EQ(map.Release(b), 1);
  EXPECT_EQ(map.Find(b), -1);
  EXPECT_EQ(map.Release(b), -1) << "released twice";
  EXPECT_EQ(map.Press(d), 1) << "the freed id comes back first";
  EXPECT_EQ(map.Find(a), 0);
  EXPECT_EQ(map.Find(c), 2);
  EXPECT_EQ(map.Fingers().size(), 3u);
}

TEST(DeviceCoordinates, FlipToBottomLeftPixels) {
  const glm::vec2 screen{540, 960};
  EXPECT_EQ(NormalisedToScreen({0, 0}, screen), glm::vec2(0, 960));
  // y is 960 * (1 - 0.25) = 720.
  EXPECT_EQ(NormalisedToScreen({0.5f, 0.25f}, screen), glm::vec2(270, 720));
  EXPECT_EQ(NormalisedToScreen({1, 1}, screen), glm::vec2(540, 0));
  // A window of 270 x 480 points drawn at 540 x 960 pixels.
  EXPECT_EQ(WindowToScreen({0, 0}, {270, 480}, screen), glm::vec2(0, 960));
  // Two pixels per point: y is 960 - 120 * 2 = 720.
  EXPECT_EQ(WindowToScreen({135, 120}, {270, 480}, screen), glm::vec2(270, 720));
  // A zero window size must not be divided by; y is 960 - 120 = 840.
  EXPECT_EQ(WindowToScreen({135, 120}, {0, 0}, screen), glm::vec2(135, 840)) << "unknown window: points are pixels";
}

}  // namespace
}  // namespace platform
