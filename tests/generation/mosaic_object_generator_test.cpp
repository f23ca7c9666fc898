/*
 * Checks two ways of filling an object with copies of a template: one copy per visible pixel of a
 * picture, laid out as a grid, and a number of copies scattered at random in a box. The mosaic
 * tests paint small pictures in memory, generate, and compare positions, colours and collected
 * objects in the order they were made. The field tests look at the children of the object itself.
 * Where children are removed, a frame is run before they are counted.
 */
#include "generation/mosaic_object_generator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "generation/collector.h"
#include "generation/generation_fixture.h"
#include "generation/template_bounded_field_instantiator.h"
#include "platform/not_implemented.h"
#include "platform/scene/world.h"
#include "support/math_expect.h"

namespace {

using generation_test::FRAME;
using Hypercasual::Core::DefaultCollector;
using Hypercasual::Core::MosaicObjectGenerator;
using Hypercasual::Core::SceneObjectHandle;
using Hypercasual::Core::TemplateBoundedFieldInstantiator;
using test_support::VecNear;

// Pixel (x, y) with y = 0 at the top, as pictures keep their rows.
void Put(platform::Picture& picture, int x, int y, glm::u8vec4 rgba) {
  // Rows lie one after another at four bytes a pixel. In a picture 3 wide, pixel (1, 1) starts at
  // byte (1 * 3 + 1) * 4 = 16.
  std::uint8_t* p = picture.rgba.data() + (static_cast<std::size_t>(y) * picture.width + x) * 4;
  p[0] = rgba.r, p[1] = rgba.g, p[2] = rgba.b, p[3] = rgba.a;
}

// All bytes are zero, alpha included, so a pixel stays invisible until Put paints it.
platform::Picture Blank(int width, int height) {
  platform::Picture picture;
  picture.width = width;
  picture.height = height;
  picture.rgba.assign(static_cast<std::size_t>(width * height * 4), 0);
  return picture;
}

class MosaicTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::SceneObject& holder = world.CreateObject("Mosaic");
    // A position off the origin shows that the grid starts at the holder; the bottom left pixel
    // lands exactly here.
    holder.GetTransform().SetPosition({10, 2, 0});
    collector = &holder.AddComponent<DefaultCollector>();
    mosaic = &holder.AddComponent<MosaicObjectGenerator>();
    mosaic->SetCollector(collector);
    mosaic->templateObject = tile.get();
    // Colour and copy are recorded together, so colours[i] belongs to copies[i], in the order of
    // generation.
    mosaic->onTemplateGenerated.Subscribe([this](glm::u8vec4 colour, platform::SceneObject& copy) {
      colours.push_back(colour);
      copies.emplace_back(&copy);
    });
  }

  // Declared before the world and so destroyed after it: the template outlives the components that
  // point to it.
  std::unique_ptr<platform::SceneObject> tile = platform::SceneObject::CreateTemplate("Tile");
  platform::World world;
  DefaultCollector* collector = nullptr;
  MosaicObjectGenerator* mosaic = nullptr;
  platform::PictureAsset picture;
  std::vector<glm::u8vec4> colours;
  std::vector<SceneObjectHandle> copies;
};

TEST_F(MosaicTest, OneCopyPerVisiblePixelFromTheBottomRowUp) {
  // The template is turned so that the check for an identity rotation below means something:
  // copies do not take over its angles.
  tile->GetTransform().SetLocalEulerAngles({0, 45, 0});
  picture.picture = Blank(3, 2);
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 3; ++x) Put(picture.picture, x, y, {x * 10, y * 10, 7, 255});
  }
  Put(picture.picture, 1, 1, {1, 1, 1, 0});  // the middle of the bottom row
  mosaic->texture = &picture;
  mosaic->Generate();

  // The default spacing is 5, with columns along x and rows along z. The bottom row comes first
  // and lacks x = 15, its transparent pixel; the last copy is column 2 of row 1, at (10 + 2 * 5,
  // 2, 5).
  const std::vector<glm::vec3> at = {{10, 2, 0}, {20, 2, 0}, {10, 2, 5}, {15, 2, 5}, {20, 2, 5}};
  ASSERT_EQ(copies.size(), at.size());
  for (std::size_t i = 0; i < at.size(); ++i) {
    EXPECT_TRUE(VecNear(copies[i]->GetTransform().Position(), at[i])) << i;
    EXPECT_EQ(copies[i]->Parent(), &mosaic->Owner());
    EXPECT_TRUE(test_support::SameRotation(copies[i]->GetTransform().Rotation(), glm::quat(1, 0, 0, 0)));
    EXPECT_EQ(collector->Collection()[i], copies[i]);
  }
  // Height 2 puts the bottom row at y = 1, so the first colour has 10 in green and the last, from
  // the top row, has 0.
  EXPECT_EQ(colours.front(), glm::u8vec4(0, 10, 7, 255));
  EXPECT_EQ(colours.back(), glm::u8vec4(20, 0, 7, 255));
}

TEST_F(MosaicTest, AnyAlphaAboveZeroIsVisible) {
  picture.picture = Blank(2, 1);
  Put(picture.picture, 1, 0, {0, 0, 0, 1});
  mosaic->texture = &picture;
  mosaic->Generate();
  ASSERT_EQ(copies.size(), 1u);
  // The invisible first pixel makes no copy but keeps its place: column 1 is still at 10 + 5 = 15.
  EXPECT_TRUE(VecNear(copies[0]->GetTransform().Position(), {15, 2, 0}));
}

TEST_F(MosaicTest, ASpriteRectangleIsBuiltInsteadOfTheWholePicture) {
  platform::Picture sheet = Blank(4, 4);
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 4; ++x) Put(sheet, x, y, {x, y, 0, 255});
  }
  // x 1..2 and, counted from the bottom, rows 1..2; fractions are cut.
  platform::Sprite sprite(std::make_shared<const platform::Picture>(sheet),
                          platform::Sprite::Rect(1.7f, 1.2f, 2.9f, 2.5f));
  mosaic->sprite = &sprite;
  mosaic->objectSpacing = 1;
  mosaic->Generate();
  // The rectangle is cut to x 1, y 1, width 2, height 2. Row 1 from the bottom of four is y = 2
  // from the top, so green 2 comes before green 1.
  EXPECT_EQ(colours, (std::vector<glm::u8vec4>{{1, 2, 0, 255}, {2, 2, 0, 255}, {1, 1, 0, 255}, {2, 1, 0, 255}}));
  // Building from a sprite leaves the cut-out picture in `texture`, 2 wide where the sheet was 4.
  ASSERT_TRUE(mosaic->texture);
  EXPECT_EQ(mosaic->texture->picture.width, 2);
  EXPECT_TRUE(VecNear(copies[3]->GetTransform().Position(), {11, 2, 1}));
}

TEST_F(MosaicTest, ClearRemovesEveryChildAndUnsupportedOperationsThrow) {
  picture.picture = Blank(2, 2);
  Put(picture.picture, 0, 0, {9, 9, 9, 255});
  mosaic->texture = &picture;
  mosaic->Generate();
  // A child that the generator did not make; Clear removes it as well.
  SceneObjectHandle foreign(&mosaic->Owner().CreateChild("Foreign"));
  mosaic->Clear();
  world.Frame(FRAME);
  EXPECT_EQ(mosaic->Owner().ChildCount(), 0u);
  EXPECT_FALSE(foreign);
  // The collector was not told.
  EXPECT_EQ(collector->Collection().size(), 1u);

  EXPECT_THROW(mosaic->Generate(SceneObjectHandle(tile.get())), platform::NotImplementedError);
  EXPECT_THROW(mosaic->ResetPosition(), platform::NotImplementedError);
}

class FieldTest : public ::testing::Test {
 protected:
  std::unique_ptr<platform::SceneObject> rock = platform::SceneObject::CreateTemplate("Rock");
  platform::World world;
  // Both references are initialised from the members above them, so the order of declaration
  // world, field, scatter must stay.
  platform::SceneObject& field = world.CreateObject("Field");
  TemplateBoundedFieldInstantiator& scatter = field.AddComponent<TemplateBoundedFieldInstantiator>();
};

TEST_F(FieldTest, CopiesLieInTheBoxAroundTheObject) {
  field.GetTransform().SetPosition({100, -3, 7});
  rock->GetTransform().SetLocalEulerAngles({0, 30, 0});
  scatter.templateObject = rock.get();
  // The box is given as centre and size, relative to the object. Centre y is -3 + 10 = 7 with no
  // height, and size 4 reaches 2 to each side: x from 98 to 102, z from 5 to 9.
  scatter.bounds = TemplateBoundedFieldInstantiator::Bounds({0, 10, 0}, {4, 0, 4});
  scatter.quantity = 200;
  scatter.Instantiate();
  ASSERT_EQ(field.ChildCount(), 200u);
  // Start values beyond any possible position, so the first copy replaces both.
  float minX = 1e9f, maxX = -1e9f;
  for (std::size_t i = 0; i < field.ChildCount(); ++i) {
    glm::vec3 p = field.Child(i).GetTransform().Position();
    EXPECT_FLOAT_EQ(p.y, 7.0f);
    EXPECT_LE(std::abs(p.x - 100), 2.0f);
    EXPECT_LE(std::abs(p.z - 7), 2.0f);
    minX = std::min(minX, p.x);
    maxX = std::max(maxX, p.x);
    EXPECT_TRUE(test_support::SameRotation(field.Child(i).GetTransform().Rotation(), glm::quat(1, 0, 0, 0)));
  }
  // Spread over the box, not heaped in one place.
  EXPECT_GT(maxX - minX, 3.0f);
}

TEST_F(FieldTest, EachCallReplacesTheChildrenAndZeroOnlyClears) {
  scatter.templateObject = rock.get();
  scatter.quantity = 5;
  // Without the clearing at the start of Instantiate this child would make the count below 6.
  field.CreateChild("Foreign");
  scatter.Instantiate();
  world.Frame(FRAME);
  EXPECT_EQ(field.ChildCount(), 5u);
  scatter.quantity = 0;
  scatter.Instantiate();
  world.Frame(FRAME);
  EXPECT_EQ(field.ChildCount(), 0u);
}

}  // namespace
