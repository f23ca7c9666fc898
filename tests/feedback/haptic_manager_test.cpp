/*
 * Checks which requests to HapticManager reach the platform's haptic service, judged by the record
 * the service keeps. Requests are filtered by a minimum interval in game time and by a mute
 * switch, and the kinds of request differ in which filter they obey. The service is static and
 * shared by all tests, so the fixture clears the record before it creates the manager, which
 * initialises the service.
 */
#include "feedback/haptic_manager.h"

#include <gtest/gtest.h>

#include "platform/scene/world.h"

namespace {

using platform::HapticRequestType;
using platform::Haptics;

class HapticManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Haptics::ClearRecord();
    manager = &world.CreateObject("Haptics").AddComponent<HapticManager>();
  }
  // Advances game time to `seconds` in 10 ms frames.
  void At(float seconds) {
    while (platform::Time::Now() + 1e-4f < seconds) world.Frame(0.01f);
  }
  // Counts requests that got through; dropped ones leave no entry.
  std::size_t Pulses() const { return Haptics::Record().size(); }

  platform::World world;
  HapticManager* manager = nullptr;
};

TEST_F(HapticManagerTest, InitialisesTheServiceOnCreationAndReleasesItWhenDisabled) {
  EXPECT_TRUE(Haptics::IsInitialized());
  manager->SetEnabled(false);
  EXPECT_FALSE(Haptics::IsInitialized());
  manager->SetEnabled(true);
  EXPECT_FALSE(Haptics::IsInitialized()) << "not initialised again on a later enable";
}

TEST_F(HapticManagerTest, IntervalDropsRequestsWithoutMovingTheCheckpoint) {
  manager->Vibrate(HapticKind::Selection);
  // At() takes a point in time, not a duration, so At(0.11f) below adds only 0.06 s.
  At(0.05f);
  manager->Vibrate(HapticKind::Warning);
  At(0.11f);
  // 0.11 s after the accepted request at 0, but only 0.06 s after the dropped one. It gets through
  // because the dropped request did not restart the interval.
  manager->Vibrate(HapticKind::Success);
  ASSERT_EQ(Pulses(), 2u);
  EXPECT_EQ(Haptics::Record()[0].kind, HapticKind::Selection);
  EXPECT_EQ(Haptics::Record()[1].kind, HapticKind::Success);
  EXPECT_FALSE(Haptics::Record()[1].fallbackToVibration);
}

TEST_F(HapticManagerTest, MuteSilencesKindsButNotPlainOrDeviceVibration) {
  manager->Mute();
  manager->TriggerSelection();
  manager->TriggerSuccess();
  manager->TriggerWarning();
  manager->TriggerFailure();
  manager->TriggerLightImpact();
  manager->TriggerMediumImpact();
  manager->TriggerHeavyImpact();
  EXPECT_EQ(Pulses(), 0u);
  // Plain vibration obeys the interval, yet it passes here with no time gone by, so the muted
  // requests above did not start one.
  manager->TriggerVibrate();
  manager->TriggerDefault();
  ASSERT_EQ(Pulses(), 2u);
  EXPECT_EQ(Haptics::Record()[0].type, HapticRequestType::Vibration);
  EXPECT_EQ(Haptics::Record()[1].type, HapticRequestType::DeviceVibration);
}

TEST_F(HapticManagerTest, PlainVibrationKeepsTheIntervalAndDeviceVibrationIgnoresIt) {
  manager->TriggerVibrate();
  manager->TriggerVibrate();
  // Dropped like the second plain vibration: kinds and plain vibration share one interval. The
  // three pulses are the first call and the two device vibrations.
  manager->TriggerLightImpact();
  manager->TriggerDefault();
  manager->TriggerDefault();
  ASSERT_EQ(Pulses(), 3u);
  EXPECT_EQ(Haptics::Record()[1].type, HapticRequestType::DeviceVibration);
}

TEST_F(HapticManagerTest, PausedGameTimeHoldsTheInterval) {
  manager->TriggerHeavyImpact();
  platform::Time::SetTimeScale(0);
  // 30 frames of 0.02 s are 0.6 s of frame time, but with a time scale of 0 the game clock stands
  // still and the interval never ends.
  for (int i = 0; i < 30; ++i) world.Frame(0.02f);
  manager->TriggerHeavyImpact();
  EXPECT_EQ(Pulses(), 1u);
}

TEST_F(HapticManagerTest, ToggleMuteTwiceRestoresTheSwitch) {
  EXPECT_FALSE(manager->Muted());
  manager->ToggleMute();
  EXPECT_TRUE(manager->Muted());
  manager->ToggleMute();
  EXPECT_FALSE(manager->Muted());
  manager->SetMuted(true);
  manager->UnMute();
  EXPECT_FALSE(manager->Muted());
}

TEST(HapticsServiceTest, ControllerRumbleGetsPulsesOnlyWhileInitialised) {
  int rumbles = 0;
  Haptics::SetRumbleOutput([&](float, float, int ms) {
    EXPECT_GT(ms, 0);
    ++rumbles;
  });
  // An earlier test may have left the service initialised, so the state is set explicitly.
  Haptics::Release();
  Haptics::Play(HapticKind::Success, false);
  Haptics::Initialize();
  Haptics::Play(HapticKind::Success, false);
  Haptics::Vibrate();
  Haptics::Release();
  // Device vibration rumbles even after the release. The three rumbles are this one and the two
  // calls made while initialised; the very first Play gave none.
  Haptics::DeviceVibrate();
  EXPECT_EQ(rumbles, 3);
  // The callback refers to a local variable and the service outlives the test, so it has to be
  // removed before returning.
  Haptics::SetRumbleOutput(nullptr);
}

}  // namespace
