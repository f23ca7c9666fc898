/*
 * Tests the keyframe curve: its value at a given time, the ordering of its keys, and reading it
 * from a JSON data asset. The value tests are a table of named cases that all go through one
 * comparison. The asset test goes the whole way from text through parsing and type lookup to a
 * built object, and then checks that a badly typed key is refused.
 */
#include "platform/tween/animation_curve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "platform/assets/scene_file.h"
#include "platform/formats/json_text.h"
#include "platform/render/camera_impulse.h"
#include "platform/scene/type_registry.h"

namespace {

using platform::AnimationCurve;
using platform::Keyframe;

// One row of the table; the name becomes part of the test's name, so it must be unique and use
// only characters that are valid in an identifier.
struct CurveCase {
  std::string name;
  AnimationCurve curve;
  float time;
  float expected;
};

class AnimationCurveEvaluate : public ::testing::TestWithParam<CurveCase> {};

TEST_P(AnimationCurveEvaluate, GivesTheValue) {
  const CurveCase& c = GetParam();
  EXPECT_NEAR(c.curve.Evaluate(c.time), c.expected, 1e-5f);
}

// Runs from value 2 at time 1 to value 6 at time 3, a slope of 2, so time 1.5 gives 2 + 0.5 * 2 =
// 3.
const AnimationCurve kRamp = AnimationCurve::Linear(1, 2, 3, 6);
// Flat at both ends, which gives 3t² - 2t³: at 0.1 that is 0.03 - 0.002 = 0.028.
const AnimationCurve kEase = AnimationCurve::EaseInOut(0, 0, 1, 1);
const float kInf = std::numeric_limits<float>::infinity();

// A key lists time, value, in tangent and out tangent. In the TangentsShapeTheSegment case both
// values are 0, and the out tangent of 4 has weight 0.125 at the middle, giving 0.5. An infinite
// tangent holds the left key's value until the next key.
INSTANTIATE_TEST_SUITE_P(
    Cases, AnimationCurveEvaluate,
    ::testing::Values(CurveCase{"NoKeysIsZero", AnimationCurve(), 0.5f, 0},
                      CurveCase{"OneKeyHoldsEverywhere", AnimationCurve({{2, 7}}), -10, 7},
                      CurveCase{"ClampedBeforeTheFirstKey", kRamp, -5, 2},
                      CurveCase{"ClampedAfterTheLastKey", kRamp, 50, 6}, CurveCase{"ExactlyOnAKey", kRamp, 1, 2},
                      CurveCase{"LinearHalfway", kRamp, 2, 4}, CurveCase{"LinearQuarter", kRamp, 1.5f, 3},
                      CurveCase{"EaseHalfway", kEase, 0.5f, 0.5f}, CurveCase{"EaseSlowAtTheStart", kEase, 0.1f, 0.028f},
                      // Tangents are slopes: a steep out tangent overshoots.
                      CurveCase{"TangentsShapeTheSegment", AnimationCurve({{0, 0, 0, 4}, {1, 0, 0, 0}}), 0.5f, 0.5f},
                      CurveCase{"InfiniteTangentIsAStep", AnimationCurve({{0, 1, 0, kInf}, {1, 5, 0, 0}}), 0.9f, 1},
                      CurveCase{"KeysGivenOutOfOrder", AnimationCurve({{3, 6, 2, 2}, {1, 2, 2, 2}}), 2, 4},
                      CurveCase{"NotANumberTakesTheFirstKey", kRamp, std::nanf(""), 2}),
    [](const ::testing::TestParamInfo<CurveCase>& param) { return param.param.name; });

TEST(AnimationCurveTest, AddKeyKeepsTimeOrder) {
  AnimationCurve curve;
  // Added last, first and then between, so both kinds of insertion are covered.
  curve.AddKey({2, 20});
  curve.AddKey({0, 0});
  curve.AddKey({1, 10});
  ASSERT_EQ(curve.Keys().size(), 3u);
  EXPECT_EQ(curve.Keys()[0].time, 0);
  EXPECT_EQ(curve.Keys()[1].time, 1);
  EXPECT_EQ(curve.Keys()[2].time, 2);
}

TEST(AnimationCurveTest, IsAuthoredInFilesWithKeysInAnyOrder) {
  // The "type" text in the document is resolved through this registry, so the type has to be
  // registered before the asset is built.
  platform::TypeRegistry::RegisterDataAsset<platform::ImpulseSignal>("ImpulseSignal");
  platform::Json document;
  std::string error;
  ASSERT_TRUE(platform::ParseJsonText(R"({"type": "ImpulseSignal", "envelope": {"keys": [
      {"time": 1, "value": 0, "inTangent": -1},
      {"time": 0, "value": 1, "outTangent": -1}]}})",
                                      "shake.data.json", document, error))
      << error;
  auto asset = platform::BuildDataAsset(document, "shake.data.json", nullptr, nullptr, error);
  ASSERT_TRUE(asset) << error;
  // A cast to a reference throws if the built asset has another type, so the test fails here
  // instead of reading a wrong object.
  auto& signal = dynamic_cast<platform::ImpulseSignal&>(*asset);
  ASSERT_EQ(signal.envelope.Keys().size(), 2u);
  EXPECT_EQ(signal.envelope.Keys()[0].time, 0);
  // The keys form a straight line from 1 at time 0 to 0 at time 1, so 1 - 0.25 = 0.75. The file
  // lists the later key first.
  EXPECT_NEAR(signal.envelope.Evaluate(0.25f), 0.75f, 1e-5f);

  // A text where a number belongs is still valid JSON, so parsing succeeds and the refusal must
  // come from building the asset, with an error that names the field.
  ASSERT_TRUE(platform::ParseJsonText(R"({"type": "ImpulseSignal", "envelope": {"keys": [{"time": "soon"}]}})",
                                      "bad.data.json", document, error));
  EXPECT_FALSE(platform::BuildDataAsset(document, "bad.data.json", nullptr, nullptr, error));
  EXPECT_NE(error.find("time"), std::string::npos) << error;
}

}  // namespace
