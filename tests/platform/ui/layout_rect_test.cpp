/*
 * Checks how a canvas scales to the screen and how elements turn anchors, pivot, position and size
 * into rectangles. The scaling tests build a world for each screen shape, while the others place
 * elements on the fixture's canvas, where one pixel is two canvas units and the canvas is 1080 x
 * 1920. Expected values are worked out by hand in canvas units or pixels, so each test depends on
 * the screen size in force. Later tests change parents, transforms and the screen, and check that
 * sizes, positions and listeners follow.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/ui/ui_fixture.h"

namespace platform::ui {
namespace {

// One screen shape and what the canvas should make of it: size is the screen divided by scale.
struct ScaleCase {
  int width, height;
  float match;
  float scale;
  glm::vec2 size;  // canvas units
};

TEST(CanvasScaling, ScalesTheReferenceResolutionToTheScreen) {
  // A match of 0 takes the width ratio and 1 the height ratio. In between, the ratios blend as
  // powers: 1125 / 1080 = 1.0417 and 2436 / 1920 = 1.2688 give sqrt(1.0417 * 1.2688) = 1.1496 at
  // 0.5, where a plain average would give 1.1552.
  const ScaleCase cases[] = {
      {540, 960, 0, 0.5f, {1080, 1920}},
      {1080, 1920, 0.5f, 1, {1080, 1920}},
      {1080, 2400, 0, 1, {1080, 2400}},     // taller phone, width kept
      {1080, 2400, 1, 1.25f, {864, 1920}},  // height kept: a narrower canvas
      {720, 1280, 0.5f, 2.0f / 3.0f, {1080, 1920}},
      {1125, 2436, 0.5f, 1.149615f, {978.589f, 2118.970f}},  // the geometric blend
      {1920, 1080, 0, 16.0f / 9.0f, {1080, 607.5f}},         // landscape
  };
  for (const ScaleCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " match " + std::to_string(c.match));
    Screen::SetSize(c.width, c.height);
    World world;
    Canvas& canvas = CreateCanvas(world.ActiveScene());
    canvas.matchWidthOrHeight = c.match;
    EXPECT_NEAR(canvas.ScaleFactor(), c.scale, 1e-4f);
    EXPECT_TRUE(Vec2Near(canvas.Size(), c.size, 0.02f));
    // The canvas covers the screen exactly.
    LayoutRect& rect = *canvas.GetComponent<LayoutRect>();
    EXPECT_TRUE(RectNear(rect.ScreenRect(), Rect({0, 0}, {float(c.width), float(c.height)}), 0.01f));
  }
  // The screen size is shared by the whole program, so it is put back for the tests that follow.
  // The loop uses only EXPECT, which lets a failing case still reach this line.
  Screen::SetSize(Screen::DEFAULT_WIDTH, Screen::DEFAULT_HEIGHT);
}

// Expanding: the whole reference fits, the longer side gets the room.
TEST(CanvasScaling, AnExpandingCanvasKeepsTheWholeReferenceOnEveryShape) {
  // The scale is the smaller of the two ratios. For 768 x 1024 these are 0.711 and 0.533, so 0.533
  // wins and the canvas is 768 / 0.533 = 1440 wide at the full reference height.
  const ScaleCase cases[] = {
      {540, 960, 0, 0.5f, {1080, 1920}},
      {540, 1170, 0, 0.5f, {1080, 2340}},               // tall phone: taller canvas
      {768, 1024, 0, 1024.0f / 1920, {1440, 1920}},     // tablet: wider canvas
      {960, 540, 0, 540.0f / 1920, {3413.333f, 1920}},  // landscape
      {960, 540, 1, 540.0f / 1920, {3413.333f, 1920}},  // the match is unused
  };
  for (const ScaleCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    Screen::SetSize(c.width, c.height);
    World world;
    Canvas& canvas = CreateCanvas(world.ActiveScene());
    canvas.expand = true;
    canvas.matchWidthOrHeight = c.match;
    EXPECT_NEAR(canvas.ScaleFactor(), c.scale, 1e-4f);
    EXPECT_TRUE(Vec2Near(canvas.Size(), c.size, 0.05f));
  }
  Screen::SetSize(Screen::DEFAULT_WIDTH, Screen::DEFAULT_HEIGHT);
}

// One placement described in two ways: by anchored position and size delta, and by offsets.
// offsetMin runs from the lower anchor to the lower-left corner, offsetMax from the upper anchor
// to the upper-right corner.
struct PlacementCase {
  const char* name;
  glm::vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
  Rect canvasRect;  // expected, canvas units from the bottom-left
  glm::vec2 offsetMin, offsetMax;
};

class LayoutRectTest : public UiTest {};

TEST_F(LayoutRectTest, AnchorsPivotAndSizeDeltaPlaceTheRectangle) {
  // The off-centre case, step by step: the anchor is at (540, 960), so the pivot lands on (580,
  // 960). A quarter of the width lies left of it and three quarters of the height below, which
  // puts the lower-left corner at (580 - 25, 960 - 75) = (555, 885).
  const PlacementCase cases[] = {
      {"centred",
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {0, 0},
       {100, 100},
       {{490, 910}, {100, 100}},
       {-50, -50},
       {50, 50}},
      {"bottom-left corner",
       {0, 0},
       {0, 0},
       {0, 0},
       {10, 20},
       {200, 100},
       {{10, 20}, {200, 100}},
       {10, 20},
       {210, 120}},
      {"stretched with margins",
       {0, 0},
       {1, 1},
       {0.5f, 0.5f},
       {0, 0},
       {-20, -40},
       {{10, 20}, {1060, 1880}},
       {10, 20},
       {-10, -20}},
      {"top-right by its top-right",
       {1, 1},
       {1, 1},
       {1, 1},
       {-30, -40},
       {100, 50},
       {{950, 1830}, {100, 50}},
       {-130, -90},
       {-30, -40}},
      {"top bar", {0, 1}, {1, 1}, {0.5f, 1}, {0, -100}, {0, 200}, {{0, 1620}, {1080, 200}}, {0, -300}, {0, -100}},
      {"off-centre pivot",
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {0.25f, 0.75f},
       {40, 0},
       {100, 100},
       {{555, 885}, {100, 100}},
       {15, -75},
       {115, 25}},
  };
  for (const PlacementCase& c : cases) {
    SCOPED_TRACE(c.name);
    LayoutRect& rect = CreateElement(CanvasObject(), c.name);
    rect.SetAnchorMin(c.anchorMin);
    rect.SetAnchorMax(c.anchorMax);
    rect.SetPivot(c.pivot);
    rect.SetAnchoredPosition(c.anchoredPosition);
    rect.SetSizeDelta(c.sizeDelta);
    EXPECT_TRUE(RectNear(rect.CanvasRect(), c.canvasRect));
    EXPECT_TRUE(Vec2Near(rect.OffsetMin(), c.offsetMin));
    EXPECT_TRUE(Vec2Near(rect.OffsetMax(), c.offsetMax));
    // Canvas units are two pixels on this screen.
    Rect screen = rect.ScreenRect();
    EXPECT_TRUE(RectNear(screen, Rect(c.canvasRect.min * 0.5f, c.canvasRect.size * 0.5f)));
    // The corners run clockwise from the bottom-left: bottom-left, top-left, top-right,
    // bottom-right.
    auto corners = rect.WorldCorners();
    EXPECT_TRUE(Vec2Near({corners[0].x, corners[0].y}, screen.min));
    EXPECT_TRUE(Vec2Near({corners[1].x, corners[1].y}, {screen.min.x, screen.Max().y}));
    EXPECT_TRUE(Vec2Near({corners[2].x, corners[2].y}, screen.Max()));
    EXPECT_TRUE(Vec2Near({corners[3].x, corners[3].y}, {screen.Max().x, screen.min.y}));

    // The same placement given by its corner offsets.
    LayoutRect& again = CreateElement(CanvasObject(), std::string(c.name) + " by offsets");
    again.SetAnchorMin(c.anchorMin);
    again.SetAnchorMax(c.anchorMax);
    // The pivot goes in before the offsets, because changing it later keeps the anchored position
    // and would move the rectangle off them.
    again.SetPivot(c.pivot);
    // Each offset setter holds the opposite corner still, so the second call leaves the first
    // corner where it was put.
    again.SetOffsetMin(c.offsetMin);
    again.SetOffsetMax(c.offsetMax);
    EXPECT_TRUE(Vec2Near(again.AnchoredPosition(), c.anchoredPosition));
    EXPECT_TRUE(Vec2Near(again.SizeDelta(), c.sizeDelta));
  }
}

TEST_F(LayoutRectTest, MovingOneCornerKeepsTheOther) {
  LayoutRect& rect = CreateElement(CanvasObject(), "A");
  // The new element is 100 x 100 about the canvas centre, so its offsets start at (-50, -50) and
  // (50, 50). Pulling the lower-left corner 50 units left widens it to 150 and moves its centre,
  // where the pivot is, by -25.
  rect.SetOffsetMin({-100, -50});
  EXPECT_TRUE(Vec2Near(rect.OffsetMax(), {50, 50}));
  EXPECT_TRUE(Vec2Near(rect.SizeDelta(), {150, 100}));
  EXPECT_TRUE(Vec2Near(rect.AnchoredPosition(), {-25, 0}));
  rect.SetOffsetMax({0, 0});
  EXPECT_TRUE(Vec2Near(rect.OffsetMin(), {-100, -50}));
  EXPECT_TRUE(RectNear(rect.CanvasRect(), {{440, 910}, {100, 50}}));
}

TEST_F(LayoutRectTest, ChangingThePivotKeepsTheAnchoredPositionAndMovesTheRectangle) {
  LayoutRect& rect = CreateElement(CanvasObject(), "A");
  rect.SetAnchoredPosition({100, 0});
  // The anchored position says where the pivot is, so the lower-left corner now sits at (540 +
  // 100, 960), where the centre was before.
  rect.SetPivot({0, 0});
  EXPECT_TRUE(Vec2Near(rect.AnchoredPosition(), {100, 0}));
  EXPECT_TRUE(RectNear(rect.CanvasRect(), {{640, 960}, {100, 100}}));
}

TEST_F(LayoutRectTest, ChildrenAreLaidOutInTheirParentsRectangleAndTransform) {
  LayoutRect& parent = CreateElement(CanvasObject(), "Parent");
  parent.SetSizeDelta({400, 200});
  parent.SetAnchoredPosition({100, 0});
  LayoutRect& child = CreateStretchedElement(parent.Owner(), "Child");
  child.SetSizeDelta({-20, -20});
  // The parent spans 440..840 by 860..1060. The stretched child loses 20 units in each direction,
  // split evenly by its central pivot, which leaves a margin of 10 on every side.
  EXPECT_TRUE(RectNear(child.CanvasRect(), {{450, 870}, {380, 180}}));
  LayoutRect& corner = CreateElement(parent.Owner(), "Corner");
  corner.SetAnchorMin({1, 0});
  corner.SetAnchorMax({1, 0});
  corner.SetPivot({1, 0});
  corner.SetSizeDelta({50, 50});
  EXPECT_TRUE(RectNear(corner.CanvasRect(), {{790, 860}, {50, 50}}));

  // A parent scaled about its pivot scales its children with it.
  parent.GetTransform().SetLocalScale({2, 2, 1});
  // Distances from the parent's pivot at (640, 960) double: the child's left edge goes from 190 to
  // 380 units away, so to 260, and the corner's from 150 to the right to 300, so to 940.
  EXPECT_TRUE(RectNear(child.CanvasRect(), {{260, 780}, {760, 360}}));
  EXPECT_TRUE(RectNear(corner.CanvasRect(), {{940, 760}, {100, 100}}));
  EXPECT_TRUE(Vec2Near(corner.Size(), {50, 50})) << "the size is in local units";
}

// An element remembers its parent's rectangle between passes; a new
// parent, or a parent that gains or loses its rectangle, must count at once.
TEST_F(LayoutRectTest, ANewParentOrParentRectangleCountsAtOnce) {
  LayoutRect& wide = CreateElement(CanvasObject(), "Wide");
  wide.SetSizeDelta({800, 100});
  LayoutRect& narrow = CreateElement(CanvasObject(), "Narrow");
  narrow.SetSizeDelta({200, 100});
  LayoutRect& child = CreateStretchedElement(wide.Owner(), "Child");
  EXPECT_TRUE(Vec2Near(child.Size(), {800, 100}));
  // No layout pass runs between the changes in this test, so each size read has to notice the new
  // parent by itself.
  child.GetTransform().SetParent(&narrow.GetTransform(), false);
  EXPECT_TRUE(Vec2Near(child.Size(), {200, 100}));

  SceneObject& bare = CanvasObject().CreateChild("Bare");
  child.GetTransform().SetParent(&bare.GetTransform(), false);
  EXPECT_TRUE(Vec2Near(child.Size(), {0, 0})) << "no rectangle above: nothing to stretch over";
  LayoutRect& late = bare.AddComponent<LayoutRect>();
  late.SetSizeDelta({300, 40});
  EXPECT_TRUE(Vec2Near(child.Size(), {300, 40}));
  // Destroyed immediately, so that the rectangle is already gone when the next line reads the
  // child's size.
  world.DestroyImmediate(late);
  EXPECT_TRUE(Vec2Near(child.Size(), {0, 0}));
}

TEST_F(LayoutRectTest, MovingTheTransformMovesTheAnchoredPosition) {
  LayoutRect& rect = CreateElement(CanvasObject(), "A");
  rect.SetAnchoredPosition({10, 20});
  // Screen pixel (300, 500) is canvas point (600, 1000): (60, 40) from the centre.
  rect.GetTransform().SetPosition({300, 500, 0});
  EXPECT_TRUE(Vec2Near(rect.AnchoredPosition(), {60, 40}));
  UiSystem::UpdateLayout();
  EXPECT_TRUE(Vec2Near(rect.AnchoredPosition(), {60, 40})) << "the layout pass keeps the move";
  EXPECT_TRUE(RectNear(rect.ScreenRect(), {{275, 475}, {50, 50}}));
  // A setter after the move wins.
  rect.SetAnchoredPosition({0, 0});
  // Had anything of the transform's move been left over, the rectangle would sit (60, 40) away
  // from the centre.
  EXPECT_TRUE(RectNear(rect.CanvasRect(), {{490, 910}, {100, 100}}));
}

TEST_F(LayoutRectTest, StretchedElementsFollowAScreenResize) {
  LayoutRect& bar = CreateElement(CanvasObject(), "Bar");
  bar.SetAnchorMin({0, 1});
  bar.SetAnchorMax({1, 1});
  bar.SetPivot({0.5f, 1});
  bar.SetSizeDelta({0, 100});
  world.Frame(1.0f / 60);
  EXPECT_TRUE(RectNear(bar.ScreenRect(), {{0, 910}, {540, 50}}));

  Screen::SetSize(540, 1200);  // a taller screen, same width: the canvas grows to 2400 units
  world.Frame(1.0f / 60);
  // The width ratio stays 540 / 1080 = 0.5, so the height becomes 1200 / 0.5 = 2400 units. The bar
  // keeps its 100 units, or 50 pixels, below the new top edge.
  EXPECT_TRUE(Vec2Near(canvas.Size(), {1080, 2400}));
  EXPECT_TRUE(RectNear(bar.ScreenRect(), {{0, 1150}, {540, 50}}));
  EXPECT_TRUE(RectNear(bar.CanvasRect(), {{0, 2300}, {1080, 100}}));
}

// Counts the size changes of its object's rectangle.
class SizeWatcher final : public Component, public RectSizeListener {
 public:
  // One entry for each call, so the length counts the notifications and the values show what was
  // readable during them.
  std::vector<glm::vec2> sizes;
  // Reads the size inside the callback, so the tests also require the new size to be in place
  // before listeners are told.
  void OnRectDimensionsChanged() override { sizes.push_back(GetComponent<LayoutRect>()->Size()); }
};

TEST_F(LayoutRectTest, SizeListenersHearSizeChangesOnly) {
  LayoutRect& rect = CreateStretchedElement(CanvasObject(), "A");
  SizeWatcher& watcher = rect.Owner().AddComponent<SizeWatcher>();
  UiSystem::UpdateLayout();
  // Drops whatever the first layout reported, so that only the changes below are counted.
  watcher.sizes.clear();

  rect.SetAnchoredPosition({5, 5});
  rect.SetPivot({0, 0});
  UiSystem::UpdateLayout();
  EXPECT_TRUE(watcher.sizes.empty()) << "moves are not size changes";

  rect.SetSizeDelta({-80, 0});
  // No layout pass has run since the setter, so the setter itself must have told the listener,
  // once. The width is 1080 - 80 = 1000.
  ASSERT_EQ(watcher.sizes.size(), 1u);
  EXPECT_TRUE(Vec2Near(watcher.sizes[0], {1000, 1920}));

  Screen::SetSize(540, 1200);
  UiSystem::UpdateLayout();
  ASSERT_EQ(watcher.sizes.size(), 2u) << "a parent's resize changes a stretched child's size";
  // The height follows the canvas from 1920 to 2400, while the width keeps its 80 units of margin.
  EXPECT_TRUE(Vec2Near(watcher.sizes[1], {1000, 2400}));
}

TEST_F(LayoutRectTest, ScreenPointsInsideTheRectangle) {
  LayoutRect& rect = CreateElement(CanvasObject(), "A");  // pixels 245..295 x 455..505
  EXPECT_TRUE(rect.ContainsScreenPoint({270, 480}));
  // The lower-left corner itself counts as inside; one pixel further left does not.
  EXPECT_TRUE(rect.ContainsScreenPoint({245, 455}));
  EXPECT_FALSE(rect.ContainsScreenPoint({244, 480}));
  EXPECT_FALSE(rect.ContainsScreenPoint({270, 506}));
  EXPECT_TRUE(Vec2Near(rect.ScreenToLocal({270, 480}), {0, 0}));
  // Local points are in canvas units from the pivot: 25 pixels from the centre make 50 units.
  EXPECT_TRUE(Vec2Near(rect.ScreenToLocal({295, 505}), {50, 50}));
  // Turned a quarter about z, the same box still covers its centre and its new extent.
  rect.SetSizeDelta({200, 20});
  rect.GetTransform().SetLocalEulerAngles({0, 0, 90});
  EXPECT_TRUE(rect.ContainsScreenPoint({270, 520}));
  EXPECT_FALSE(rect.ContainsScreenPoint({310, 480}));
}

}  // namespace
}  // namespace platform::ui
