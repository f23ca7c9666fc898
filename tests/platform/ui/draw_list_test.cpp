// What the interface hands the renderer: quads, text runs and clip
// rectangles in drawing order, worked out on the interface's side.
#include "platform/render/draw_list.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/sprite.h"
#include "platform/ui/group.h"
#include "platform/ui/icon.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/ui/rect_clip.h"
#include "platform/ui/ui_fixture.h"

namespace platform::ui {
namespace {

// Corners of a screen box in draw-list order: bottom-left, bottom-right, top-right, top-left.
std::array<glm::vec3, 4> Corners(float x0, float y0, float x1, float y1) {
  return {glm::vec3(x0, y0, 0), glm::vec3(x1, y0, 0), glm::vec3(x1, y1, 0), glm::vec3(x0, y1, 0)};
}

::testing::AssertionResult CornersNear(const std::array<glm::vec3, 4>& actual,
                                       const std::array<glm::vec3, 4>& expected) {
  for (std::size_t i = 0; i < 4; ++i) {
    if (glm::length(actual[i] - expected[i]) > 1e-3f) {
      return ::testing::AssertionFailure() << "corner " << i << " is (" << actual[i].x << ", " << actual[i].y
                                           << "), not (" << expected[i].x << ", " << expected[i].y << ")";
    }
  }
  return ::testing::AssertionSuccess();
}

class DrawListTest : public UiTest {};

// A half-faded panel that clips: its own image, a filled bar showing a
// quarter of a sprite, a label, a child that clips again, then an element
// outside the panel. Canvas units are half a pixel; the panel is 200 x 100
// pixels at the screen's centre (170..370 across, 430..530 up).
TEST_F(DrawListTest, AClippedPanelGivesItsQuadsTextAndCutsInDrawingOrder) {
  LayoutRect& panel = CreateElement(CanvasObject(), "Panel");
  panel.SetSizeDelta({400, 200});
  panel.Owner().AddComponent<Group>().alpha = 0.5f;
  panel.Owner().AddComponent<RectClip>();
  panel.Owner().AddComponent<Image>().color = {0, 0, 1, 1};

  Picture sheet;
  sheet.width = 100;
  sheet.height = 50;
  sheet.rgba.assign(100 * 50 * 4, 255);
  Sprite sprite(std::make_shared<const Picture>(sheet), Sprite::Rect(10, 0, 80, 50));
  Image& bar = CreateStretchedElement(panel.Owner(), "Bar").Owner().AddComponent<Image>();
  bar.sprite = &sprite;
  bar.type = ImageType::Filled;
  bar.SetFillAmount(0.25f);

  LayoutRect& captionRect = CreateElement(panel.Owner(), "Caption");
  captionRect.SetSizeDelta({300, 80});
  Label& caption = captionRect.Owner().AddComponent<Label>();
  caption.text = "<b>Hi</b> there";
  caption.color = {1, 1, 0, 0.8f};
  caption.fontSize = 40;
  caption.alignment = TextAlignment::TopLeft;
  caption.outlineWidth = 3;
  caption.outlineColor = {1, 0, 0, 1};

  LayoutRect& inner = CreateElement(panel.Owner(), "Inner");
  inner.SetSizeDelta({400, 400});
  inner.SetAnchoredPosition({100, 0});
  inner.Owner().AddComponent<RectClip>();
  inner.Owner().AddComponent<Image>();

  CreateElement(CanvasObject(), "After").Owner().AddComponent<Image>();

  DrawList list = Drawn();
  ASSERT_EQ(list.Clips().size(), 2u);
  EXPECT_TRUE(RectNear(list.Clips()[0], {{170, 430}, {200, 100}}));
  EXPECT_TRUE(RectNear(list.Clips()[1], {{220, 430}, {150, 100}})) << "the overlap with the panel's cut";

  struct Expected {
    DrawKind kind;
    int clip;
    std::array<glm::vec3, 4> corners;
    Color color;  // a quad's tint; a text's alpha in color.a
  };
  const Expected expected[] = {
      {DrawKind::Quad, 0, Corners(170, 430, 370, 530), {0, 0, 1, 0.5f}},
      {DrawKind::Quad, 0, Corners(170, 430, 220, 530), {1, 1, 1, 0.5f}},
      {DrawKind::Text, 0, Corners(195, 460, 345, 500), {0, 0, 0, 0.4f}},
      {DrawKind::Quad, 1, Corners(220, 380, 420, 580), {1, 1, 1, 0.5f}},
      {DrawKind::Quad, -1, Corners(245, 455, 295, 505), {1, 1, 1, 1}},
  };
  const auto& commands = list.Commands();
  ASSERT_EQ(commands.size(), std::size(expected));
  for (std::size_t i = 0; i < commands.size(); ++i) {
    SCOPED_TRACE(i);
    const Expected& e = expected[i];
    ASSERT_EQ(commands[i].kind, e.kind);
    EXPECT_EQ(commands[i].clip, e.clip);
    if (e.kind == DrawKind::Quad) {
      const DrawQuad& quad = list.Quads()[commands[i].index];
      EXPECT_TRUE(CornersNear(quad.corners, e.corners));
      EXPECT_EQ(quad.color, e.color);
    } else {
      const DrawText& text = list.Texts()[commands[i].index];
      EXPECT_TRUE(CornersNear(text.corners, e.corners));
      EXPECT_FLOAT_EQ(text.alpha, e.color.a);
    }
  }

  // Only the bar has a picture: the sprite's quarter from its left edge, rows from the top.
  const DrawQuad& barQuad = list.Quads()[commands[1].index];
  EXPECT_EQ(barQuad.picture, sprite.picture);
  const std::array<glm::vec2, 4> barUvs = {glm::vec2(0.1f, 1), glm::vec2(0.3f, 1), glm::vec2(0.3f, 0),
                                           glm::vec2(0.1f, 0)};
  for (std::size_t i = 0; i < 4; ++i) EXPECT_TRUE(Vec2Near(barQuad.uvs[i], barUvs[i], 1e-6f)) << "uv " << i;
  EXPECT_EQ(list.Quads()[commands[0].index].picture, nullptr);

  // The label's tags are parsed here; its colour goes into the runs at full
  // alpha, its fade and the group's into the text's alpha.
  const DrawText& text = list.Texts()[commands[2].index];
  EXPECT_EQ(text.id, reinterpret_cast<std::uintptr_t>(&caption));
  EXPECT_FLOAT_EQ(text.scale, 0.5f);
  EXPECT_TRUE(Vec2Near(text.align, {0, 1}));
  EXPECT_TRUE(Vec2Near(text.size, {300, 80}));
  EXPECT_EQ(text.outlineColor, Color(1, 0, 0, 1));
  EXPECT_FLOAT_EQ(text.outlineWidth, 3);
  const std::vector<TextRun> runs(list.Runs().begin() + static_cast<std::ptrdiff_t>(text.firstRun),
                                  list.Runs().begin() + static_cast<std::ptrdiff_t>(text.firstRun + text.runCount));
  const std::vector<TextRun> expectedRuns{{"Hi", {1, 1, 0, 1}, 40, true, false},
                                          {" there", {1, 1, 0, 1}, 40, false, false}};
  EXPECT_EQ(runs, expectedRuns);
}

// The renderer keeps a text's picture while its runs stay the same, so a
// fade must change the alpha only, and a change of what is set the runs.
TEST_F(DrawListTest, AFadeChangesOnlyTheTextsAlphaWhatIsSetChangesItsRuns) {
  Label& label = CreateElement(CanvasObject(), "Score").Owner().AddComponent<Label>();
  label.text = "<color=red>9</color>0";
  Group& group = label.Owner().AddComponent<Group>();
  struct Case {
    const char* what;
    std::function<void()> change;
    bool runsChange;
    float alpha;
  };
  const Case cases[] = {
      {"the label fades", [&] { label.color.a = 0.5f; }, false, 0.5f},
      {"its group fades", [&] { group.alpha = 0.5f; }, false, 0.5f},
      {"the colour changes",
       [&] {
         label.color = {0, 1, 0, 1};
       },
       true, 1},
      {"the text changes", [&] { label.text = "91"; }, true, 1},
      {"the size changes", [&] { label.fontSize = 50; }, true, 1},
      {"tags are shown as typed", [&] { label.richText = false; }, true, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    label.text = "<color=red>9</color>0";
    label.color = Color::White();
    label.fontSize = 36;
    label.richText = true;
    group.alpha = 1;
    DrawList before = Drawn();
    c.change();
    DrawList after = Drawn();
    ASSERT_EQ(after.Texts().size(), 1u);
    EXPECT_EQ(after.Runs() != before.Runs(), c.runsChange);
    EXPECT_FLOAT_EQ(after.Texts()[0].alpha, c.alpha);
  }
  label.text.clear();
  EXPECT_TRUE(Drawn().Empty()) << "no text, nothing to draw";
}

// What a clip hides takes no presses either: they fall to what is under it.
TEST_F(DrawListTest, PressesOutsideAClipMissWhatItHides) {
  Image& under = CreateStretchedElement(CanvasObject(), "Under").Owner().AddComponent<Image>();
  LayoutRect& frame = CreateElement(CanvasObject(), "Frame");  // 50 x 50 pixels at the centre
  frame.Owner().AddComponent<RectClip>();
  LayoutRect& wide = CreateElement(frame.Owner(), "Wide");
  wide.SetSizeDelta({600, 600});
  Image& hidden = wide.Owner().AddComponent<Image>();
  EXPECT_EQ(UiSystem::Raycast({270, 480}), &hidden);
  EXPECT_EQ(UiSystem::Raycast({270 + 100, 480}), &under) << "on the wide image, outside the cut";
  frame.Owner().GetComponent<RectClip>()->SetEnabled(false);
  EXPECT_EQ(UiSystem::Raycast({270 + 100, 480}), &hidden) << "a disabled clip cuts nothing";
}

// A rounded image with a shadow: the shadow first, moved and tinted, then
// the image, both with the radius in pixels (canvas units are half a pixel).
// A label hands its shadow to the back end with the text.
TEST_F(DrawListTest, RoundedImagesAndShadowsGoIntoTheListInPixels) {
  LayoutRect& button = CreateElement(CanvasObject(), "Button");
  button.SetSizeDelta({400, 200});
  Image& image = button.Owner().AddComponent<Image>();
  image.color = {0, 0.5f, 1, 1};
  image.cornerRadius = 40;
  image.shadowColor = {0, 0, 0, 0.5f};
  image.shadowOffset = {0, -10};
  Label& text = CreateStretchedElement(button.Owner(), "Text").Owner().AddComponent<Label>();
  text.text = "GO";
  text.shadowColor = {0, 0, 0, 0.6f};
  text.shadowOffset = {4, -6};

  DrawList list = Drawn();
  ASSERT_EQ(list.Quads().size(), 2u);
  const DrawQuad& shadow = list.Quads()[0];
  const DrawQuad& face = list.Quads()[1];
  EXPECT_TRUE(CornersNear(face.corners, Corners(170, 430, 370, 530)));
  EXPECT_TRUE(CornersNear(shadow.corners, Corners(170, 425, 370, 525)));
  EXPECT_FLOAT_EQ(face.cornerRadius, 20);
  EXPECT_FLOAT_EQ(shadow.cornerRadius, 20);
  EXPECT_EQ(shadow.color, Color(0, 0, 0, 0.5f));
  EXPECT_EQ(face.color, Color(0, 0.5f, 1, 1));
  ASSERT_EQ(list.Texts().size(), 1u);
  EXPECT_EQ(list.Texts()[0].shadowColor, Color(0, 0, 0, 0.6f));
  EXPECT_EQ(list.Texts()[0].shadowOffset, glm::vec2(4, -6));

  // Square corners by default: no radius, no shadow.
  image.cornerRadius = 0;
  list = Drawn();
  ASSERT_EQ(list.Quads().size(), 1u);
  EXPECT_FLOAT_EQ(list.Quads()[0].cornerRadius, 0);
}

// The sound icon shows its waves while on; crossed, the waves give way to
// a slash in the cross colour.
TEST_F(DrawListTest, ACrossedIconLosesItsWavesAndGainsASlash) {
  LayoutRect& rect = CreateElement(CanvasObject(), "Icon");
  rect.SetSizeDelta({200, 200});
  Icon& icon = rect.Owner().AddComponent<Icon>();
  icon.color = Color::White();
  icon.crossColor = {1, 0, 0, 1};
  auto colours = [&]() {
    std::vector<Color> seen;
    const DrawList list = Drawn();  // kept: its quads are read from it
    for (const DrawQuad& q : list.Quads()) seen.push_back(q.color);
    return seen;
  };
  std::vector<Color> on = colours();
  EXPECT_GT(on.size(), 2u) << "body, cone and the waves";
  for (const Color& c : on) EXPECT_EQ(c, Color::White());
  icon.crossed = true;
  std::vector<Color> off = colours();
  ASSERT_EQ(off.size(), 3u) << "body, cone and the slash";
  EXPECT_EQ(off.back(), Color(1, 0, 0, 1));
}

}  // namespace
}  // namespace platform::ui
