// The draw list's own bookkeeping: commands in the order they are added,
// each naming its cut, equal cuts sharing one rectangle.
#include "platform/render/draw_list.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

// Records a short run of quads and texts under changing clips, then checks the flat arrays the
// list leaves behind; Rect::Intersection is checked separately. Each command carries a kind, an
// index into that kind's own array and a clip index, so the command list alone holds the order
// across kinds. A clip applies to whatever is added after it, until the next SetClip.
TEST(DrawListStorage, CommandsNameTheirCutAndEqualCutsShareOneRectangle) {
  DrawList list;
  const Rect a{{0, 0}, {100, 50}}, b{{10, 10}, {20, 20}};
  const std::vector<TextRun> runs{{"7", Color::White(), 30, false, false}};
  list.AddQuad({});
  list.SetClip(&a);
  list.AddText({}, runs);
  list.SetClip(&b);
  list.AddQuad({});
  list.SetClip(&a);
  list.AddQuad({});
  list.AddText({}, {});  // no runs: nothing to draw
  list.SetClip(nullptr);
  list.AddText({}, runs);

  struct Expected {
    DrawKind kind;
    std::size_t index;
    int clip;
  };
  // Quads and texts are numbered separately, so index 1 appears once for each kind. Setting a
  // again after b gives clip 0, not a third entry, and -1 means uncut.
  const Expected expected[] = {{DrawKind::Quad, 0, -1},
                               {DrawKind::Text, 0, 0},
                               {DrawKind::Quad, 1, 1},
                               {DrawKind::Quad, 2, 0},
                               {DrawKind::Text, 1, -1}};
  ASSERT_EQ(list.Commands().size(), std::size(expected));
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    EXPECT_EQ(list.Commands()[i].kind, expected[i].kind) << i;
    EXPECT_EQ(list.Commands()[i].index, expected[i].index) << i;
    EXPECT_EQ(list.Commands()[i].clip, expected[i].clip) << i;
  }
  EXPECT_EQ(list.Clips(), (std::vector<Rect>{a, b}));
  ASSERT_EQ(list.Texts().size(), 2u);
  EXPECT_EQ(list.Texts()[1].firstRun, 1u) << "each text's runs follow the last";
  EXPECT_EQ(list.Texts()[1].runCount, 1u);
  EXPECT_EQ(list.Runs().size(), 2u);

  list.Clear();
  EXPECT_TRUE(list.Empty());
  EXPECT_TRUE(list.Quads().empty() && list.Texts().empty() && list.Runs().empty() && list.Clips().empty());
  list.AddQuad({});
  EXPECT_EQ(list.Commands()[0].clip, -1) << "a cleared list starts uncut";
}

TEST(RectIntersection, RectanglesOverlapOrMeetInNothing) {
  struct Case {
    Rect a, b, overlap;
  };
  // The overlap runs from the larger start to the smaller end: in the first case x spans 5 to 10
  // and y spans 2 to 6, giving 5 by 4. Across a gap the size stops at 0: the third case would
  // otherwise be 10 - 20 = -10 wide.
  const Case cases[] = {
      {{{0, 0}, {10, 10}}, {{5, 2}, {10, 4}}, {{5, 2}, {5, 4}}},
      {{{0, 0}, {10, 10}}, {{2, 2}, {3, 3}}, {{2, 2}, {3, 3}}},
      {{{0, 0}, {10, 10}}, {{20, 0}, {5, 10}}, {{20, 0}, {0, 10}}},
      {{{0, 0}, {10, 10}}, {{0, 12}, {10, 5}}, {{0, 12}, {10, 0}}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Rect::Intersection(c.a, c.b), c.overlap);
    EXPECT_EQ(Rect::Intersection(c.b, c.a), c.overlap);
  }
}

}  // namespace
}  // namespace platform
