/*
 * Steps a simulated world to chosen game times and compares a cooldown's finished flag, elapsed
 * time and time left with values worked out by hand. The cooldown is handed no clock: it follows
 * the one behind the static Time functions, which moves as the world runs frames. A test therefore
 * sets up a world, resets the cooldown, advances the world and reads the cooldown again. The last
 * test leaves the clock alone and checks the field that the cooldown shows to a visitor.
 */
#include "core/cooldown.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/scene/time.h"
#include "platform/scene/world.h"

namespace {

using Hypercasual::Core::Cooldown;
using Hypercasual::Core::ICooldown;
using platform::Time;

// Frames of 0.25 s add up to the wanted game time exactly.
void AdvanceTo(platform::World& world, float gameTime) {
  while (Time::Now() + 0.25f <= gameTime) world.Frame(0.25f);
  // A shorter last frame covers what quarter steps cannot: from 10 to 11.9, seven steps reach
  // 11.75 and this one adds about 0.15. A time already passed runs no frame.
  if (Time::Now() < gameTime) world.Frame(gameTime - Time::Now());
}

TEST(CooldownTest, TwoSecondsResetAtGameTimeTen) {
  platform::World world;
  AdvanceTo(world, 10.0f);
  ASSERT_EQ(Time::Now(), 10.0f);
  Cooldown cooldown(2.0f, 0.0f);
  ICooldown& asInterface = cooldown;
  asInterface.Reset();
  EXPECT_EQ(cooldown.ResetTime_(), 10.0f);

  AdvanceTo(world, 11.9f);
  EXPECT_FALSE(asInterface._Finished());
  EXPECT_NEAR(cooldown.GetTimeLeft(), 0.1f, 1e-5f);

  AdvanceTo(world, 12.0f);
  // The end itself counts as finished: 2 seconds elapsed against a length of 2.
  EXPECT_TRUE(asInterface._Finished());

  AdvanceTo(world, 13.0f);
  EXPECT_TRUE(cooldown._Finished());
  EXPECT_FLOAT_EQ(cooldown.GetElapsedTime(), 3.0f);
  // Time left is not clamped at zero: 2 - 3 = -1.
  EXPECT_FLOAT_EQ(cooldown.GetTimeLeft(), -1.0f);
}

TEST(CooldownTest, FinishLeavesNoTimeLeftEvenWhereFloatsRound) {
  platform::World world;
  // 10.5 - 0.7 and similar differences round in float; the cooldown must
  // still read finished with exactly nothing left right after Finish().
  for (float now : {10.5f, 12.75f, 37.25f, 100.0f}) {
    AdvanceTo(world, now);
    for (float target : {2.0f, 0.7f, 0.1f, 0.3f, 2.2f}) {
      // Lengths such as 0.7 and 0.1 have no exact binary form, so the exact comparisons below
      // would expose any rounding remainder.
      Cooldown cooldown(target, 0.0f);
      cooldown.Reset();
      ASSERT_FALSE(cooldown._Finished()) << now << " " << target;
      cooldown.Finish();
      EXPECT_TRUE(cooldown._Finished()) << now << " " << target;
      EXPECT_EQ(cooldown.GetTimeLeft(), 0.0f) << now << " " << target;
      EXPECT_EQ(cooldown.GetElapsedTime(), target) << now << " " << target;
    }
  }
}

TEST(CooldownTest, FinishAtTenAndAHalfMovesTheResetTimeBack) {
  platform::World world;
  AdvanceTo(world, 10.5f);
  Cooldown cooldown(2.0f, 0.0f);
  cooldown.Reset();
  cooldown.Finish();
  EXPECT_TRUE(cooldown._Finished());
  EXPECT_EQ(cooldown.GetTimeLeft(), 0.0f);
  // 10.5 - 2 = 8.5, and all three values are exact in float.
  EXPECT_EQ(cooldown.ResetTime_(), 8.5f);
}

TEST(CooldownTest, FollowsScaledGameTimeNotRealTime) {
  platform::World world;
  Cooldown cooldown(1.5f, 0.0f);
  cooldown.Reset();
  Time::SetTimeScale(0.5f);
  world.RunFor(2.0f, 0.25f);  // 1 game second
  EXPECT_FALSE(cooldown._Finished());
  EXPECT_FLOAT_EQ(cooldown.GetElapsedTime(), 1.0f);
  Time::SetTimeScale(0.0f);
  // At scale 0 these five real seconds add no game time, so elapsed stays at 1 of 1.5.
  world.RunFor(5.0f, 0.25f);
  EXPECT_FALSE(cooldown._Finished());
  Time::SetTimeScale(0.5f);
  world.RunFor(1.0f, 0.25f);
  EXPECT_TRUE(cooldown._Finished());
}

TEST(CooldownTest, ResetWithANewLengthStartsOverWithThatLength) {
  platform::World world;
  Cooldown cooldown(1.0f, 0.0f);
  AdvanceTo(world, 3.0f);
  cooldown.Reset(5.0f);
  EXPECT_EQ(cooldown.TargetElapsedTime(), 5.0f);
  EXPECT_EQ(cooldown.ResetTime_(), 3.0f);
  AdvanceTo(world, 7.75f);
  EXPECT_FALSE(cooldown._Finished());
  EXPECT_FLOAT_EQ(cooldown.GetTimeLeft(), 0.25f);
  AdvanceTo(world, 8.0f);
  EXPECT_TRUE(cooldown._Finished());
}

TEST(CooldownTest, ResetTimeStartsAtTheClockStartWhateverInitialTimeSays) {
  platform::World world;
  // The 7 shows up in neither the reset time nor the elapsed time checked below.
  Cooldown cooldown(2.0f, 7.0f);
  EXPECT_EQ(cooldown.ResetTime_(), 0.0f);
  EXPECT_FALSE(cooldown._Finished());
  AdvanceTo(world, 2.0f);
  EXPECT_TRUE(cooldown._Finished());
  EXPECT_FLOAT_EQ(cooldown.GetElapsedTime(), 2.0f);
}

class FloatFields : public platform::FieldVisitor {
 public:
  using platform::FieldVisitor::Visit;
  void Visit(const char* name, float& value) override {
    names.push_back(name);
    // Writing through the reference proves that the visitor reached the cooldown's own length,
    // which turns from 2 into 4.5.
    value = 4.5f;
  }
  std::vector<std::string> names;
};

TEST(CooldownTest, DescribesItsLengthUnderTheAuthoredName) {
  Cooldown cooldown(2.0f, 0.0f);
  FloatFields visitor;
  cooldown.Describe(visitor);
  EXPECT_EQ(visitor.names, std::vector<std::string>{"_tagetElapsedTime"});
  EXPECT_EQ(cooldown.TargetElapsedTime(), 4.5f);
}

}  // namespace
