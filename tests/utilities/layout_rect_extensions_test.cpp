/*
 * Exercises the helpers that set a layout rectangle's pivot and anchors from presets and that can
 * also move it onto those anchors. The fixture gives every test a fresh parent and element with
 * known sizes, and the tests then read back either the stored values or the resulting corners in
 * the parent's space. Reset takes two flags: the first applies the pivot paired with the anchor
 * preset, the second zeroes the position and fits the stretched axes. The last test covers preset
 * numbers out of range, whose outcome depends on whether NDEBUG is defined.
 */
#include "utilities/layout_rect_extensions.h"

#include <gtest/gtest.h>

#include <glm/vec2.hpp>
#include <string>
#include <vector>

#include "platform/scene/world.h"
#include "platform/ui/layout_rect.h"

namespace {

using Hypercasual::Assistance::AnchorPreset;
using Hypercasual::Assistance::LayoutRectExtensions;
using Hypercasual::Assistance::PivotPreset;
using platform::ui::LayoutRect;

std::string Text(glm::vec2 v) { return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ")"; }

::testing::AssertionResult Near(glm::vec2 actual, glm::vec2 expected) {
  // Each component is compared on its own. A NaN makes the comparison false, so it is reported as
  // a failure.
  if (std::abs(actual.x - expected.x) <= 1e-4f && std::abs(actual.y - expected.y) <= 1e-4f) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << Text(actual) << " is not " << Text(expected);
}

// A 400 x 300 parent centred on the origin, spanning x -200..200 and
// y -150..150, with a 100 x 50 element moved off its anchors.
class LayoutRectExtensionsTest : public ::testing::Test {
 protected:
  // The element keeps its default centred anchors and pivot, so it starts at x -20..80 and y
  // -45..5. The offset of (30, -20) is deliberately not zero: a Reset that should leave the
  // position alone and one that should clear it give different results.
  void SetUp() override {
    platform::SceneObject& parentObject = world.CreateObject("Panel");
    parent = &parentObject.AddComponent<LayoutRect>();
    parent->SetSizeDelta({400, 300});
    rect = &parentObject.CreateChild("Element").AddComponent<LayoutRect>();
    rect->SetSizeDelta({100, 50});
    rect->SetAnchoredPosition({30, -20});
  }

  // Bottom-left and top-right corners in the parent's space.
  glm::vec2 Low() { return glm::vec2(rect->WorldCorners()[0]); }
  glm::vec2 High() { return glm::vec2(rect->WorldCorners()[2]); }

  platform::World world;
  LayoutRect* parent = nullptr;
  LayoutRect* rect = nullptr;
};

// One preset with the anchors it must set and the pivot that Reset must pair with it.
struct AnchorRow {
  AnchorPreset preset;
  glm::vec2 min, max, pairedPivot;
};

// On a stretched axis min and max are 0 and 1; on the others they are equal. In each row the
// paired pivot is the midpoint of the two anchors, e.g. HorizontalStretchTop has (0, 1) and (1,
// 1), giving (0.5, 1).
const std::vector<AnchorRow> ANCHORS = {
    {AnchorPreset::TopLeft, {0, 1}, {0, 1}, {0, 1}},
    {AnchorPreset::TopCenter, {0.5f, 1}, {0.5f, 1}, {0.5f, 1}},
    {AnchorPreset::TopRight, {1, 1}, {1, 1}, {1, 1}},
    {AnchorPreset::MiddleLeft, {0, 0.5f}, {0, 0.5f}, {0, 0.5f}},
    {AnchorPreset::MiddleCenter, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}},
    {AnchorPreset::MiddleRight, {1, 0.5f}, {1, 0.5f}, {1, 0.5f}},
    {AnchorPreset::BottomLeft, {0, 0}, {0, 0}, {0, 0}},
    {AnchorPreset::BottomCenter, {0.5f, 0}, {0.5f, 0}, {0.5f, 0}},
    {AnchorPreset::BottomRight, {1, 0}, {1, 0}, {1, 0}},
    {AnchorPreset::HorizontalStretchTop, {0, 1}, {1, 1}, {0.5f, 1}},
    {AnchorPreset::HorizontalStretchMiddle, {0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}},
    {AnchorPreset::HorizontalStretchBottom, {0, 0}, {1, 0}, {0.5f, 0}},
    {AnchorPreset::VerticalStretchLeft, {0, 0}, {0, 1}, {0, 0.5f}},
    {AnchorPreset::VerticalStretchCenter, {0.5f, 0}, {0.5f, 1}, {0.5f, 0.5f}},
    {AnchorPreset::VerticalStretchRight, {1, 0}, {1, 1}, {1, 0.5f}},
    {AnchorPreset::FullRectStretch, {0, 0}, {1, 1}, {0.5f, 0.5f}},
};

TEST_F(LayoutRectExtensionsTest, PivotPresetsSetTheirPivot) {
  // Indexed by the preset's numeric value, so the order must match the enum: top row first, left
  // to right in each row.
  const std::vector<glm::vec2> pivots = {{0, 1},    {0.5f, 1}, {1, 1},    {0, 0.5f}, {0.5f, 0.5f},
                                         {1, 0.5f}, {0, 0},    {0.5f, 0}, {1, 0}};
  for (int preset = 0; preset < 9; ++preset) {
    SCOPED_TRACE(preset);
    LayoutRectExtensions::SetPivot(*rect, static_cast<PivotPreset>(preset));
    EXPECT_TRUE(Near(rect->Pivot(), pivots[static_cast<std::size_t>(preset)]));
  }
}

TEST_F(LayoutRectExtensionsTest, AnchorPresetsSetBothAnchorsAndResetPairsThemWithAPivot) {
  for (const AnchorRow& row : ANCHORS) {
    SCOPED_TRACE(static_cast<int>(row.preset));
    // A known pivot is set first so the check after SetAnchor can show that setting anchors leaves
    // the pivot alone.
    LayoutRectExtensions::SetPivot(*rect, PivotPreset::BottomLeft);
    LayoutRectExtensions::SetAnchor(*rect, row.preset);
    EXPECT_TRUE(Near(rect->AnchorMin(), row.min));
    EXPECT_TRUE(Near(rect->AnchorMax(), row.max));
    EXPECT_TRUE(Near(rect->Pivot(), {0, 0}));

    // Pivot flag on, position flag off.
    LayoutRectExtensions::Reset(*rect, row.preset, true, false);
    EXPECT_TRUE(Near(rect->Pivot(), row.pairedPivot));
    // Without setPosition the element stays where its anchors put it.
    EXPECT_TRUE(Near(rect->AnchoredPosition(), {30, -20}));
    EXPECT_TRUE(Near(rect->SizeDelta(), {100, 50}));

    // With both flags off the pivot must stay at top right, whatever pivot the preset is paired
    // with.
    LayoutRectExtensions::SetPivot(*rect, PivotPreset::TopRight);
    LayoutRectExtensions::Reset(*rect, row.preset, false, false);
    EXPECT_TRUE(Near(rect->Pivot(), {1, 1}));
  }
}

TEST_F(LayoutRectExtensionsTest, HorizontalStretchTopSpansTheFullWidthAtTheTopKeepingItsHeight) {
  LayoutRectExtensions::Reset(*rect, AnchorPreset::HorizontalStretchTop, true, true);
  EXPECT_TRUE(Near(rect->Pivot(), {0.5f, 1}));
  EXPECT_TRUE(Near(rect->AnchoredPosition(), {0, 0}));
  EXPECT_NEAR(rect->OffsetMin().x, 0, 1e-4f);
  EXPECT_NEAR(rect->OffsetMax().x, 0, 1e-4f);
  // The width is the parent's 400 and the height stays 50. With the pivot at the top edge, y =
  // 150, the element reaches down to 100.
  EXPECT_TRUE(Near(rect->Size(), {400, 50}));
  EXPECT_TRUE(Near(Low(), {-200, 100}));
  EXPECT_TRUE(Near(High(), {200, 150}));
}

// From the fixture's element each time: stretched axes span the parent,
// the others keep the element's size, and the pivot sits on the anchors.
TEST_F(LayoutRectExtensionsTest, ResetWithPositionPlacesTheElementOnItsAnchors) {
  struct Row {
    AnchorPreset preset;
    glm::vec2 low, high;
  };
  const std::vector<Row> rows = {
      {AnchorPreset::TopLeft, {-200, 100}, {-100, 150}},
      {AnchorPreset::MiddleCenter, {-50, -25}, {50, 25}},
      {AnchorPreset::BottomRight, {100, -150}, {200, -100}},
      {AnchorPreset::HorizontalStretchMiddle, {-200, -25}, {200, 25}},
      {AnchorPreset::HorizontalStretchBottom, {-200, -150}, {200, -100}},
      {AnchorPreset::VerticalStretchLeft, {-200, -150}, {-100, 150}},
      {AnchorPreset::VerticalStretchCenter, {-50, -150}, {50, 150}},
      {AnchorPreset::VerticalStretchRight, {100, -150}, {200, 150}},
      {AnchorPreset::FullRectStretch, {-200, -150}, {200, 150}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(static_cast<int>(row.preset));
    // The previous row left other anchors and a changed size behind. Going back to centred anchors
    // comes first, and the size and position are then written again, so every row starts from the
    // same element.
    LayoutRectExtensions::Reset(*rect, AnchorPreset::MiddleCenter, true, false);
    rect->SetSizeDelta({100, 50});
    rect->SetAnchoredPosition({30, -20});

    LayoutRectExtensions::Reset(*rect, row.preset, true, true);
    EXPECT_TRUE(Near(rect->AnchoredPosition(), {0, 0}));
    // For VerticalStretchRight the pivot (1, 0.5) sits on the right edge at x = 200. The width of
    // 100 then gives x 100..200, while the height fills y -150..150.
    EXPECT_TRUE(Near(Low(), row.low));
    EXPECT_TRUE(Near(High(), row.high));
  }
}

TEST_F(LayoutRectExtensionsTest, FullRectStretchRemovesAnInset) {
  LayoutRectExtensions::Reset(*rect, AnchorPreset::FullRectStretch, true, false);
  // Between stretched anchors the size delta is added to the parent's size: 400 - 40 = 360 and 300
  // - 20 = 280. A negative delta is therefore an inset, which the second Reset must bring to zero.
  rect->SetSizeDelta({-40, -20});
  EXPECT_TRUE(Near(rect->Size(), {360, 280}));
  LayoutRectExtensions::Reset(*rect, AnchorPreset::FullRectStretch, true, true);
  EXPECT_TRUE(Near(rect->OffsetMin(), {0, 0}));
  EXPECT_TRUE(Near(rect->OffsetMax(), {0, 0}));
  EXPECT_TRUE(Near(rect->Size(), {400, 300}));
}

TEST_F(LayoutRectExtensionsTest, WithoutThePairedPivotTheElementHangsOffItsAnchorByItsOwnPivot) {
  LayoutRectExtensions::Reset(*rect, AnchorPreset::TopLeft, false, true);
  EXPECT_TRUE(Near(rect->Pivot(), {0.5f, 0.5f}));
  // The centre pivot lands on the parent's top-left corner (-200, 150), so half of the element's
  // size lies on each side: x -200 ± 50 and y 150 ± 25.
  EXPECT_TRUE(Near(Low(), {-250, 125}));
  EXPECT_TRUE(Near(High(), {-150, 175}));
}

TEST_F(LayoutRectExtensionsTest, APresetNumberOutsideTheTablesIsAnError) {
#ifdef NDEBUG
  // 9 and 16 are one past the last pivot and anchor presets. With NDEBUG defined such a call must
  // change nothing, so the fixture's pivot, anchors and position are all still there.
  LayoutRectExtensions::SetPivot(*rect, static_cast<PivotPreset>(9));
  LayoutRectExtensions::Reset(*rect, static_cast<AnchorPreset>(16), true, true);
  EXPECT_TRUE(Near(rect->Pivot(), {0.5f, 0.5f}));
  EXPECT_TRUE(Near(rect->AnchorMin(), {0.5f, 0.5f}));
  EXPECT_TRUE(Near(rect->AnchoredPosition(), {30, -20}));
#else
  // Without NDEBUG the same calls must end the process with the message. The threadsafe style runs
  // each death test in a freshly started copy of the test program instead of continuing from a
  // plain fork.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(LayoutRectExtensions::SetPivot(*rect, static_cast<PivotPreset>(9)), "no such layout preset");
  EXPECT_DEATH(LayoutRectExtensions::SetAnchor(*rect, static_cast<AnchorPreset>(-1)), "no such layout preset");
  EXPECT_DEATH(LayoutRectExtensions::Reset(*rect, static_cast<AnchorPreset>(16), true, true), "no such layout preset");
#endif
}

}  // namespace
