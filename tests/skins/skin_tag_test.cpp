/*
 * Pins down how a skin tag is identified and how a container of tags behaves. A tag's id is a hash
 * of its name alone, and equality compares ids, so tags of different kinds with one name count as
 * equal. The container's search, duplicate check and removal follow that same equality, which is
 * why its tests mix colour and sprite tags.
 */
#include "skins/skin_tag.h"

#include <gtest/gtest.h>

#include <string>

#include "skin_fixture.h"

namespace {

using namespace skin_test;

// Ids are stored in scene files and in the preference store: the hash
// (32-bit FNV-1a of the UTF-8 bytes) must never change.
TEST(SkinTagTest, IdsArePinnedToTheirNames) {
  EXPECT_EQ(SkinTag::HashOf(""), static_cast<int>(2166136261u));
  // One step of the hash by hand: 0x811c9dc5 xor 0x61 gives 0x811c9da4, and multiplying by
  // 0x01000193 modulo 2^32 gives 0xe40c292c. Ids are signed, so this one is negative as an int.
  EXPECT_EQ(SkinTag::HashOf("a"), static_cast<int>(0xe40c292cu));
  EXPECT_EQ(SkinTag::HashOf("NotSet"), SkinTag::NotSet.Id());
  EXPECT_EQ(SkinTag::NotSet.Id(), static_cast<int>(0x1262b2cau));
  EXPECT_EQ(SkinTag::Button.Id(), static_cast<int>(0x33881a91u));
  EXPECT_EQ(SkinTag::SliderFill.Id(), static_cast<int>(0x95d19ba5u));
  // The kind does not enter the hash, so changing a tag's kind keeps its stored id valid.
  EXPECT_EQ(SkinTag("Track", SkinTagType::Color).Id(), SkinTag("Track", SkinTagType::Sprite).Id());
}

TEST(SkinTagTest, EqualityComparesIdsOnlyButTheValueComparisonAllThreeFields) {
  EXPECT_TRUE(SkinTag::NotSetColor == SkinTag::NotSet);
  EXPECT_TRUE(SkinTag::NotSetGradient == SkinTag::NotSetSprite);
  EXPECT_FALSE(SkinTag::Button == SkinTag::SliderFill);
  EXPECT_TRUE(SkinTag::Button != SkinTag::SliderFill);
  const SkinTag color("Track", SkinTagType::Color), sprite("Track", SkinTagType::Sprite);
  EXPECT_TRUE(color == sprite);
  EXPECT_TRUE(color.Equals(sprite));
  EXPECT_FALSE(color.EqualsValue(sprite));
  EXPECT_TRUE(color.EqualsValue(SkinTag("Track", SkinTagType::Color)));
  // Tags that compare equal therefore also hash equal, as hashed collections require.
  EXPECT_EQ(color.GetHashCode(), color.Id());
}

TEST(SkinTagTest, PredefinedTagsHaveTheirNamesAndKinds) {
  EXPECT_EQ(SkinTag::NotSetSprite.Name(), "NotSet");
  EXPECT_EQ(SkinTag::NotSetGradient.skinTagType, SkinTagType::Gradient);
  EXPECT_EQ(SkinTag::GradientBackground.Name(), "GradientBackground");
  EXPECT_EQ(SkinTag::SliderRace.skinTagType, SkinTagType::Undefined);
}

TEST(SkinTagTest, ToStringShowsTheNameAsWords) {
  EXPECT_EQ(SkinTag::SliderFill.ToString(), "Slider Fill");
  EXPECT_EQ(SkinTag::Text.ToString(), "Text");
  EXPECT_EQ(SkinTag("", SkinTagType::Color).ToString(), "");
}

// An answer of 0 is ambiguous: it means either the first entry or no entry. Callers that must tell
// them apart need Contains, as the "Lava" lines show.
TEST(SkinsTagsContainerTest, FindIndexAnswersZeroForAMissingTagAsForTheFirst) {
  Hypercasual::Core::SkinsTagsContainer c;
  c.Add(SkinTag::NotSetColor);
  c.Add(ColorTag("Sky"));
  c.Add(ColorTag("Track"));
  EXPECT_EQ(c.FindIndex(ColorTag("Track")), 2);
  EXPECT_EQ(c.FindIndex(SkinTag::NotSet), 0);
  EXPECT_EQ(c.FindIndex(ColorTag("Lava")), 0);
  EXPECT_FALSE(c.Contains(ColorTag("Lava")));
}

TEST(SkinsTagsContainerTest, AddRefusesDuplicatesUnlessToldAndRemoveTakesTheFirst) {
  Hypercasual::Core::SkinsTagsContainer c;
  c.Add(ColorTag("Sky"));
  c.Add(SpriteTag("Sky"));  // equal by id
  EXPECT_EQ(c.Count(), 1);
  c.Add(SpriteTag("Sky"), false);
  EXPECT_EQ(c.Count(), 2);
  // A colour tag is passed, and the first entry with its id goes; the sprite tag added second is
  // the one that stays.
  EXPECT_TRUE(c.Remove(ColorTag("Sky")));
  ASSERT_EQ(c.Count(), 1);
  EXPECT_EQ(c.Tags()[0].skinTagType, SkinTagType::Sprite);
  EXPECT_FALSE(c.Remove(ColorTag("Lava")));
  auto copy = c.SkinTags();
  copy.clear();
  EXPECT_EQ(c.Count(), 1) << "SkinTags is a copy";
  c.Clear();
  EXPECT_EQ(c.Count(), 0);
}

}  // namespace
