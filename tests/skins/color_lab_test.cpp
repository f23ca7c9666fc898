/*
 * Pins the numbers of the colour conversions from RGB through XYZ to Lab, then the value types'
 * own rules: clamping, comparison and indexing. A final test covers the blend and map helpers of
 * ColorExtensions. The expected values are worked out by hand or from the formula, so a changed
 * constant shows up here.
 */
#include "skins/color_lab.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <stdexcept>
#include <string>

#include "skins/color_extensions.h"

namespace {

using platform::Color;

TEST(ColorLabTest, WhiteAndBlack) {
  ColorXYZ white = ColorLAB::RGBtoXYZ(1, 1, 1);
  EXPECT_FLOAT_EQ(white.X(), 0.9505f);
  EXPECT_FLOAT_EQ(white.Y(), 1.0f);
  EXPECT_FLOAT_EQ(white.Z(), 1.089f);
  ColorLAB lab = ColorLAB::RGBtoLab(1, 1, 1);
  EXPECT_NEAR(lab.L, 100, 1e-3f);
  EXPECT_NEAR(lab.A, 0, 1e-3f);
  EXPECT_NEAR(lab.B, 0, 1e-3f);
  ColorXYZ black = ColorLAB::RGBtoXYZ(0, 0, 0);
  EXPECT_EQ(black.X(), 0);
  ColorLAB dark = ColorLAB::RGBtoLab(0, 0, 0);
  EXPECT_NEAR(dark.L, 0, 1e-5f);
  EXPECT_NEAR(dark.A, 0, 1e-5f);
  EXPECT_NEAR(dark.B, 0, 1e-5f);
}

TEST(ColorLabTest, LinearisationUsesTheSrgbConstantsWithExponentTwoPointTwo) {
  // Only red: X = 0.4124 r.
  EXPECT_NEAR(ColorLAB::RGBtoXYZ(0.04f, 0, 0).X(), 0.4124f * 0.04f / 12.92f, 1e-7f);
  // (0.5 + 0.055) / 1.055 is about 0.526, and raised to 2.2 gives 0.2434; an exponent of 2.4 would
  // give about 0.214 and fail.
  EXPECT_NEAR(ColorLAB::RGBtoXYZ(0.5f, 0, 0).X() / 0.4124f, 0.2434f, 1e-4f);
  EXPECT_NEAR(ColorLAB::RGBtoXYZ(0.5f, 0, 0).X() / 0.4124f, std::pow(0.555f / 1.055f, 2.2f), 1e-6f);
  // Small inputs take the straight-line branch: 0.007787 + 0.137931 is about 0.1457, where a cube
  // root would give 0.1. The next input, 0.125, takes the cube root, 0.5.
  EXPECT_NEAR(ColorLAB::Fxyz(0.001f), 7.787f * 0.001f + 16.0f / 116.0f, 1e-7f);
  EXPECT_NEAR(ColorLAB::Fxyz(0.125f), 0.5f, 1e-6f);
}

TEST(ColorLabTest, XyzClampsEveryWrite) {
  ColorXYZ c(2, -1, 5);
  EXPECT_FLOAT_EQ(c.X(), 0.9505f);
  EXPECT_FLOAT_EQ(c.Y(), 0);
  EXPECT_FLOAT_EQ(c.Z(), 1.089f);
  c.SetY(3);
  EXPECT_FLOAT_EQ(c.Y(), 1);
  c.SetAlpha(7);
  EXPECT_FLOAT_EQ(c.Alpha(), 7) << "alpha is not clamped";
  EXPECT_TRUE(ColorXYZ::FromVec4({2, 2, 2, 1}).Equals(ColorXYZ(0.9505f, 1, 1.089f)));
}

TEST(ColorLabTest, ComparisonsUseATolerancAndIgnoreAlphaButEqualsIsExact) {
  ColorLAB a(50, 10, -10, 1);
  // A difference of 0.005 passes as equal and 0.02 does not, so the tolerance lies between them.
  EXPECT_TRUE(a == ColorLAB(50.005f, 10, -10, 1));
  EXPECT_TRUE(a != ColorLAB(50.02f, 10, -10, 1));
  ColorLAB faded(50, 10, -10, 0.5f);
  EXPECT_TRUE(a == faded);
  EXPECT_FALSE(a.Equals(faded));
  EXPECT_TRUE(a.Equals(ColorLAB(50, 10, -10)));
  // The hash has to agree with the exact Equals; the omitted alpha counts as 1, so both objects
  // hold the same four values.
  EXPECT_EQ(a.GetHashCode(), ColorLAB(50, 10, -10).GetHashCode());
  EXPECT_TRUE(ColorXYZ(0.5f, 0.5f, 0.5f, 1) == ColorXYZ(0.505f, 0.5f, 0.5f, 0));
  EXPECT_TRUE(ColorXYZ(0.5f, 0.5f, 0.5f) != ColorXYZ(0.52f, 0.5f, 0.5f));
}

TEST(ColorLabTest, IndexerReachesTheFourValuesAndRefusesOthers) {
  ColorLAB c(1, 2, 3, 4);
  c[2] = 9;
  EXPECT_EQ(c.B, 9);
  EXPECT_EQ(c[3], 4);
  try {
    (void)c[4];
    FAIL() << "index 4 is refused";
  } catch (const std::out_of_range& e) {
    EXPECT_STREQ(e.what(), "Invalid Vector3 index!");
  }
  EXPECT_THROW((void)c[-1], std::out_of_range);
  EXPECT_EQ(ColorLAB::FromVec4(c.ToVec4()).L, 1);
  ColorLAB fromColor(Color(1, 1, 1, 0.25f));
  EXPECT_FLOAT_EQ(fromColor.Alpha, 0.25f);
}

TEST(ColorExtensionsTest, NormalBlend) {
  using Hypercasual::Assistance::ColorExtensions;
  const Color base(0.2f, 0.4f, 0.6f, 0.5f);
  EXPECT_EQ(ColorExtensions::NormalBlend(base, Color(0.9f, 0.8f, 0.7f, 1)), Color(0.9f, 0.8f, 0.7f, 1));
  // With a fully transparent top colour the base remains, scaled by its own alpha 0.5: red 0.2 *
  // 0.5 = 0.1 and alpha 0.5 * 0.5 = 0.25.
  EXPECT_EQ(ColorExtensions::NormalBlend(base, Color(0.9f, 0.8f, 0.7f, 0)), Color(0.1f, 0.2f, 0.3f, 0.25f));
  std::map<std::string, int> m{{"b", 2}, {"a", 1}};
  // The values come in key order, \"a\" before \"b\", not in the order written.
  EXPECT_EQ(ColorExtensions::ValuesToArray(m), (std::vector<int>{1, 2}));
}

}  // namespace
