/*
 * Tests the vector helpers, the launch calculation for a thrown body, and the drawing of its path.
 * The launch tests take an origin, a destination, an apex height above the origin and a signed
 * vertical gravity, and then fly the result through the equation of motion to see where it
 * arrives. The drawing tests pass a launch to DrawPath and read the segments back from the shared
 * debug line list, which the fixture empties around each test.
 */
#include "utilities/math_util.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>

#include "platform/debug_draw.h"

namespace {

using Hypercasual::Core::KinematicEquations;
using LaunchData = KinematicEquations::LaunchData;

void ExpectNear(glm::vec3 actual, glm::vec3 expected, float tolerance = 1e-5f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST(MathUtilTest, DirectionFromAngleOnTheGroundPlane) {
  const float half = std::sqrt(0.5f);
  struct Case {
    float angle, local;
    glm::vec3 expected;
  };
  // The two angles are added, and the sum is measured from +Z towards +X, i.e. (sin, 0, cos). So
  // 30 + 60 = 90 gives (1, 0, 0), and 450 wraps round to the same direction.
  for (const Case& c :
       {Case{0, 0, {0, 0, 1}}, Case{90, 0, {1, 0, 0}}, Case{30, 60, {1, 0, 0}}, Case{180, 0, {0, 0, -1}},
        Case{-90, 0, {-1, 0, 0}}, Case{0, 45, {half, 0, half}}, Case{450, 0, {1, 0, 0}}}) {
    SCOPED_TRACE(testing::Message() << c.angle << " + " << c.local);
    ExpectNear(MathUtil::GetDirectionFromAngle(c.angle, c.local), c.expected);
  }
}

TEST(MathUtilTest, ProjectionIsTheCosineBetweenDirections) {
  struct Case2 {
    glm::vec2 lhs, rhs;
    float expected;
  };
  // Lengths must cancel out: (3, 3) and (0.5, 0) have dot product 1.5 and lengths of about 4.243
  // and 0.5, giving 0.707. The last row is the zero vector, expected to give 0.
  for (const Case2& c : {Case2{{1, 0}, {0, 5}, 0}, Case2{{2, 0}, {3, 0}, 1}, Case2{{1, 0}, {-4, 0}, -1},
                         Case2{{3, 3}, {0.5f, 0}, std::sqrt(0.5f)}, Case2{{0, 0}, {1, 0}, 0}}) {
    EXPECT_NEAR(MathUtil::GetProjectionValue(c.lhs, c.rhs), c.expected, 1e-6f)
        << "(" << c.lhs.x << ", " << c.lhs.y << ") . (" << c.rhs.x << ", " << c.rhs.y << ")";
  }
  EXPECT_NEAR(MathUtil::GetProjectionValue(glm::vec3(0, 0, 7), glm::vec3(0, 2, 2)), std::sqrt(0.5f), 1e-6f);
  EXPECT_NEAR(MathUtil::GetProjectionValue(glm::vec3(1, 2, 3), glm::vec3(-2, -4, -6)), -1.0f, 1e-6f);
  // A zero vector has no direction: 0 rather than NaN.
  EXPECT_EQ(MathUtil::GetProjectionValue(glm::vec3(0), glm::vec3(1, 0, 0)), 0.0f);
}

TEST(MathUtilTest, ProjectionOfParallelVectorsNeverPassesOne) {
  // Rounding in the division by the lengths can push a cosine slightly above 1, and acos of such a
  // value is NaN. The upper limit is therefore checked exactly, without a tolerance, over many
  // magnitudes.
  for (float s = 0.1f; s < 100.0f; s *= 1.7f) {
    const glm::vec3 v(s * 0.3f, s * 1.1f, s * -0.7f);
    const float p = MathUtil::GetProjectionValue(v, v * 3.3f);
    ASSERT_LE(p, 1.0f);
    ASSERT_NEAR(p, 1.0f, 1e-6f);
  }
}

TEST(KinematicEquationsTest, LevelThrowPeaksAndLandsOnTime) {
  const LaunchData launch = KinematicEquations::CalculateLaunchData({0, 0, 0}, {10, 0, 0}, 5, -10);
  // Rising 5 under gravity 10 needs a speed of sqrt(2 * 10 * 5) = 10 and takes 1 s. The fall back
  // takes another 1 s, so covering 10 along x in 2 s needs a speed of 5.
  ExpectNear(launch.InitialVelocity, {5, 10, 0});
  EXPECT_NEAR(launch.TimeToTarget, 2.0f, 1e-6f);
}

// Flying the computed launch under the same gravity reaches the apex height
// and then the destination, wherever the two points are.
TEST(KinematicEquationsTest, ArcReachesTheApexAndTheDestination) {
  struct Case {
    glm::vec3 origin, destination;
    float height, gravity;
  };
  // The rows cover a target below the origin, one far below, one straight above, and gravity
  // pointing up with a negative height.
  for (const Case& c : {Case{{1, 2, 3}, {-4, 0.5f, 9}, 3, -9.81f}, Case{{0, 5, 0}, {0, -10, 20}, 0.5f, -20},
                        Case{{2, 0, 2}, {2, 4, 2}, 6, -9.81f}, Case{{0, 0, 0}, {0, 0, 10}, -5, 10}}) {
    SCOPED_TRACE(testing::Message() << "height " << c.height << " gravity " << c.gravity);
    const LaunchData launch = KinematicEquations::CalculateLaunchData(c.origin, c.destination, c.height, c.gravity);
    const glm::vec3 g(0, c.gravity, 0);
    const float t = launch.TimeToTarget;
    ExpectNear(c.origin + launch.InitialVelocity * t + g * (t * t / 2), c.destination, 1e-4f);
    // The vertical speed v + g * t is zero here. A time below zero would put the apex before the
    // launch.
    const float apexTime = -launch.InitialVelocity.y / c.gravity;
    EXPECT_GE(apexTime, 0.0f);
    EXPECT_NEAR(c.origin.y + launch.InitialVelocity.y * apexTime + c.gravity * apexTime * apexTime / 2,
                c.origin.y + c.height, 1e-4f);
  }
}

TEST(KinematicEquationsTest, UpsideDownGravityLaunchesDownwards) {
  const LaunchData launch = KinematicEquations::CalculateLaunchData({0, 0, 0}, {0, 0, 10}, -5, 10);
  ExpectNear(launch.InitialVelocity, {0, -10, 5});
  EXPECT_NEAR(launch.TimeToTarget, 2.0f, 1e-6f);
}

TEST(KinematicEquationsTest, UnreachableArcIsNotANumber) {
  // Destination above the apex.
  const LaunchData above = KinematicEquations::CalculateLaunchData({0, 0, 0}, {10, 8, 0}, 5, -10);
  // The fall time from apex 5 to a target at 8 would be sqrt(2 * (8 - 5) / -10), the root of a
  // negative number. The NaN then spreads to the horizontal velocity through the division by the
  // time.
  EXPECT_TRUE(std::isnan(above.TimeToTarget));
  EXPECT_TRUE(std::isnan(above.InitialVelocity.x));
  // Apex below the origin under downward gravity.
  const LaunchData wrongSign = KinematicEquations::CalculateLaunchData({0, 0, 0}, {10, -8, 0}, -5, -10);
  // Here the launch speed itself would be sqrt(-2 * -10 * -5), again the root of a negative
  // number.
  EXPECT_TRUE(std::isnan(wrongSign.TimeToTarget));
  EXPECT_TRUE(std::isnan(wrongSign.InitialVelocity.y));
}

TEST(KinematicEquationsTest, TextFormShowsVelocityAndTime) {
  // Velocity components have two decimals, rounded, so -1.239 shows as -1.24; the time is written
  // without trailing zeros.
  EXPECT_EQ(LaunchData({5, 10, 0}, 2).ToString(), "Initial velocity: (5.00, 10.00, 0.00) Time: 2");
  EXPECT_EQ(LaunchData({-1.239f, 0.5f, 3}, 2.5f).ToString(), "Initial velocity: (-1.24, 0.50, 3.00) Time: 2.5");
  std::ostringstream out;
  out << LaunchData({1, 2, 3}, 0.75f);
  EXPECT_EQ(out.str(), "Initial velocity: (1.00, 2.00, 3.00) Time: 0.75");
}

// The line list is static and outlives a test, so it is cleared before and after to keep line
// counts independent of test order.
class DrawPathTest : public ::testing::Test {
 protected:
  void SetUp() override { platform::DebugDraw::Clear(); }
  void TearDown() override { platform::DebugDraw::Clear(); }
};

TEST_F(DrawPathTest, DrawsConnectedSegmentsAlongTheArc) {
  const LaunchData launch({5, 10, 0}, 2);
  KinematicEquations::DrawPath(launch, {0, 0, 0}, -10, 4);
  const auto& lines = platform::DebugDraw::Lines();
  ASSERT_EQ(lines.size(), 4u);
  // t = 0.5, 1, 1.5, 2: y = 10 t - 5 t^2.
  const glm::vec3 expected[] = {{0, 0, 0}, {2.5f, 3.75f, 0}, {5, 5, 0}, {7.5f, 3.75f, 0}, {10, 0, 0}};
  // Four segments need five points, so i + 1 stays inside the array; the size assertion above must
  // hold first.
  for (std::size_t i = 0; i < lines.size(); ++i) {
    SCOPED_TRACE(i);
    ExpectNear(lines[i].from, expected[i]);
    ExpectNear(lines[i].to, expected[i + 1]);
  }
}

TEST_F(DrawPathTest, PathOfACalculatedLaunchEndsAtTheDestination) {
  const glm::vec3 origin(3, 1, -2), destination(-6, 0, 11);
  const LaunchData launch = KinematicEquations::CalculateLaunchData(origin, destination, 4, -9.81f);
  KinematicEquations::DrawPath(launch, origin, -9.81f, 30);
  const auto& lines = platform::DebugDraw::Lines();
  ASSERT_EQ(lines.size(), 30u);
  ExpectNear(lines.front().from, origin);
  ExpectNear(lines.back().to, destination, 1e-4f);
  float highest = origin.y;
  for (std::size_t i = 1; i < lines.size(); ++i) {
    // Exact equality: each segment has to start at the very point where the previous one ended,
    // not at one computed anew with different rounding.
    ASSERT_EQ(lines[i].from, lines[i - 1].to);
    highest = std::max(highest, lines[i].from.y);
  }
  // The samples need not hit the peak. The flight lasts about 1.91 s, so steps are about 0.064 s
  // and the nearest sample is at most about 0.005 below the apex, well within the tolerance.
  EXPECT_NEAR(highest, origin.y + 4, 0.05f);
}

TEST_F(DrawPathTest, NoResolutionDrawsNothing) {
  KinematicEquations::DrawPath(LaunchData({1, 1, 1}, 1), {0, 0, 0}, -10, 0);
  KinematicEquations::DrawPath(LaunchData({1, 1, 1}, 1), {0, 0, 0}, -10, -3);
  EXPECT_TRUE(platform::DebugDraw::Lines().empty());
}

}  // namespace
