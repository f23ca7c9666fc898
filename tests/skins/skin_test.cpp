/*
 * Follows a skin from being filled out of a tag catalogue, through lookups, setters and a later
 * catalogue change, to blending two skins. Entries are matched by tag id, except in Lerp, which
 * pairs them by position. The tests separate equal values from shared objects, because gradients
 * are held by pointer and an unintended share would let one edit show up elsewhere.
 */
#include "skins/skin.h"

#include <gtest/gtest.h>

#include "skin_fixture.h"

namespace {

using namespace skin_test;
using platform::Color;
using platform::Gradient;

TEST(SkinTest, InitializeSkipsPositionZeroAndGivesDefaults) {
  auto catalogue = Catalogue({"Sky", "Track"}, {"Fog"}, {"Logo"});
  Skin skin;
  skin.Initialize(*catalogue);
  ASSERT_EQ(skin.Colors.size(), 2u);
  EXPECT_EQ(skin.Colors[0].skinTag.Name(), "Sky");
  EXPECT_EQ(skin.Colors[1].color, Color::White());
  ASSERT_EQ(skin.Gradients.size(), 1u);
  EXPECT_EQ(*skin.Gradients[0].gradient, Gradient());
  // The line above compares contents, this one compares pointers: the new gradient equals the
  // default but must not be the shared default object.
  EXPECT_NE(skin.Gradients[0].gradient, Skin::DefaultGradient()) << "each entry has a gradient of its own";
  ASSERT_EQ(skin.Sprites.size(), 1u);
  EXPECT_EQ(skin.Sprites[0].sprite.Get(), nullptr);

  // The skin is already filled here, so this also shows that Initialize replaces old entries
  // instead of appending to them.
  auto bare = Catalogue({});
  skin.Initialize(*bare);
  EXPECT_TRUE(skin.Colors.empty()) << "a colour container with only position 0 gives no entries";
}

TEST(SkinTest, LookupsOfMissingTagsGiveNeutralValues) {
  auto catalogue = Catalogue({"Sky"}, {"Fog"});
  Skin skin;
  skin.Initialize(*catalogue);
  // A missing colour is transparent black, unlike the white that a present but unset entry starts
  // with.
  EXPECT_EQ(skin.GetColor(ColorTag("Lava")), Color(0, 0, 0, 0));
  EXPECT_EQ(skin.GetGradient(GradientTag("Lava")), Skin::DefaultGradient());
  // Pointers are compared, so two different missing tags must answer with the same default object.
  EXPECT_EQ(skin.GetGradient(GradientTag("Lava")), skin.GetGradient(GradientTag("Mist")));
  EXPECT_EQ(skin.GetSprite(SpriteTag("Lava")), nullptr);
  // Here the tag is found but its pointer is null. GetGradient covers that with the default, while
  // GetGradients hands back the raw null, so its callers must check each element.
  skin.Gradients[0].gradient = nullptr;
  EXPECT_EQ(skin.GetGradient(GradientTag("Fog")), Skin::DefaultGradient()) << "a missing gradient";
  ASSERT_EQ(skin.GetGradients(GradientTag("Fog")).size(), 1u);
  EXPECT_EQ(skin.GetGradients(GradientTag("Fog"))[0], nullptr) << "no default is put in";
}

TEST(SkinTest, SettersReplaceTheFirstEqualEntryAndAddNothing) {
  auto catalogue = Catalogue({"Sky"});
  Skin skin;
  skin.Initialize(*catalogue);
  // Differs from the stored tag in kind only, so it still matches by id, and the setter then
  // overwrites the stored kind with Undefined.
  const SkinTag undefinedSky("Sky", SkinTagType::Undefined);
  skin.SetColor(undefinedSky, Color(1, 0, 0, 1));
  EXPECT_EQ(skin.GetColor(ColorTag("Sky")), Color(1, 0, 0, 1));
  EXPECT_EQ(skin.Colors[0].skinTag.skinTagType, SkinTagType::Undefined) << "the stored tag is the one passed";
  skin.SetColor(ColorTag("Lava"), Color(0, 1, 0, 1));
  EXPECT_EQ(skin.Colors.size(), 1u);
  skin.SetSprite(SpriteTag("Logo"), nullptr);
  EXPECT_TRUE(skin.Sprites.empty());
}

TEST(SkinTest, UpdateSkinKeepsValuesAddsNewTagsAndDropsRemovedOnes) {
  auto catalogue = Catalogue({"Sky", "Track"}, {"Fog"}, {"Logo"});
  Skin skin;
  skin.Initialize(*catalogue);
  skin.SetColor(ColorTag("Track"), Color(0.2f, 0.4f, 0.1f, 1));
  // Kept to prove below that UpdateSkin carries over the gradient object itself and not an equal
  // copy.
  auto fog = skin.Gradients[0].gradient;

  // Reorders as well as grows: "Track" stays at index 1 while "Sky" moves from 0 to 2, so values
  // must be matched by tag and not by position.
  auto grown = Catalogue({"Walls", "Track", "Sky"}, {"Fog", "Sunset"}, {"Logo", "Badge"});
  skin.UpdateSkin(*grown);
  ASSERT_EQ(skin.Colors.size(), 3u);
  EXPECT_EQ(skin.Colors[0].skinTag.Name(), "Walls");
  EXPECT_EQ(skin.Colors[0].color, Color::White());
  EXPECT_EQ(skin.Colors[1].color, Color(0.2f, 0.4f, 0.1f, 1)) << "kept, in the catalogue's order";
  ASSERT_EQ(skin.Gradients.size(), 2u);
  EXPECT_EQ(skin.Gradients[0].gradient, fog) << "the same gradient object";
  EXPECT_EQ(*skin.Gradients[1].gradient, Gradient());
  EXPECT_EQ(skin.Sprites.size(), 2u);

  auto shrunk = Catalogue({"Track"});
  skin.UpdateSkin(*shrunk);
  ASSERT_EQ(skin.Colors.size(), 1u);
  EXPECT_EQ(skin.Colors[0].skinTag.Name(), "Track");
  EXPECT_TRUE(skin.Gradients.empty());
}

// Two skins painted from one catalogue, rebuilt before each test so that tests may alter them.
// Their gradients are chosen to be easy to separate after a blend: one runs from red to blue with
// alpha 0.2, the other is plain green from a single key.
class SkinLerpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    catalogue = Catalogue({"Sky", "Track"}, {"Fog"}, {"Logo"});
    a = Painted(*catalogue, {Color(0, 0, 0, 1), Color(1, 0, 0, 0.5f)});
    b = Painted(*catalogue, {Color(1, 1, 1, 1), Color(0, 0, 1, 1)});
    a->Gradients[0].gradient =
        std::make_shared<Gradient>(std::vector<platform::GradientColorKey>{{Color(1, 0, 0), 0}, {Color(0, 0, 1), 1}},
                                   std::vector<platform::GradientAlphaKey>{{0.2f, 0}, {0.2f, 1}});
    b->Gradients[0].gradient = std::make_shared<Gradient>(std::vector<platform::GradientColorKey>{{Color(0, 1, 0), 0}},
                                                          std::vector<platform::GradientAlphaKey>{});
  }
  std::unique_ptr<SkinsTagManager> catalogue;
  std::unique_ptr<Skin> a, b;
};

TEST_F(SkinLerpTest, BlendsColoursByPositionAndClampsT) {
  auto zero = Skin::Lerp(*a, *b, 0);
  EXPECT_EQ(zero->Colors[1].color, a->Colors[1].color);
  auto one = Skin::Lerp(*a, *b, 1);
  EXPECT_EQ(one->Colors[0].color, b->Colors[0].color);
  EXPECT_EQ(one->Colors[1].color, b->Colors[1].color);
  auto beyond = Skin::Lerp(*a, *b, 1.7f);
  EXPECT_EQ(beyond->Colors[1].color, one->Colors[1].color);
  auto half = Skin::Lerp(*a, *b, 0.5f);
  // For "Track", (1, 0, 0, 0.5) and (0, 0, 1, 1) meet halfway at (0.5, 0, 0.5, 0.75).
  EXPECT_EQ(half->Colors[1].color, Color(0.5f, 0, 0.5f, 0.75f)) << "alpha blends too";
  EXPECT_EQ(half->Colors[0].skinTag, a->Colors[0].skinTag);
}

TEST_F(SkinLerpTest, BlendedGradientHasSixColourKeysAndOpaqueAlphaKeys) {
  auto half = Skin::Lerp(*a, *b, 0.5f);
  ASSERT_EQ(half->Gradients.size(), 1u);
  const Gradient& g = *half->Gradients[0].gradient;
  // The spacing is uneven: there is no key at 1/6, so the first gap is twice as wide as the
  // others.
  const float times[] = {0, 2 / 6.0f, 3 / 6.0f, 4 / 6.0f, 5 / 6.0f, 1};
  ASSERT_EQ(g.ColorKeys().size(), 6u);
  for (int i = 0; i < 6; ++i) {
    EXPECT_FLOAT_EQ(g.ColorKeys()[i].time, times[i]) << "key " << i;
    const Color left = a->Gradients[0].gradient->Evaluate(times[i]);
    // The green gradient adds no red, so the blend holds half of the left red: at time 0 that is 1
    // * 0.5 = 0.5. Green comes only from the other side and stays at 0.5 for every key.
    EXPECT_NEAR(g.ColorKeys()[i].color.r, left.r * 0.5f, 1e-5f);
    EXPECT_NEAR(g.ColorKeys()[i].color.g, 0.5f, 1e-5f);
  }
  // The left gradient's alpha of 0.2 is not blended in; both keys come out as 1.
  ASSERT_EQ(g.AlphaKeys().size(), 2u);
  EXPECT_EQ(g.AlphaKeys()[0].alpha, 1);
  EXPECT_EQ(g.AlphaKeys()[1].alpha, 1);
}

TEST_F(SkinLerpTest, BlendCarriesNoSpritesAndOnlyTheCommonPart) {
  platform::Sprite logo;
  a->Sprites[0].sprite = &logo;
  b->Sprites[0].sprite = &logo;
  // Even at t = 1, with the same sprite on both sides, the blend has none.
  auto blend = Skin::Lerp(*a, *b, 1);
  EXPECT_EQ(blend->GetSprite(SpriteTag("Logo")), nullptr);

  // Leaves two colours on one side and one on the other; the shorter list sets the length of the
  // result.
  b->Colors.pop_back();
  auto partial = Skin::Lerp(*a, *b, 1);
  EXPECT_EQ(partial->Colors.size(), 1u) << "no catalogue in the scene: only the common part";
}

}  // namespace
