// Sprites, trails, lights and the per-world render settings.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "platform/render/light.h"
#include "platform/render/render_settings.h"
#include "platform/render/sprite.h"
#include "platform/render/trail_renderer.h"
#include "platform/scene/world.h"
#include "support/math_expect.h"

namespace platform {
namespace {

// A 4 x 3 picture whose pixel (x, row from the top) has red x * 10 and green row * 10.
std::shared_ptr<Picture> NumberedPicture() {
  auto picture = std::make_shared<Picture>();
  picture->width = 4;
  picture->height = 3;
  // Filling with 255 makes the picture opaque, as the loop below writes only red, green and blue.
  picture->rgba.assign(4 * 3 * 4, 255);
  for (int row = 0; row < 3; ++row) {
    for (int x = 0; x < 4; ++x) {
      // Rows are stored from the top with four bytes per pixel. Column 1 of row 2 starts at byte
      // (2 * 4 + 1) * 4 = 36 and holds red 10 and green 20.
      std::uint8_t* p = &picture->rgba[static_cast<std::size_t>((row * 4 + x) * 4)];
      p[0] = static_cast<std::uint8_t>(x * 10);
      p[1] = static_cast<std::uint8_t>(row * 10);
      p[2] = 0;
    }
  }
  return picture;
}

TEST(SpriteTest, RectangleCountsFromTheBottomLeftAndReadsBackAsAPicture) {
  // The rectangle covers columns 1 and 2 and the lower two of the three rows, which are rows 1 and
  // 2 from the top.
  Sprite sprite(NumberedPicture(), Sprite::Rect(1, 0, 2, 2));
  // The rectangle's bottom-left pixel is column 1 of the bottom row (row 2 from the top).
  Color corner = sprite.GetPixel(0, 0);
  EXPECT_NEAR(corner.r * 255, 10, 1e-3f);
  EXPECT_NEAR(corner.g * 255, 20, 1e-3f);
  EXPECT_EQ(sprite.GetPixel(2, 0), Color::Clear()) << "outside the rectangle";

  Picture block = sprite.ReadPixels();
  ASSERT_EQ(block.width, 2);
  ASSERT_EQ(block.height, 2);
  // Rows from the top: the rectangle's top row is row 1 of the picture.
  EXPECT_EQ(block.rgba[0], 10);
  EXPECT_EQ(block.rgba[1], 10);
  // The second row of the two-pixel-wide block starts at byte 2 * 4 = 8. Its green of 20 shows
  // that the block's rows run downwards, unlike GetPixel, which counts up from the bottom.
  EXPECT_EQ(block.rgba[2 * 4 + 0], 10);
  EXPECT_EQ(block.rgba[2 * 4 + 1], 20);

  // Two pixels measure 0.02 units, so a sprite made without a scale has 100 pixels to the unit.
  EXPECT_TRUE(test_support::VecNear(glm::vec3(sprite.WorldSize(), 0), {0.02f, 0.02f, 0}));
}

TEST(SpriteTest, FractionalAndOversizedRectanglesAreCutToWholePixelsInThePicture) {
  // Each number loses its fraction first, giving 2, 1, 5 and 1. The width of 5 is then cut to the
  // 4 - 2 = 2 columns that remain in the picture.
  Sprite sprite(NumberedPicture(), Sprite::Rect(2.7f, 1.2f, 5.9f, 1.9f));
  Sprite::Rect r = sprite.PixelRect();
  EXPECT_EQ(r.x, 2);
  EXPECT_EQ(r.y, 1);
  EXPECT_EQ(r.width, 2) << "5 columns asked from column 2 of 4";
  EXPECT_EQ(r.height, 1);
  EXPECT_EQ(sprite.ReadPixels().rgba.size(), 2u * 1u * 4u);

  Sprite whole(NumberedPicture());
  EXPECT_EQ(whole.ReadPixels().rgba, NumberedPicture()->rgba);
  EXPECT_TRUE(Sprite().ReadPixels().Empty()) << "no picture, nothing to read";
}

TEST(TrailTest, PointsFollowTheObjectAndFadeAfterTheirTime) {
  World world;
  SceneObject& object = world.CreateObject("Runner");
  auto& trail = object.AddComponent<TrailRenderer>();
  // The lifetime lies between two multiples of the 0.1 s frame, so rounding in the ages can't
  // decide which points are kept. The point at z = 1.0 is 0.5 s old at the end and gone.
  trail.lifetime = 0.45f;
  trail.pointSpacing = 0.5f;
  for (int i = 0; i < 10; ++i) {
    object.GetTransform().SetPosition({0, 0, i * 0.25f});
    world.Frame(0.1f);
  }
  // A point every 0.5 units (every other frame), those younger than 0.45 s
  // kept: z = 1.5 (0.3 s old) and 2.0 (0.1 s).
  ASSERT_EQ(trail.Points().size(), 2u);
  EXPECT_FLOAT_EQ(trail.Points()[0].position.z, 1.5f);
  EXPECT_FLOAT_EQ(trail.Points()[1].position.z, 2.0f);
  EXPECT_NEAR(trail.Points()[0].age, 0.3f, 1e-5f);

  trail.headWidth = 2;
  trail.tailWidth = 0;
  // The width runs linearly from head to tail: 2 + (0 - 2) * 0.25 = 1.5.
  EXPECT_FLOAT_EQ(trail.WidthAt(0.25f), 1.5f);
  // With no new points added, 0.6 s is longer than the 0.45 s lifetime and empties the trail.
  trail.emitting = false;
  world.RunFor(0.6f, 0.1f);
  EXPECT_TRUE(trail.Points().empty());
}

// One row of the fog table; the name is printed on failure to tell which row it was.
struct FogCase {
  const char* name;
  FogMode mode;
  float distance;
  float expected;
};

TEST(RenderSettingsTest, FogThickensWithDistanceByItsModeAndOnlyWhileOn) {
  World world;
  // The settings belong to the current world, so the world has to be made before they are fetched.
  RenderSettings& settings = RenderSettings::Current();
  EXPECT_FALSE(settings.fog);
  EXPECT_EQ(settings.FogAmount(1000), 0) << "fog off";
  settings.fog = true;
  settings.fogStart = 10;
  settings.fogEnd = 30;
  settings.fogDensity = 0.05f;
  // Linear fog at 20 is (20 - 10) / (30 - 10) = 0.5, held to 0..1 outside that range. The
  // exponential modes use density times distance: 0.05 * 20 = 1, whose square is also 1, so both
  // give 1 - e^-1 there. At distance 10 the product is 0.5 and its square 0.25, which tells the
  // squared mode apart.
  const FogCase cases[] = {
      {"linear before start", FogMode::Linear, 5, 0},
      {"linear midway", FogMode::Linear, 20, 0.5f},
      {"linear past end", FogMode::Linear, 100, 1},
      {"exponential", FogMode::Exponential, 20, 1 - std::exp(-1.0f)},
      {"exponential squared", FogMode::ExponentialSquared, 20, 1 - std::exp(-1.0f)},
      {"exponential squared nearer", FogMode::ExponentialSquared, 10, 1 - std::exp(-0.25f)},
  };
  for (const FogCase& c : cases) {
    settings.fogMode = c.mode;
    EXPECT_NEAR(settings.FogAmount(c.distance), c.expected, 1e-5f) << c.name;
  }
}

TEST(RenderSettingsTest, EachWorldHasItsOwnSettings) {
  {
    // The inner scope destroys this world before the next one is made, so changed settings that
    // outlived their world would show up in the fresh one.
    World world;
    RenderSettings::Current().fog = true;
    RenderSettings::Current().fogColor = {1, 0, 0, 1};
  }
  World fresh;
  EXPECT_FALSE(RenderSettings::Current().fog);
  EXPECT_EQ(RenderSettings::Current().fogColor, Color(0.5f, 0.5f, 0.5f, 1));
}

TEST(LightTest, EnabledLightsAreListed) {
  World world;
  auto& sun = world.CreateObject("Sun").AddComponent<Light>();
  SceneObject& lampObject = world.CreateObject("Lamp");
  auto& lamp = lampObject.AddComponent<Light>();
  lamp.type = LightType::Point;
  EXPECT_EQ(Light::AllEnabled(), (std::vector<Light*>{&sun, &lamp}));
  // Here the component is disabled and its object stays active, which is also enough to take the
  // light off the list.
  sun.SetEnabled(false);
  EXPECT_EQ(Light::AllEnabled(), (std::vector<Light*>{&lamp}));
}

}  // namespace
}  // namespace platform
