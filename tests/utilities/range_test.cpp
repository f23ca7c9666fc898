/*
 * Tests the ranges that hold a Min and a Max and draw random values between them, for int, float
 * and vectors. Draws come from the shared platform generator, which the fixture seeds before each
 * test so that checks on their spread repeat exactly. The later tests compare draws with ones made
 * by hand from the same generator state, then let a visitor write the bounds through Describe, the
 * way stored data would be loaded.
 */
#include "utilities/range.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/random.h"

namespace {

constexpr int DRAWS = 2000;

class RangeTest : public ::testing::Test {
 protected:
  void SetUp() override { platform::Random::InitState(1234); }
};

TEST_F(RangeTest, IntDrawsCoverMinToBelowMax) {
  const RangeInt range(-2, 3);
  std::set<int> seen;
  for (int i = 0; i < DRAWS; ++i) seen.insert(range.GetRandom());
  // Max is exclusive for ints, so 3 must not appear. With five possible values, 2000 draws are
  // plenty to meet each of them.
  EXPECT_EQ(seen, (std::set<int>{-2, -1, 0, 1, 2}));
}

TEST_F(RangeTest, IntWithoutRoomAboveMinGivesMin) {
  struct Case {
    int min, max, expected;
  };
  // 0..1 leaves only 0 because Max is exclusive. The inverted range 5..2 also falls back to Min
  // instead of failing or swapping the bounds.
  for (const Case& c : {Case{3, 3, 3}, Case{0, 1, 0}, Case{5, 2, 5}, Case{-4, -4, -4}}) {
    const RangeInt range(c.min, c.max);
    for (int i = 0; i < 50; ++i) ASSERT_EQ(range.GetRandom(), c.expected) << c.min << ".." << c.max;
  }
}

TEST_F(RangeTest, FloatDrawsStayInsideAndSpreadAcrossTheBounds) {
  const RangeFloat range(1.0f, 5.0f);
  float lowest = 5.0f, highest = 1.0f;
  for (int i = 0; i < DRAWS; ++i) {
    const float value = range.GetRandom();
    ASSERT_GE(value, 1.0f);
    ASSERT_LE(value, 5.0f);
    lowest = std::min(lowest, value);
    highest = std::max(highest, value);
  }
  // Each outer strip of 0.05 is 1.25 % of the width of 4, so about 25 of the 2000 draws are
  // expected in it.
  EXPECT_LT(lowest, 1.05f);
  EXPECT_GT(highest, 4.95f);
}

TEST_F(RangeTest, FloatWithEqualBoundsGivesThatValue) {
  const RangeFloat range(2.0f, 2.0f);
  for (int i = 0; i < 50; ++i) ASSERT_EQ(range.GetRandom(), 2.0f);
}

TEST_F(RangeTest, ClampLimitsToTheBounds) {
  const RangeFloat range(1.0f, 5.0f);
  EXPECT_EQ(range.Clamp(7.0f), 5.0f);
  EXPECT_EQ(range.Clamp(-1.0f), 1.0f);
  EXPECT_EQ(range.Clamp(3.5f), 3.5f);
  EXPECT_EQ(range.Clamp(1.0f), 1.0f);
  EXPECT_EQ(range.Clamp(5.0f), 5.0f);
}

TEST_F(RangeTest, PointOnLineMovesAllComponentsTogether) {
  RangeVector3 diagonal;
  diagonal.Min = {1, 1, 1};
  diagonal.Max = {2, 2, 2};
  bool anyUnequal = false;
  for (int i = 0; i < 200; ++i) {
    const glm::vec3 p = diagonal.GetRandomPointOnLine();
    ASSERT_EQ(p.x, p.y);
    ASSERT_EQ(p.y, p.z);
    ASSERT_GE(p.x, 1.0f);
    ASSERT_LE(p.x, 2.0f);
    const glm::vec3 q = diagonal.GetRandom();
    // Separate draws may match now and then, so one unequal point among the 200 is enough.
    anyUnequal = anyUnequal || q.x != q.y || q.y != q.z;
  }
  EXPECT_TRUE(anyUnequal) << "GetRandom draws each component on its own";

  // Off the diagonal: the point is Min + (Max - Min) * t for one t.
  const RangeVector2 line({-1, 10}, {3, 2});
  for (int i = 0; i < 200; ++i) {
    const glm::vec2 p = line.GetRandomPointOnLine();
    // Recovers t from x, which runs from -1 to 3, and predicts y from it. For example x = 1 gives
    // t = 0.5 and y = 6. Independent draws for the two axes would not fit the line.
    const float t = (p.x + 1.0f) / 4.0f;
    ASSERT_GE(t, 0.0f);
    ASSERT_LE(t, 1.0f);
    ASSERT_NEAR(p.y, 10.0f - 8.0f * t, 1e-4f);
  }
}

TEST_F(RangeTest, VectorDrawsUseEachAxisBoundsInOrderXYZ) {
  const RangeVector3 range({0, 10, -5}, {1, 20, -4});
  const RangeVector2 flat({-3, 100}, {-2, 101});

  // The same draws made by hand from the shared generator, axis by axis.
  const platform::Random::State start = platform::Random::GetState();
  const glm::vec3 drawn = range.GetRandom();
  const glm::vec2 drawnFlat = flat.GetRandom();
  // Rewinding the generator makes the manual draws use the same sequence. They must follow the
  // same order, x, y, z and then the flat range's x, y, since every draw advances the state; the
  // results can then be compared exactly.
  platform::Random::SetState(start);
  const float x = platform::Random::Range(0.0f, 1.0f);
  const float y = platform::Random::Range(10.0f, 20.0f);
  const float z = platform::Random::Range(-5.0f, -4.0f);
  const float fx = platform::Random::Range(-3.0f, -2.0f);
  const float fy = platform::Random::Range(100.0f, 101.0f);
  EXPECT_EQ(drawn, glm::vec3(x, y, z));
  EXPECT_EQ(drawnFlat, glm::vec2(fx, fy));
}

TEST_F(RangeTest, DefaultBoundsAreZero) {
  EXPECT_EQ(RangeFloat().GetRandom(), 0.0f);
  EXPECT_EQ(RangeInt().GetRandom(), 0);
  EXPECT_EQ(RangeVector2().GetRandom(), glm::vec2(0.0f));
  EXPECT_EQ(RangeVector3().GetRandomPointOnLine(), glm::vec3(0.0f));
}

// Records the field names it is shown and writes new values into them, as a
// scene-file reader would.
class LoadingVisitor : public platform::FieldVisitor {
 public:
  using platform::FieldVisitor::Visit;
  // Names in the order visited; the size also tells the overloads below which field they are at.
  // The using declaration above keeps the base overloads visible that these overrides would
  // otherwise hide.
  std::vector<std::string> names;
  void Visit(const char* name, float& value) override {
    names.push_back(name);
    // The first field gets -1.5 and later ones 4, so swapped bounds would show.
    value = names.size() == 1 ? -1.5f : 4.0f;
  }
  void Visit(const char* name, int& value) override {
    names.push_back(name);
    // The name is pushed first, so the count starts at 1 and the fields receive 10, then 20.
    value = static_cast<int>(names.size()) * 10;
  }
  void Visit(const char* name, glm::vec3& value) override {
    names.push_back(name);
    value = glm::vec3(static_cast<float>(names.size()));
  }
};

TEST_F(RangeTest, FieldsAreDescribedAsMinThenMax) {
  const std::vector<std::string> minMax{"Min", "Max"};

  RangeFloat f;
  LoadingVisitor fv;
  platform::Serializable& record = f;
  // Called through the base reference to show that a reader knowing only Serializable reaches the
  // range's own fields.
  record.Describe(fv);
  EXPECT_EQ(fv.names, minMax);
  EXPECT_EQ(f.Min, -1.5f);
  EXPECT_EQ(f.Max, 4.0f);

  RangeInt i;
  LoadingVisitor iv;
  i.Describe(iv);
  EXPECT_EQ(iv.names, minMax);
  EXPECT_EQ(i.Min, 10);
  EXPECT_EQ(i.Max, 20);

  RangeVector3 v;
  LoadingVisitor vv;
  v.Describe(vv);
  EXPECT_EQ(vv.names, minMax);
  EXPECT_EQ(v.Min, glm::vec3(1.0f));
  EXPECT_EQ(v.Max, glm::vec3(2.0f));
}

// Ranges are fields of components, and components are copied with their objects.
static_assert(std::is_copy_constructible_v<RangeFloat> && std::is_copy_assignable_v<RangeFloat>);
static_assert(std::is_copy_constructible_v<RangeInt> && std::is_copy_assignable_v<RangeInt>);
static_assert(std::is_copy_constructible_v<RangeVector2> && std::is_copy_assignable_v<RangeVector2>);
static_assert(std::is_copy_constructible_v<RangeVector3> && std::is_copy_assignable_v<RangeVector3>);

}  // namespace
