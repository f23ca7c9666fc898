#include "platform/device/haptics.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace {

using platform::HapticKind;
using platform::Haptics;

// The record kept every request for ever: 3 500 after ten levels.
TEST(HapticsTest, TheRecordKeepsOnlyTheLatestRequestsInOrder) {
  Haptics::ClearRecord();
  const std::size_t extra = 100;
  for (std::size_t i = 0; i < Haptics::MAX_RECORD + extra; ++i) {
    Haptics::Play(static_cast<HapticKind>(i % 7), i % 2 == 0);
  }
  Haptics::Vibrate();
  const auto& record = Haptics::Record();
  ASSERT_EQ(record.size(), Haptics::MAX_RECORD);
  // The oldest kept is request number extra + 1 (the first extra + 1 went).
  EXPECT_EQ(record.front().kind, static_cast<HapticKind>((extra + 1) % 7));
  EXPECT_EQ(record.front().fallbackToVibration, (extra + 1) % 2 == 0);
  EXPECT_EQ(record[record.size() - 2].kind, static_cast<HapticKind>((Haptics::MAX_RECORD + extra - 1) % 7));
  EXPECT_EQ(record.back().type, platform::HapticRequestType::Vibration);
  Haptics::ClearRecord();
  EXPECT_TRUE(Haptics::Record().empty());
}

// A phone tells the kinds apart only by their patterns: each its own, short,
// and a form the browser's vibrate() plays (on, off, ..., ending on).
TEST(HapticsTest, EveryKindHasItsOwnShortMotorPattern) {
  std::set<platform::VibrationPattern> seen;
  for (int k = 0; k <= static_cast<int>(HapticKind::HeavyImpact); ++k) {
    const platform::VibrationPattern pattern = platform::VibrationPatternOf(static_cast<HapticKind>(k));
    SCOPED_TRACE(k);
    ASSERT_FALSE(pattern.empty());
    EXPECT_EQ(pattern.size() % 2, 1u);
    int total = 0;
    for (int ms : pattern) {
      EXPECT_GT(ms, 0);
      total += ms;
    }
    EXPECT_LE(total, 400);
    EXPECT_TRUE(seen.insert(pattern).second);
  }
  // The impacts grow with their weight.
  EXPECT_LT(platform::VibrationPatternOf(HapticKind::LightImpact)[0],
            platform::VibrationPatternOf(HapticKind::MediumImpact)[0]);
  EXPECT_LT(platform::VibrationPatternOf(HapticKind::MediumImpact)[0],
            platform::VibrationPatternOf(HapticKind::HeavyImpact)[0]);
}

// The phone's motor follows the service's enable switch as the rumble does:
// pulses and plain vibrations only while initialised, the device's own always.
TEST(HapticsTest, TheMotorGetsEachKindsPatternOnlyWhileInitialised) {
  std::vector<platform::VibrationPattern> sent;
  Haptics::SetPatternOutput([&](const platform::VibrationPattern& pattern) { sent.push_back(pattern); });
  Haptics::Release();
  Haptics::Play(HapticKind::Failure, false);
  Haptics::Vibrate();
  EXPECT_TRUE(sent.empty());
  Haptics::Initialize();
  Haptics::Play(HapticKind::Success, false);
  Haptics::Vibrate();
  Haptics::Release();
  Haptics::DeviceVibrate();
  Haptics::SetPatternOutput(nullptr);
  ASSERT_EQ(sent.size(), 3u);
  EXPECT_EQ(sent[0], platform::VibrationPatternOf(HapticKind::Success));
  EXPECT_EQ(sent[1].size(), 1u);
  EXPECT_EQ(sent[2].size(), 1u);
  EXPECT_GT(sent[2][0], sent[1][0]);
}

}  // namespace
