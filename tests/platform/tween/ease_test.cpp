#include "platform/tween/ease.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace platform {
namespace {

std::vector<Ease> AllEases() {
  std::vector<Ease> all;
  for (int i = 0; i < EASE_COUNT; ++i) all.push_back(static_cast<Ease>(i));
  return all;
}

// The "In" member of each family and the two curves made from it.
struct Family {
  Ease in, out, inOut;
};
const Family kFamilies[] = {
    {Ease::InSine, Ease::OutSine, Ease::InOutSine},          {Ease::InQuad, Ease::OutQuad, Ease::InOutQuad},
    {Ease::InCubic, Ease::OutCubic, Ease::InOutCubic},       {Ease::InQuart, Ease::OutQuart, Ease::InOutQuart},
    {Ease::InQuint, Ease::OutQuint, Ease::InOutQuint},       {Ease::InExpo, Ease::OutExpo, Ease::InOutExpo},
    {Ease::InCirc, Ease::OutCirc, Ease::InOutCirc},          {Ease::InBack, Ease::OutBack, Ease::InOutBack},
    {Ease::InElastic, Ease::OutElastic, Ease::InOutElastic}, {Ease::InBounce, Ease::OutBounce, Ease::InOutBounce},
};

TEST(EaseTest, EveryCurveStartsAtZeroAndEndsAtOneExactly) {
  for (Ease e : AllEases()) {
    SCOPED_TRACE(EaseName(e));
    EXPECT_EQ(EaseValue(e, 0.0f), 0.0f);
    EXPECT_EQ(EaseValue(e, 1.0f), 1.0f);
    // Progress outside 0..1 is held at the ends.
    EXPECT_EQ(EaseValue(e, -0.5f), 0.0f);
    EXPECT_EQ(EaseValue(e, 1.5f), 1.0f);
    // And the curves run into their ends without a jump.
    EXPECT_NEAR(EaseValue(e, 1e-6f), 0.0f, 0.01f);
    EXPECT_NEAR(EaseValue(e, 1 - 1e-6f), 1.0f, 0.01f);
  }
}

TEST(EaseTest, OutAndInOutAreMadeFromTheInCurve) {
  for (const Family& f : kFamilies) {
    SCOPED_TRACE(EaseName(f.in));
    // Back and Elastic take a wider overshoot and a longer period for
    // their InOut, as is usual; the halves are still point-symmetric.
    const bool ownInOut = f.in == Ease::InBack || f.in == Ease::InElastic;
    for (float t = 0.05f; t < 1.0f; t += 0.05f) {
      EXPECT_NEAR(EaseValue(f.out, t), 1 - EaseValue(f.in, 1 - t), 1e-4f) << "t " << t;
      EXPECT_NEAR(EaseValue(f.inOut, t), 1 - EaseValue(f.inOut, 1 - t), 1e-4f) << "t " << t;
      if (ownInOut) continue;
      float half = t < 0.5f ? EaseValue(f.in, 2 * t) / 2 : 1 - EaseValue(f.in, 2 - 2 * t) / 2;
      EXPECT_NEAR(EaseValue(f.inOut, t), half, 1e-4f) << "t " << t;
    }
  }
}

TEST(EaseTest, CurvesWithoutOvershootRiseSteadilyWithinZeroToOne) {
  for (Ease e : AllEases()) {
    bool overshoots = e == Ease::InBack || e == Ease::OutBack || e == Ease::InOutBack || e == Ease::InElastic ||
                      e == Ease::OutElastic || e == Ease::InOutElastic;
    bool bounces = e == Ease::InBounce || e == Ease::OutBounce || e == Ease::InOutBounce;
    if (overshoots || bounces) continue;
    SCOPED_TRACE(EaseName(e));
    float last = 0;
    for (int i = 1; i <= 100; ++i) {
      float v = EaseValue(e, static_cast<float>(i) / 100);
      EXPECT_GE(v, last - 1e-6f);
      EXPECT_LE(v, 1.0f);
      last = v;
    }
  }
}

TEST(EaseTest, KnownPoints) {
  EXPECT_FLOAT_EQ(EaseValue(Ease::Linear, 0.3f), 0.3f);
  EXPECT_FLOAT_EQ(EaseValue(Ease::InQuad, 0.5f), 0.25f);
  EXPECT_FLOAT_EQ(EaseValue(Ease::OutQuad, 0.5f), 0.75f);
  EXPECT_FLOAT_EQ(EaseValue(Ease::InCubic, 0.5f), 0.125f);
  EXPECT_FLOAT_EQ(EaseValue(Ease::InOutSine, 0.5f), 0.5f);
  EXPECT_NEAR(EaseValue(Ease::OutSine, 0.5f), std::sqrt(0.5f), 1e-6f);
  // Back overshoots the end by about 10% and dips by as much at the start.
  float peak = 0, dip = 0;
  for (int i = 0; i <= 1000; ++i) {
    peak = std::max(peak, EaseValue(Ease::OutBack, i / 1000.0f));
    dip = std::min(dip, EaseValue(Ease::InBack, i / 1000.0f));
  }
  EXPECT_NEAR(peak, 1.1f, 0.01f);
  EXPECT_NEAR(dip, -0.1f, 0.01f);
  // Bounce touches the end between bounces.
  EXPECT_NEAR(EaseValue(Ease::OutBounce, 1 / 2.75f), 1.0f, 1e-5f);
  EXPECT_NEAR(EaseValue(Ease::OutBounce, 2 / 2.75f), 1.0f, 1e-5f);
}

TEST(EaseTest, NamesFollowTheEnum) {
  EXPECT_STREQ(EaseName(Ease::Linear), "Linear");
  EXPECT_STREQ(EaseName(Ease::OutQuad), "OutQuad");
  EXPECT_STREQ(EaseName(Ease::InOutBounce), "InOutBounce");
  EXPECT_STREQ(EaseName(Ease::InElastic), "InElastic");
}

// Sign changes of the punch shape sampled finely: one oscillation is a
// swing forward and one back.
int SignChanges(int vibrato, float elasticity) {
  int changes = 0;
  float last = 0;
  for (int i = 1; i < 10000; ++i) {
    float v = PunchCurve(i / 10000.0f, vibrato, elasticity);
    if (v != 0 && last != 0 && (v > 0) != (last > 0)) ++changes;
    if (v != 0) last = v;
  }
  return changes;
}

TEST(PunchCurveTest, OscillatesVibratoTimesWithinItsStrengthAndEndsAtZero) {
  for (int vibrato : {1, 6, 10}) {
    SCOPED_TRACE(vibrato);
    EXPECT_EQ(PunchCurve(0, vibrato, 1), 0.0f);
    EXPECT_EQ(PunchCurve(1, vibrato, 1), 0.0f);
    EXPECT_EQ(SignChanges(vibrato, 1), 2 * vibrato - 1);
    float lo = 0, hi = 0;
    for (int i = 0; i <= 10000; ++i) {
      float v = PunchCurve(i / 10000.0f, vibrato, 1);
      lo = std::min(lo, v);
      hi = std::max(hi, v);
      // The amplitude falls to 0 at the end.
      EXPECT_LE(std::abs(v), 1 - i / 10000.0f + 1e-6f);
    }
    EXPECT_GT(hi, 0.5f);
    EXPECT_LT(lo, -0.2f);
  }
  // At least one oscillation whatever is asked.
  EXPECT_EQ(SignChanges(0, 1), 1);
}

TEST(PunchCurveTest, ElasticityScalesTheSwingBackPastTheStart) {
  float lowRigid = 0, lowHalf = 0, lowFull = 0;
  for (int i = 0; i <= 10000; ++i) {
    float t = i / 10000.0f;
    lowRigid = std::min(lowRigid, PunchCurve(t, 4, 0));
    lowHalf = std::min(lowHalf, PunchCurve(t, 4, 0.5f));
    lowFull = std::min(lowFull, PunchCurve(t, 4, 1));
    // The first swing of each oscillation goes toward the strength, whatever the elasticity.
    EXPECT_EQ(PunchCurve(t, 4, 0) > 0, PunchCurve(t, 4, 1) > 0);
  }
  EXPECT_EQ(lowRigid, 0.0f);
  EXPECT_NEAR(lowHalf, lowFull / 2, 1e-4f);
  EXPECT_LT(lowFull, -0.5f);
}

}  // namespace
}  // namespace platform
