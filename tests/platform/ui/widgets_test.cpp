/*
 * Compares the rectangles, sizes and colours that interface elements produce with values worked
 * out by hand. Some tests examine an image or label alone; the others build elements under the
 * fixture's canvas, where fitted sizes are read after a frame has run, while a slider moves its
 * fill as soon as its value is set. The canvas measures 1080 x 1920 units, so a centred element
 * lies around (540, 960). Two helper components, a clamping fitter and content of a settable size,
 * show how a derived fitter overrides the size its base chose.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/ui/content_size_fitter.h"
#include "platform/ui/group.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/ui/slider.h"
#include "platform/ui/ui_fixture.h"

namespace platform::ui {
namespace {

TEST(ImageFill, FilledImagesDrawTheirShareFromTheOrigin) {
  // The expected rectangle is a fraction of the image, from 0 to 1 on each axis. Filling 0.25 from
  // the end starts at 1 - 0.25 = 0.75.
  struct Case {
    ImageType type;
    FillMethod method;
    FillOrigin origin;
    float amount;
    Rect drawn;
  };
  // A simple image ignores the amount. Amounts outside 0 to 1 are clamped: 1.5 draws everything,
  // and -0.5 leaves no width but the full height.
  const Case cases[] = {
      {ImageType::Simple, FillMethod::Horizontal, FillOrigin::Start, 0.25f, {{0, 0}, {1, 1}}},
      {ImageType::Filled, FillMethod::Horizontal, FillOrigin::Start, 0.25f, {{0, 0}, {0.25f, 1}}},
      {ImageType::Filled, FillMethod::Horizontal, FillOrigin::End, 0.25f, {{0.75f, 0}, {0.25f, 1}}},
      {ImageType::Filled, FillMethod::Vertical, FillOrigin::Start, 0.6f, {{0, 0}, {1, 0.6f}}},
      {ImageType::Filled, FillMethod::Vertical, FillOrigin::End, 0.6f, {{0, 0.4f}, {1, 0.6f}}},
      {ImageType::Filled, FillMethod::Horizontal, FillOrigin::Start, 1.5f, {{0, 0}, {1, 1}}},
      {ImageType::Filled, FillMethod::Horizontal, FillOrigin::Start, -0.5f, {{0, 0}, {0, 1}}},
  };
  for (const Case& c : cases) {
    Image image;
    image.type = c.type;
    image.fillMethod = c.method;
    image.fillOrigin = c.origin;
    image.SetFillAmount(c.amount);
    EXPECT_TRUE(RectNear(image.DrawnFraction(), c.drawn, 1e-6f)) << "amount " << c.amount;
    // The stored amount must be clamped too, not just the rectangle derived from it.
    EXPECT_GE(image.FillAmount(), 0.0f);
    EXPECT_LE(image.FillAmount(), 1.0f);
  }
}

class WidgetsTest : public UiTest {
 protected:
  // A 400 x 40 track at the canvas centre with a fill child, driven by a slider.
  Slider& MakeSlider() {
    // Centred on (540, 960), the 400 x 40 track starts at (340, 940), the corner that the expected
    // rectangles below use.
    LayoutRect& track = CreateElement(CanvasObject(), "Track");
    track.SetSizeDelta({400, 40});
    fill = &CreateStretchedElement(track.Owner(), "Fill");
    Slider& slider = track.Owner().AddComponent<Slider>();
    slider.fillRect = fill;
    slider.onValueChanged.Subscribe([this](float v) { changes.push_back(v); });
    return slider;
  }

  // Null until MakeSlider has run.
  LayoutRect* fill = nullptr;
  std::vector<float> changes;
};

TEST_F(WidgetsTest, SliderFillFollowsTheValue) {
  Slider& slider = MakeSlider();
  // The fill was handed over after the slider was enabled: the layout pass places it.
  world.Frame(1.0f / 60);
  EXPECT_TRUE(RectNear(fill->CanvasRect(), {{340, 940}, {0, 40}})) << "value 0: an empty bar";
  // The fill is checked without a frame in between: 0.5 of 400 units is 200.
  slider.SetValue(0.5f);
  EXPECT_TRUE(RectNear(fill->CanvasRect(), {{340, 940}, {200, 40}}));
  slider.SetValue(1.5f);
  EXPECT_EQ(slider.Value(), 1.0f);
  EXPECT_TRUE(RectNear(fill->CanvasRect(), {{340, 940}, {400, 40}}));
  slider.SetValue(1.0f);
  EXPECT_EQ(changes, (std::vector<float>{0.5f, 1.0f})) << "clamped, and no event without a change";

  // A plain field, so the fill is checked only after the SetValue that follows. A quarter of the
  // track is 100 units, measured back from the right edge: 740 - 100 = 640.
  slider.direction = SliderDirection::RightToLeft;
  slider.SetValue(0.25f);
  EXPECT_TRUE(RectNear(fill->CanvasRect(), {{640, 940}, {100, 40}}));

  slider.direction = SliderDirection::LeftToRight;
  // The maximum goes first so that the range is never upside down: a minimum of 10 would pass the
  // old maximum of 1. The value 0.25 then rises to 10, which raises an event.
  slider.SetMaxValue(20);
  slider.SetMinValue(10);
  EXPECT_EQ(slider.Value(), 10.0f) << "a new range clamps the value";
  // (17.5 - 10) / (20 - 10) = 0.75, so the bar is 300 units wide; it moves even though no event is
  // raised.
  slider.SetValueWithoutNotify(17.5f);
  EXPECT_FLOAT_EQ(slider.NormalizedValue(), 0.75f);
  EXPECT_TRUE(RectNear(fill->CanvasRect(), {{340, 940}, {300, 40}}));
  slider.wholeNumbers = true;
  slider.SetValue(12.4f);
  EXPECT_EQ(slider.Value(), 12.0f);
  EXPECT_EQ(changes.back(), 12.0f);
  // The five are 0.5, 1, 0.25, 10 and 12.
  EXPECT_EQ(changes.size(), 5u) << "SetValueWithoutNotify raises nothing";

  // Minimum and maximum are now both 10, so dividing by the range would divide by zero; the result
  // must be 0.
  slider.SetMaxValue(10);
  EXPECT_EQ(slider.NormalizedValue(), 0.0f) << "an empty range";
}

TEST_F(WidgetsTest, ApproximateTextSizeCountsCharactersAndLines) {
  Label label;
  label.fontSize = 40;
  label.text = "Hello";
  EXPECT_TRUE(Vec2Near(label.PreferredSize(), {5 * 0.55f * 40, 1.2f * 40}));
  label.text = "Best: 12\nLevel 7";
  // The longest line sets the width, 8 characters against 7, and both lines add to the height.
  EXPECT_TRUE(Vec2Near(label.PreferredSize(), {8 * 0.55f * 40, 2 * 1.2f * 40}));
  label.text = "<color=red>99</color>%";
  EXPECT_TRUE(Vec2Near(label.PreferredSize(), {3 * 0.55f * 40, 1.2f * 40})) << "tags take no room";
  label.text = "<size=80>A</size>b";
  // Each character counts at its own size, (80 + 40) * 0.55 = 66, while the largest one sets the
  // line height, 96.
  EXPECT_TRUE(Vec2Near(label.PreferredSize(), {(80 + 40) * 0.55f, 1.2f * 80}));
  label.text = "\xC3\xA9t\xC3\xA9";  // three characters in five bytes
  EXPECT_TRUE(Vec2Near(label.PreferredSize(), {3 * 0.55f * 40, 1.2f * 40}));
  label.text = "";
  // Empty text has no height either, not one blank line.
  EXPECT_TRUE(Vec2Near(label.PreferredSize(), {0, 0}));
}

TEST_F(WidgetsTest, ContentSizeFitterSizesTheRectangleToItsLabel) {
  LayoutRect& rect = CreateElement(CanvasObject(), "Score");
  Label& label = rect.Owner().AddComponent<Label>();
  label.fontSize = 40;
  label.text = "10";
  ContentSizeFitter& fitter = rect.Owner().AddComponent<ContentSizeFitter>();
  fitter.horizontalFit = FitMode::PreferredSize;
  world.Frame(1.0f / 60);
  // 22 is one character at size 40, 0.55 * 40, so two make 44. The height keeps the element's 100.
  EXPECT_TRUE(Vec2Near(rect.Size(), {2 * 22, 100})) << "only the fitted axis changes";

  label.text = "1000";
  world.Frame(1.0f / 60);
  EXPECT_TRUE(Vec2Near(rect.Size(), {4 * 22, 100}));

  fitter.verticalFit = FitMode::MinSize;
  world.Frame(1.0f / 60);
  // The label has no minimum size, so this mode collapses the height to 0.
  EXPECT_TRUE(Vec2Near(rect.Size(), {4 * 22, 0}));

  // Real font metrics replace the approximation, in pixels at the canvas's
  // scale (0.5 here); metrics without a font leave the approximation.
  struct TenPixelLetters final : TextMetrics {
    bool canMeasure = true;
    bool CanMeasure() const override { return canMeasure; }
    glm::vec2 Measure(const std::vector<TextRun>& runs, float scale) override {
      std::size_t letters = 0;
      for (const TextRun& run : runs) letters += run.text.size();
      // Four letters at scale 0.5 measure 20 x 15 pixels, which the label must turn back into 40 x
      // 30 canvas units.
      return glm::vec2(static_cast<float>(letters) * 10, 30) * scale;
    }
  } metrics;
  // The metrics are shared by all labels and this object is a local, so the pointer has to be
  // reset before the test ends.
  Label::SetTextMetrics(&metrics);
  fitter.verticalFit = FitMode::PreferredSize;
  world.Frame(1.0f / 60);
  EXPECT_TRUE(Vec2Near(rect.Size(), {40, 30}));
  metrics.canMeasure = false;
  world.Frame(1.0f / 60);
  Label::SetTextMetrics(nullptr);
  EXPECT_TRUE(Vec2Near(rect.Size(), {4 * 22, 1.2f * 40}));
}

// Clamps the fitted size between limits, the way a derived fitter does it:
// the base fits first, then the limits are applied.
class ClampingFitter final : public ContentSizeFitter {
 public:
  glm::vec2 minSize{0, 0};
  glm::vec2 maxSize{250, 250};
  int changes = 0;

  // The order matters: the base writes the preferred size, 400 x 100 in the test, and the clamp
  // then cuts it to 250 x 100. Clamping first would be overwritten.
  void OnRectDimensionsChanged() override {
    ++changes;
    ContentSizeFitter::OnRectDimensionsChanged();
    LayoutRect* rect = GetComponent<LayoutRect>();
    glm::vec2 d = rect->SizeDelta();
    rect->SetSizeDelta({std::clamp(d.x, minSize.x, maxSize.x), std::clamp(d.y, minSize.y, maxSize.y)});
  }
};

// Content of a fixed preferred size.
class FixedContent final : public Component, public PreferredSizeSource {
 public:
  glm::vec2 size{0, 0};
  glm::vec2 PreferredSize() const override { return size; }
};

TEST_F(WidgetsTest, ADerivedFitterHasTheLastWordOnEachChange) {
  LayoutRect& rect = CreateElement(CanvasObject(), "Box");
  FixedContent& content = rect.Owner().AddComponent<FixedContent>();
  content.size = {400, 100};
  ClampingFitter& fitter = rect.Owner().AddComponent<ClampingFitter>();
  fitter.horizontalFit = FitMode::PreferredSize;
  fitter.verticalFit = FitMode::PreferredSize;
  // Several frames, because the size must stay at 250 and not swing between the preferred and the
  // clamped width.
  for (int frame = 0; frame < 3; ++frame) {
    world.Frame(1.0f / 60);
    EXPECT_TRUE(Vec2Near(rect.Size(), {250, 100})) << "frame " << frame;
  }
  EXPECT_GT(fitter.changes, 0);
  // Zero is within the limits, so the rectangle must shrink to nothing when the content does.
  content.size = {0, 0};
  world.Frame(1.0f / 60);
  EXPECT_TRUE(Vec2Near(rect.Size(), {0, 0}));
}

TEST_F(WidgetsTest, DrawListIsDepthFirstWithGroupAlpha) {
  LayoutRect& back = CreateStretchedElement(CanvasObject(), "Back");
  back.Owner().AddComponent<Image>().color = {1, 0, 0, 1};
  LayoutRect& panel = CreateElement(CanvasObject(), "Panel");
  Group& group = panel.Owner().AddComponent<Group>();
  // Multiplies into what the panel holds: the title's 0.8 becomes 0.4 and the image's 1 becomes
  // 0.5.
  group.alpha = 0.5f;
  Label& title = CreateElement(panel.Owner(), "Title").Owner().AddComponent<Label>();
  title.text = "Title";
  title.color.a = 0.8f;
  // Added after the child was created, yet it must be drawn before it.
  panel.Owner().AddComponent<Image>().color = {0, 1, 0, 1};
  // This element and the next two must add no command: one object is inactive, one image is
  // disabled and one is fully transparent.
  LayoutRect& hidden = CreateElement(CanvasObject(), "Hidden");
  hidden.Owner().AddComponent<Image>();
  hidden.Owner().SetActive(false);
  Image& disabled = CreateElement(CanvasObject(), "Disabled").Owner().AddComponent<Image>();
  disabled.SetEnabled(false);
  CreateElement(CanvasObject(), "Faded").Owner().AddComponent<Image>().color.a = 0;

  DrawList list = Drawn();
  const auto& commands = list.Commands();
  ASSERT_EQ(commands.size(), 3u);
  ASSERT_EQ(commands[0].kind, DrawKind::Quad);
  ASSERT_EQ(commands[1].kind, DrawKind::Quad) << "an object's own graphics come before its children";
  ASSERT_EQ(commands[2].kind, DrawKind::Text);
  // A command's index counts within the list of its own kind, so quads and texts are looked up
  // separately.
  const DrawQuad& backQuad = list.Quads()[commands[0].index];
  const DrawQuad& iconQuad = list.Quads()[commands[1].index];
  EXPECT_EQ(backQuad.color, Color(1, 0, 0, 1));
  EXPECT_EQ(iconQuad.color, Color(0, 1, 0, 0.5f));
  EXPECT_FLOAT_EQ(list.Texts()[commands[2].index].alpha, 0.4f);
  EXPECT_EQ(list.Texts()[commands[2].index].id, reinterpret_cast<std::uintptr_t>(&title));
  // Corners are in screen pixels: the far corner of the 1080 x 1920 canvas lands on (540, 960).
  EXPECT_TRUE(Vec2Near({backQuad.corners[2].x, backQuad.corners[2].y}, {540, 960}));
}

}  // namespace
}  // namespace platform::ui
