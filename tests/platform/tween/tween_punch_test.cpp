/*
 * Checks punches, tweens that swing a value around its start and bring it back there. Each test
 * samples the value while the punch runs to bound the swing, then compares the end exactly.
 * Several use steps of a thousandth of a second so the peaks are not missed between samples.
 * Others run a punch beside a scale tween on the same transform, where both effects must add up
 * whichever was made first.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <glm/vec3.hpp>

#include "tween_test_world.h"

namespace platform::tween_test {
namespace {

class TweenPunchTest : public TweenTest {};

TEST_F(TweenPunchTest, APunchStaysWithinItsStrengthAndEndsExactlyWhereItStarted) {
  const glm::vec3 start(1, 2, 3);
  const glm::vec3 strength(0.5f, 0.25f, -0.75f);
  transform.SetLocalScale(start);
  Tween punch = Tweens::PunchScale(transform, strength, 0.5f, 6, 1.0f);
  glm::vec3 reach(0);
  bool firstMoveChecked = false;
  // Stops one step short of the 0.5 s duration, so the punch is still playing afterwards and the
  // 500th step ends it.
  for (int i = 0; i < 499; ++i) {
    world.Frame(0.001f);
    glm::vec3 offset = transform.LocalScale() - start;
    for (int k = 0; k < 3; ++k) {
      EXPECT_LE(std::abs(offset[k]), std::abs(strength[k]) + 1e-5f) << "frame " << i;
      reach[k] = std::max(reach[k], std::abs(offset[k]));
    }
    if (!firstMoveChecked && offset.x != 0) {
      // A product above zero means both have the same sign, which also covers the negative z
      // strength.
      EXPECT_GT(offset.x * strength.x, 0.0f) << "the first swing goes toward the strength";
      EXPECT_GT(offset.z * strength.z, 0.0f);
      firstMoveChecked = true;
    }
  }
  EXPECT_TRUE(punch.IsPlaying());
  for (int k = 0; k < 3; ++k) EXPECT_GT(reach[k], 0.9f * std::abs(strength[k])) << "its first swing nears the strength";
  world.Frame(0.001f);
  EXPECT_EQ(transform.LocalScale(), start);
  EXPECT_FALSE(punch);
}

TEST_F(TweenPunchTest, WithoutElasticityItNeverGoesBackPastTheStart) {
  // The last argument is the elasticity. At 0 the value swings only toward the strength, so y
  // stays at or above 0.
  Tween punch = Tweens::PunchPosition(transform, {0, 1, 0}, 0.4f, 5, 0.0f);
  float highest = 0;
  for (int i = 0; i < 400; ++i) {
    world.Frame(0.001f);
    EXPECT_GE(transform.LocalPosition().y, 0.0f);
    highest = std::max(highest, transform.LocalPosition().y);
  }
  EXPECT_GT(highest, 0.5f);
  EXPECT_EQ(transform.LocalPosition(), glm::vec3(0));
}

// A merge grows a character and punches its scale in the same moment: the
// punch must not pull the scale back to where it was before the growth.
TEST_F(TweenPunchTest, APunchRidesAScaleTweenRunningAtTheSameTime) {
  for (bool punchFirst : {false, true}) {
    SCOPED_TRACE(punchFirst ? "punch made first" : "scale made first");
    transform.SetLocalScale(glm::vec3(1));
    if (punchFirst) Tweens::PunchScale(transform, glm::vec3(0.5f), 0.2f, 10, 1.0f);
    Tweens::Scale(transform, glm::vec3(2), 0.2f);
    if (!punchFirst) Tweens::PunchScale(transform, glm::vec3(0.5f), 0.2f, 10, 1.0f);
    // The scale tween lies between 1 and 2 and the punch adds at most 0.5 either way, which gives
    // the bounds 0.5 and 2.5. Frame 12 ends both.
    for (int i = 0; i < 11; ++i) {
      Frames(1);
      EXPECT_GE(transform.LocalScale().x, 0.5f);
      EXPECT_LE(transform.LocalScale().x, 2.5f);
    }
    Frames(1);
    EXPECT_EQ(transform.LocalScale(), glm::vec3(2));
  }
}

TEST_F(TweenPunchTest, APunchOutlastingAScaleTweenEndsWhereTheScaleTweenLeftIt) {
  Tweens::Scale(transform, glm::vec3(3), 0.1f);
  Tweens::PunchScale(transform, glm::vec3(1), 0.3f, 4, 0.5f);
  // The scale tween ends at frame 6 and the punch at frame 18. A punch that restored its own first
  // reading would end at 1, not 3.
  Frames(18);
  EXPECT_EQ(transform.LocalScale(), glm::vec3(3));
}

TEST_F(TweenPunchTest, AnyValueCanBePunchedThroughAGetterAndASetter) {
  float size = 10;
  Tween punch = Tweens::Punch([&] { return size; }, [&](float v) { size = v; }, 2.0f, 1.0f, 3, 1.0f);
  float lowest = size, highest = size;
  for (int i = 0; i < 59; ++i) {
    Frames(1);
    lowest = std::min(lowest, size);
    highest = std::max(highest, size);
  }
  // A strength of 2 around 10 allows 8 to 12. Passing both 9 and 11 shows that the value swings to
  // both sides.
  EXPECT_GT(highest, 11.0f);
  EXPECT_LT(lowest, 9.0f);
  EXPECT_GE(lowest, 8.0f);
  EXPECT_LE(highest, 12.0f);
  Frames(1);
  EXPECT_EQ(size, 10.0f);
}

}  // namespace
}  // namespace platform::tween_test
