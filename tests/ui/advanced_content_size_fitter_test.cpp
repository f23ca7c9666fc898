/*
 * Checks that a fitter set to the preferred size on both axes follows its content up to 250 units
 * and no further. The content is a component whose reported size the test changes between cases.
 */
#include "ui/advanced_content_size_fitter.h"

#include <gtest/gtest.h>

#include "platform/scene/world.h"
#include "platform/ui/elements.h"
#include "platform/ui/graphic.h"

namespace {

using Hypercasual::Core::AdvancedContentSizeFitter;

// Content of a size set by the test.
class FixedContent final : public platform::Component, public platform::ui::PreferredSizeSource {
 public:
  glm::vec2 size{0, 0};
  glm::vec2 PreferredSize() const override { return size; }
};

TEST(AdvancedContentSizeFitterTest, FittedSizeIsKeptWithinTheDefaultLimits) {
  struct Case {
    glm::vec2 content;
    glm::vec2 expected;
  };
  // Each axis is limited by itself: 400 x 100 becomes 250 x 100, and 120 x 300 becomes 120 x 250.
  // Empty content stays at 0 x 0, and exactly 250 is left alone.
  const Case cases[] = {{{400, 100}, {250, 100}}, {{0, 0}, {0, 0}}, {{120, 300}, {120, 250}}, {{250, 250}, {250, 250}}};
  platform::World world;
  platform::ui::Canvas& canvas = platform::ui::CreateCanvas(world.ActiveScene());
  platform::ui::LayoutRect& rect = platform::ui::CreateElement(canvas.Owner(), "Label");
  auto& content = rect.Owner().AddComponent<FixedContent>();
  auto& fitter = rect.Owner().AddComponent<AdvancedContentSizeFitter>();
  fitter.horizontalFit = platform::ui::FitMode::PreferredSize;
  fitter.verticalFit = platform::ui::FitMode::PreferredSize;
  // All cases share one element, so a later case also shows that the size shrinks again, as from
  // 250 x 100 to 0 x 0.
  for (const Case& c : cases) {
    content.size = c.content;
    for (int i = 0; i < 3; ++i) world.Frame(1.0f / 60);  // the layout passes fit it again every frame
    EXPECT_EQ(rect.SizeDelta(), c.expected) << "content " << c.content.x << " x " << c.content.y;
  }
}

}  // namespace
