/*
 * Checks how a Gradient turns a time into a colour. Colour keys and alpha keys are two separate
 * lists, each looked up by the same time and then joined into one result. Keys are clamped and
 * sorted when they are set or described, and Evaluate relies on that order. The tests build a
 * gradient, evaluate it at chosen times and compare the results, with ColorNear where
 * interpolation may round.
 */
#include "platform/render/gradient.h"

#include <gtest/gtest.h>

#include <string>

namespace platform {
namespace {

const Color kRed{1, 0, 0, 1};
const Color kGreen{0, 1, 0, 1};
const Color kBlue{0, 0, 1, 1};

::testing::AssertionResult ColorNear(const Color& actual, const Color& expected, float tolerance = 1e-5f) {
  const float a[] = {actual.r, actual.g, actual.b, actual.a};
  const float e[] = {expected.r, expected.g, expected.b, expected.a};
  for (int i = 0; i < 4; ++i) {
    // The comparison is negated instead of using a plain greater-than so that a NaN channel, for
    // which every ordered comparison is false, counts as a mismatch.
    if (!(std::abs(a[i] - e[i]) <= tolerance)) {
      return ::testing::AssertionFailure()
             << "(" << actual.r << ", " << actual.g << ", " << actual.b << ", " << actual.a << ") is not near ("
             << expected.r << ", " << expected.g << ", " << expected.b << ", " << expected.a << ")";
    }
  }
  return ::testing::AssertionSuccess();
}

struct Case {
  float time;
  Color expected;
};

TEST(GradientTest, DefaultIsOpaqueWhiteFromStartToEnd) {
  Gradient g;
  ASSERT_EQ(g.ColorKeys().size(), 2u);
  ASSERT_EQ(g.AlphaKeys().size(), 2u);
  EXPECT_EQ(g.ColorKeys().front().time, 0);
  EXPECT_EQ(g.ColorKeys().back().time, 1);
  EXPECT_EQ(g.Mode(), GradientMode::Blend);
  // Times before 0 and after 1 are included: they give the end colours and are not an error.
  for (float t : {-1.0f, 0.0f, 0.37f, 1.0f, 2.0f}) EXPECT_EQ(g.Evaluate(t), Color::White()) << t;
}

TEST(GradientTest, BlendInterpolatesBetweenNeighbouringKeysAndHoldsTheEnds) {
  // Keys inside 0..1 show that the ends hold before the first and after the last key.
  Gradient g({{kRed, 0.2f}, {kGreen, 0.5f}, {kBlue, 0.8f}}, {{1, 0}, {1, 1}});
  // The time 0.35 lies halfway from 0.2 to 0.5, since 0.15 / 0.3 = 0.5, so it mixes red and green
  // equally. The time 0.65 does the same for green and blue.
  const Case cases[] = {
      {-0.5f, kRed},  {0.0f, kRed},
      {0.2f, kRed},   {0.35f, {0.5f, 0.5f, 0, 1}},
      {0.5f, kGreen}, {0.65f, {0, 0.5f, 0.5f, 1}},
      {0.8f, kBlue},  {1.0f, kBlue},
      {3.0f, kBlue},
  };
  for (const Case& c : cases) EXPECT_TRUE(ColorNear(g.Evaluate(c.time), c.expected)) << "t = " << c.time;
}

TEST(GradientTest, FixedTakesTheFirstKeyAtOrAfterTheTime) {
  Gradient g({{kRed, 0.25f}, {kGreen, 0.5f}, {kBlue, 1}}, {{1, 0}, {0.5f, 0.6f}}, GradientMode::Fixed);
  // At 0.3 the red key at 0.25 has passed, so green at 0.5 is taken unmixed. At exactly 0.25 red
  // still counts, while the alpha has already moved on to its key at 0.6.
  const Case cases[] = {
      {0.0f, {1, 0, 0, 1}},     {0.25f, {1, 0, 0, 0.5f}}, {0.3f, {0, 1, 0, 0.5f}}, {0.5f, {0, 1, 0, 0.5f}},
      {0.55f, {0, 0, 1, 0.5f}}, {0.7f, {0, 0, 1, 0.5f}},  {1.0f, {0, 0, 1, 0.5f}},
  };
  // Alpha keys follow the same rule on their own times: 1 at 0, then 0.5 up to 0.6 and after.
  for (const Case& c : cases) EXPECT_TRUE(ColorNear(g.Evaluate(c.time), c.expected)) << "t = " << c.time;
}

TEST(GradientTest, AlphaKeysAreEvaluatedApartFromColourKeys) {
  // The colour keys' own alpha is ignored; opacity comes from the alpha keys alone.
  Gradient g({{Color(1, 0, 0, 0.0f), 0}, {Color(0, 0, 1, 0.0f), 1}}, {{0, 0}, {1, 0.5f}, {0.2f, 1}});
  // An alpha key is written as alpha, then time. At 0.25 the alpha is halfway from 0 to 1, giving
  // 0.5; at 0.75 it is halfway from 1 to 0.2, giving 0.6. The colour mix runs over the full length
  // meanwhile.
  EXPECT_TRUE(ColorNear(g.Evaluate(0.25f), {0.75f, 0, 0.25f, 0.5f}));
  EXPECT_TRUE(ColorNear(g.Evaluate(0.5f), {0.5f, 0, 0.5f, 1}));
  EXPECT_TRUE(ColorNear(g.Evaluate(0.75f), {0.25f, 0, 0.75f, 0.6f}));

  g.SetAlphaKeys({});
  EXPECT_FLOAT_EQ(g.Evaluate(0.3f).a, 1.0f) << "without alpha keys a gradient is opaque";
  // With no colour keys left either, the gradient falls back to white.
  g.SetColorKeys({});
  EXPECT_EQ(g.Evaluate(0.3f), Color::White());
}

TEST(GradientTest, KeysAreKeptInTimeOrderWithTimesClampedToTheUnitRange) {
  Gradient g;
  // The times 1.5 and -0.5 become 1 and 0, and the keys given as blue, red, green are stored as
  // red, green, blue. Both lists are passed out of order.
  g.SetKeys({{kBlue, 1.5f}, {kRed, -0.5f}, {kGreen, 0.5f}}, {{0.25f, 0.9f}, {0.75f, 0.1f}});
  ASSERT_EQ(g.ColorKeys().size(), 3u);
  EXPECT_EQ(g.ColorKeys()[0], GradientColorKey(kRed, 0));
  EXPECT_EQ(g.ColorKeys()[1], GradientColorKey(kGreen, 0.5f));
  EXPECT_EQ(g.ColorKeys()[2], GradientColorKey(kBlue, 1));
  EXPECT_EQ(g.AlphaKeys()[0].time, 0.1f);
  // The alpha falls from 0.75 at 0.1 to 0.25 at 0.9. The time 0.75 is 0.65 / 0.8 = 0.8125 of the
  // way, so the alpha is 0.75 - 0.5 * 0.8125 = 0.34375.
  EXPECT_TRUE(ColorNear(g.Evaluate(0.75f), {0, 0.5f, 0.5f, 0.34375f}));
}

// A file may list keys in any order: describing the gradient (as a loader
// does after filling the lists) puts them in time order.
class ReverseKeys final : public FieldVisitor {
 public:
  // Makes room for two keys, then lets the base class walk the list, which brings each element to
  // VisitRecord. Other lists are left alone, so the gradient keeps its default opaque alpha keys.
  void VisitList(const char* name, ListAccess& list) override {
    if (std::string(name) != "colorKeys") return;
    list.Resize(2);
    which_ = 0;
    FieldVisitor::VisitList(name, list);
  }
  void VisitRecord(const char* name, Serializable& record) override {
    (void)name;
    // The cast is to a reference, so a record of another type would throw instead of being
    // skipped. The first record becomes the late blue key and the next one the early red key.
    auto& key = dynamic_cast<GradientColorKey&>(record);
    key = which_++ == 0 ? GradientColorKey(kBlue, 1) : GradientColorKey(kRed, 0);
  }

 private:
  // Position within the list being filled; VisitList sets it back to 0 before the walk.
  int which_ = 0;
};

TEST(GradientTest, DescribedKeysOutOfOrderAreSorted) {
  Gradient g;
  ReverseKeys loader;
  g.Describe(loader);
  ASSERT_EQ(g.ColorKeys().size(), 2u);
  EXPECT_EQ(g.ColorKeys()[0].color, kRed);
  EXPECT_TRUE(ColorNear(g.Evaluate(0.25f), {0.75f, 0, 0.25f, 1}));
}

}  // namespace
}  // namespace platform
