/*
 * Checks that a layer mask answers membership for a layer number, for another mask, and for an
 * object or component through its object's layer. The first two tests work on literal masks alone,
 * while the last builds a world and moves one object between layers to show that the layer is read
 * at the time of the call.
 */
#include "utilities/layer_mask_extensions.h"

#include <gtest/gtest.h>

#include "platform/scene/world.h"

namespace {

using Hypercasual::Assistance::LayerMask;
using Hypercasual::Assistance::LayerMaskExtensions;

class Marker : public platform::Component {};

TEST(LayerMaskExtensionsTest, LayersCountModulo32) {
  const LayerMask top(0x80000000u);
  EXPECT_TRUE(LayerMaskExtensions::Contains(top, 31));
  EXPECT_TRUE(LayerMaskExtensions::Contains(top, -1));
  EXPECT_FALSE(LayerMaskExtensions::Contains(top, 30));
  EXPECT_FALSE(LayerMaskExtensions::Contains(top, 0));

  const LayerMask some = LayerMask::Of({0, 1, 5});
  for (int layer = -40; layer < 70; ++layer) {
    SCOPED_TRACE(layer);
    // The second + 32 is needed because % keeps the sign in C++: layer -40 gives -8, then 24, a
    // valid bit number.
    EXPECT_EQ(LayerMaskExtensions::Contains(some, layer),
              LayerMaskExtensions::Contains(some, ((layer % 32) + 32) % 32));
  }
  // 33 and 37 wrap to 1 and 5, which are set; 34 wraps to 2, which is not.
  EXPECT_TRUE(LayerMaskExtensions::Contains(some, 33));
  EXPECT_TRUE(LayerMaskExtensions::Contains(some, 37));
  EXPECT_FALSE(LayerMaskExtensions::Contains(some, 34));
  EXPECT_FALSE(LayerMaskExtensions::Contains(LayerMask(), 0));
}

TEST(LayerMaskExtensionsTest, MasksOverlapWhenTheyShareALayer) {
  EXPECT_TRUE(LayerMaskExtensions::Contains(LayerMask::Of({2, 9}), LayerMask::Of({9, 20})));
  EXPECT_FALSE(LayerMaskExtensions::Contains(LayerMask::Of({2, 9}), LayerMask::Of({3, 20})));
  EXPECT_FALSE(LayerMaskExtensions::Contains(LayerMask::Of({2}), LayerMask()));
  EXPECT_TRUE(LayerMaskExtensions::Contains(LayerMask(0xFFFFFFFFu), LayerMask::Of({31})));
}

TEST(LayerMaskExtensionsTest, ObjectsAndComponentsAreTestedByTheirObjectsLayer) {
  platform::World world;
  platform::SceneObject& object = world.CreateObject("Character");
  Marker& marker = object.AddComponent<Marker>();
  object.SetLayer(8);
  const LayerMask mask = LayerMask::Of({8, 31});
  EXPECT_TRUE(LayerMaskExtensions::Contains(mask, object));
  EXPECT_TRUE(LayerMaskExtensions::Contains(mask, marker));
  object.SetLayer(9);
  EXPECT_FALSE(LayerMaskExtensions::Contains(mask, object));
  EXPECT_FALSE(LayerMaskExtensions::Contains(mask, marker));
}

}  // namespace
