/*
 * Checks the shared random generator: how it is seeded, saved and restored, and the bounds and
 * spread of its integer and float draws. Its state is common to the whole program, so each test
 * starts by seeding it, directly or by building a World. The sequence tests then compare lists of
 * raw draws, while the range tests make many draws and check both the limits and how much of the
 * interval was reached.
 */
#include "platform/random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <set>
#include <vector>

#include "platform/scene/world.h"

namespace platform {
namespace {

// Advances the shared generator by n steps, so two calls match only if the state was the same
// before each.
std::vector<std::uint32_t> Draw(int n) {
  std::vector<std::uint32_t> values;
  for (int i = 0; i < n; ++i) values.push_back(Random::NextUInt());
  return values;
}

TEST(Random, SameSeedGivesTheSameSequence) {
  Random::InitState(42);
  std::vector<std::uint32_t> first = Draw(100);
  Random::InitState(42);
  EXPECT_EQ(Draw(100), first);
  Random::InitState(43);
  EXPECT_NE(Draw(100), first) << "a neighbouring seed must give another stream";
  // Seed 0 is a seed like any other, not a stuck generator.
  Random::InitState(0);
  std::vector<std::uint32_t> zero = Draw(10);
  // More than 9 distinct values out of ten draws means that all ten differ.
  EXPECT_GT(std::set<std::uint32_t>(zero.begin(), zero.end()).size(), 9u);
}

TEST(Random, WorldSeedsTheSharedGenerator) {
  std::vector<std::uint32_t> first;
  {
    // The inner scope ends the first world before the second is built. The 20 draws made in it
    // have moved the generator on, so the later match shows that building a world seeds it again.
    WorldSettings settings;
    settings.seed = 7;
    World world(settings);
    first = Draw(20);
  }
  WorldSettings settings;
  settings.seed = 7;
  World world(settings);
  EXPECT_EQ(Draw(20), first);
}

TEST(Random, OwnGeneratorMatchesTheSharedOneAndLeavesItAlone) {
  Random::InitState(9);
  // Taken right after seeding: if drawing from the own generator touched the shared one, the
  // comparison after the 50 draws would fail.
  Random::State shared = Random::GetState();
  RandomGenerator own(9);
  std::vector<std::uint32_t> mine;
  for (int i = 0; i < 50; ++i) mine.push_back(own.NextUInt());
  EXPECT_EQ(Random::GetState(), shared);
  EXPECT_EQ(Draw(50), mine);
}

TEST(Random, SavedStateRestoresTheSequence) {
  Random::InitState(5);
  // Moves into the sequence, so that the saved state is not just that of a fresh seed.
  Draw(13);
  Random::State saved = Random::GetState();
  std::vector<std::uint32_t> next = Draw(30);
  // Someone borrows the generator with a sequence of their own...
  Random::InitState(1234);
  Draw(7);
  // ...and puts it back: the shared sequence goes on as if never touched.
  Random::SetState(saved);
  EXPECT_EQ(Draw(30), next);
}

TEST(Random, IntRangeExcludesMaxAndReachesEveryOtherValue) {
  Random::InitState(3);
  struct Case {
    int min, max;
  };
  // With {-2, 2} the values are -2, -1, 0 and 1, which is 2 - (-2) = 4 of them; {10, 11} leaves
  // only 10.
  const Case cases[] = {{0, 3}, {-2, 2}, {10, 11}, {-5, -1}};
  for (const Case& c : cases) {
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
      int v = Random::Range(c.min, c.max);
      ASSERT_GE(v, c.min) << c.min << ".." << c.max;
      ASSERT_LT(v, c.max) << c.min << ".." << c.max;
      seen.insert(v);
    }
    EXPECT_EQ(static_cast<int>(seen.size()), c.max - c.min) << c.min << ".." << c.max;
  }
}

TEST(Random, IntRangeGivesMinWhenMaxIsNotAbove) {
  Random::InitState(3);
  for (int i = 0; i < 100; ++i) {
    ASSERT_EQ(Random::Range(5, 5), 5);
    // Integer ends are not swapped when max is below min, unlike the float ends further down.
    ASSERT_EQ(Random::Range(5, 2), 5);
    ASSERT_EQ(Random::Range(-1, -8), -1);
  }
}

TEST(Random, IntRangeCopesWithTheWidestSpan) {
  Random::InitState(11);
  bool negative = false, positive = false;
  for (int i = 0; i < 1000; ++i) {
    // This span is 2^32 - 1, which does not fit in an int, so a signed subtraction of the ends
    // would overflow.
    int v = Random::Range(INT_MIN, INT_MAX);
    ASSERT_LT(v, INT_MAX);
    negative = negative || v < 0;
    positive = positive || v > 0;
  }
  EXPECT_TRUE(negative && positive);
}

TEST(Random, FloatRangeReachesBothEnds) {
  Random::InitState(17);
  struct Case {
    float min, max;
  };
  // Swapped ends are allowed and mean the same interval.
  const Case cases[] = {{0, 1}, {2, 5}, {-3, -1}, {5, 2}};
  for (const Case& c : cases) {
    float lo = std::min(c.min, c.max), hi = std::max(c.min, c.max);
    // Each starts at the opposite end, so the first draw can replace both.
    float least = hi, most = lo;
    for (int i = 0; i < 20000; ++i) {
      float v = Random::Range(c.min, c.max);
      ASSERT_GE(v, lo);
      ASSERT_LE(v, hi);
      least = std::min(least, v);
      most = std::max(most, v);
    }
    // A thousandth of the interval, 0.003 for {2, 5}. Of 20000 even draws about 20 fall that close
    // to each end, so a miss by chance is very unlikely.
    float tolerance = (hi - lo) * 1e-3f;
    EXPECT_NEAR(least, lo, tolerance) << c.min << ".." << c.max;
    EXPECT_NEAR(most, hi, tolerance) << c.min << ".." << c.max;
  }
  EXPECT_EQ(Random::Range(4.0f, 4.0f), 4.0f);
}

TEST(Random, ValueIsSpreadOverTheUnitInterval) {
  Random::InitState(21);
  int buckets[10] = {};
  const int n = 20000;
  for (int i = 0; i < n; ++i) {
    float v = Random::Value();
    ASSERT_GE(v, 0.0f);
    ASSERT_LE(v, 1.0f);
    // Value() may return exactly 1, which would give index 10; the min puts it in the last bucket.
    ++buckets[std::min(9, static_cast<int>(v * 10))];
  }
  // Each tenth holds about 2000; 1700..2300 is far outside chance for a sound generator.
  for (int b : buckets) {
    EXPECT_GT(b, 1700);
    EXPECT_LT(b, 2300);
  }
}

}  // namespace
}  // namespace platform
