#include "platform/device/haptics.h"

#include <gtest/gtest.h>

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

}  // namespace
