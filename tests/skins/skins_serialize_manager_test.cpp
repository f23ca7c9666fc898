/*
 * Writes skins to a preference store as text and reads them back, checking the key names, the
 * round trip of every kind of entry, and the refusal of malformed text. The fixture fills a skins
 * manager with three different skins and puts a serialize manager next to it; both work on the
 * same list and the same store. Custom and default sets live under separate keys, each with its
 * own count, and the defaults must be written before a reset can bring them back. Tests of bad
 * input put text or a count straight into the store and then load it.
 */
#include "skins/skins_serialize_manager.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "platform/log.h"
#include "platform/scene/world.h"
#include "skin_fixture.h"
#include "skins/skins_manager.h"

namespace {

using namespace skin_test;
using namespace Hypercasual::Core;
using platform::Color;

class SkinsSerializeManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::WorldSettings settings;
    settings.preferences = prefs;
    world = std::make_unique<platform::World>(settings);
    catalogue = Catalogue({"Sky", "Track"}, {"Fog"}, {"Logo"});
    for (int i = 0; i < 3; ++i) {
      // Gives 0.25, 0.5 and 0.75, which a float holds exactly, so colours can be compared for
      // equality. Skin 1 thus has the Sky colour (0.5, 0, 0.5, 1) that the reset test expects.
      const float v = static_cast<float>(i + 1) / 4;
      skins.push_back(Painted(*catalogue, {Color(v, 0, 1 - v, 1), Color(0.1f, v, 0.3f, 0.5f)}));
    }
    // Colour and alpha keys differ in value and position, and the mode is set explicitly, so a
    // reader that drops or mixes up any of them fails the comparison.
    skins[1]->Gradients[0].gradient = std::make_shared<platform::Gradient>(
        std::vector<platform::GradientColorKey>{{Color(1, 0, 0), 0}, {Color(0, 0, 1), 0.4f}},
        std::vector<platform::GradientAlphaKey>{{0.3f, 0}, {0.9f, 1}}, platform::GradientMode::Fixed);
    logo.SetName("logo");
    // Only this skin has a sprite, so the round trip covers both a set and an unset one.
    skins[2]->Sprites[0].sprite = &logo;
    manager = &world->CreateObject("SkinsManager").AddComponent<SkinsManager>();
    manager->SetSkinsTagManager(catalogue.get());
    // The list gets handles to skins the fixture owns, so they outlive a load that replaces the
    // list and can still serve as the originals in comparisons.
    for (auto& s : skins) manager->SkinsInPlace().emplace_back(s.get());
    store = &world->CreateObject("SkinsSerializeManager").AddComponent<SkinsSerializeManager>();
  }
  // The world's components refer to the skins, the catalogue and the logo, which would be
  // destroyed before the world if the members were left to their own order.
  void TearDown() override { world.reset(); }

  std::shared_ptr<platform::PreferenceStore> prefs = std::make_shared<platform::PreferenceStore>();
  std::unique_ptr<platform::World> world;
  std::unique_ptr<SkinsTagManager> catalogue;
  std::vector<std::unique_ptr<Skin>> skins;
  platform::Sprite logo;
  SkinsManager* manager = nullptr;
  SkinsSerializeManager* store = nullptr;
};

TEST_F(SkinsSerializeManagerTest, KeysPutTheBlankBeforeTheIndexAndDefaultInFront) {
  EXPECT_EQ(SkinsSerializeManager::GetSkinKey(12, false), "Skin 12");
  EXPECT_EQ(SkinsSerializeManager::GetSkinKey(0, true), "DefaultSkin 0");
  EXPECT_EQ(SkinsSerializeManager::GetSerializedSkinsCountKey(true), "DefaultSkinCount");
  EXPECT_EQ(SkinsSerializeManager::GetSerializedSkinsCountKey(false), "SkinCount");
}

TEST_F(SkinsSerializeManagerTest, SavingWritesEverySkinAndTheCountAndDefaultsOnlyOnce) {
  store->SaveCurrentSkins();
  EXPECT_EQ(prefs->GetInt("SkinCount"), 3);
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(prefs->HasKey("Skin " + std::to_string(i)));
  // Saving the custom set must not create the default set, which has its own count key.
  EXPECT_FALSE(store->AreSkinsSet(true));
  store->TryToSerializeDefaultSkins();
  EXPECT_EQ(prefs->GetInt("DefaultSkinCount"), 3);
  const std::string first = prefs->GetString("DefaultSkin 0");
  EXPECT_EQ(first.find('\n'), std::string::npos) << "one line";
  // Searching backwards from position 0 can match only at the start, so this is a prefix test. The
  // text stops before the id, whose value is a hash.
  EXPECT_EQ(first.rfind("{\"Colors\":[{\"SkinTag\":{\"name\":\"Sky\",\"id\":", 0), 0u) << first;
  // Changes a skin between the two calls, since otherwise a second write would leave the same text
  // and go unnoticed.
  skins[0]->SetColor(ColorTag("Sky"), Color(0, 0, 0, 1));
  store->TryToSerializeDefaultSkins();
  EXPECT_EQ(prefs->GetString("DefaultSkin 0"), first) << "the default set is written once";
}

TEST_F(SkinsSerializeManagerTest, ASkinReadsBackWithItsTagsColoursGradientsAndSprite) {
  store->SaveCurrentSkins();
  for (int i = 0; i < 3; ++i) {
    std::unique_ptr<Skin> back = store->LoadSkin(i, false);
    const Skin& original = *skins[static_cast<std::size_t>(i)];
    // A loaded skin is named after its key, not after the skin that was saved.
    EXPECT_EQ(back->Name(), "Skin " + std::to_string(i));
    ASSERT_EQ(back->Colors.size(), original.Colors.size());
    for (std::size_t k = 0; k < original.Colors.size(); ++k) {
      EXPECT_TRUE(back->Colors[k].skinTag.EqualsValue(original.Colors[k].skinTag));
      EXPECT_EQ(back->Colors[k].color, original.Colors[k].color);
    }
    ASSERT_EQ(back->Gradients.size(), 1u);
    EXPECT_TRUE(back->Gradients[0].skinTag.EqualsValue(original.Gradients[0].skinTag));
    // Compares the gradients themselves and not the pointers to them.
    EXPECT_EQ(*back->Gradients[0].gradient, *original.Gradients[0].gradient) << "keys, alpha keys and mode";
    ASSERT_EQ(back->Sprites.size(), 1u);
    // The sprite must come back as the very same object, not as a copy with the same name.
    EXPECT_EQ(back->Sprites[0].sprite.Get(), original.Sprites[0].sprite.Get());
  }
}

TEST_F(SkinsSerializeManagerTest, LoadingReplacesTheListInPlaceAndLogsTheCount) {
  store->SaveCurrentSkins();
  Skin* active = skins[0].get();
  // Makes a skin active that the load is about to drop from the list, to show that loading changes
  // the list and leaves the active skin alone.
  manager->SetActiveSkinField(active);
  platform::LogCapture log;
  store->TryToLoadCustomSkins();
  EXPECT_TRUE(log.Contains(platform::LogLevel::Info, "Trying to load 3 skins"));
  ASSERT_EQ(manager->Skins().size(), 3u);
  EXPECT_NE(manager->Skins()[0].Get(), skins[0].get()) << "new skin objects";
  EXPECT_EQ(manager->ActiveSkin(), active) << "the active skin is not touched";

  prefs->SetInt("SkinCount", 0);
  store->TryToLoadCustomSkins();
  EXPECT_EQ(manager->Skins().size(), 3u) << "count 0: the TryTo form does nothing";
  // Forgets the earlier messages so that the next check sees only what LoadSkins logs. Unlike the
  // TryTo form, it accepts a count of 0 and empties the list.
  log.Clear();
  store->LoadSkins(false);
  EXPECT_TRUE(log.Contains(platform::LogLevel::Info, "Trying to load 0 skins"));
  EXPECT_TRUE(manager->Skins().empty());
}

TEST_F(SkinsSerializeManagerTest, ResetSkinsLoadsTheDefaultsAndMarksTheCustomSetEmpty) {
  // The order matters: the defaults are stored while skin 1 still has its first colour, and only
  // then is it blackened and saved as custom. The two sets now differ, so the colour after
  // ResetSkin shows which one was read.
  store->TryToSerializeDefaultSkins();
  skins[1]->SetColor(ColorTag("Sky"), Color(0, 0, 0, 1));
  store->SaveCurrentSkins();
  store->ResetSkin(1);
  EXPECT_EQ(manager->Skins()[1]->GetColor(ColorTag("Sky")), Color(0.5f, 0, 0.5f, 1));
  store->ResetSkins();
  // A custom set counts as present by its count, not by its strings. Resetting only zeroes the
  // count, so old strings may remain and must not be taken as a sign of saved skins.
  EXPECT_FALSE(store->AreSkinsSet(false));
  EXPECT_TRUE(prefs->HasKey("Skin 1")) << "the old custom strings stay";
  EXPECT_EQ(manager->Skins().size(), 3u);
}

struct HostileCase {
  const char* name;
  std::string text;
};
// Prints the name alone, because some of the texts run to hundreds of thousands of characters.
void PrintTo(const HostileCase& c, std::ostream* os) { *os << c.name; }

class StoredSkinRefusalTest : public SkinsSerializeManagerTest, public ::testing::WithParamInterface<HostileCase> {};

// Stored text is outside input: one warning naming the key, and the skin
// keeps the state it was constructed with.
TEST_P(StoredSkinRefusalTest, RefusesWithOneWarningAndKeepsTheConstructedSkin) {
  prefs->SetString("Skin 0", GetParam().text);
  platform::LogCapture log;
  std::unique_ptr<Skin> skin = store->LoadSkin(0, false);
  EXPECT_EQ(log.Count(platform::LogLevel::Warning), 1);
  EXPECT_TRUE(log.Contains(platform::LogLevel::Warning, "\"Skin 0\""));
  // The constructed skin has one entry for each colour tag of the catalogue, Sky and Track, in
  // white. Finding both untouched shows that refused text leaves no partial result behind.
  ASSERT_EQ(skin->Colors.size(), 2u);
  EXPECT_EQ(skin->Colors[0].color, Color::White());
  EXPECT_EQ(skin->Colors[1].skinTag.Name(), "Track");
}

// The id is computed from the name because a tag whose id does not match is refused, as the
// WrongId case shows. With a valid tag, the other cases fail only for the fault they are named
// after.
const std::string TAG = R"({"name":"Sky","id":)" + std::to_string(SkinTag::HashOf("Sky")) + R"(,"skinTagType":1})";

// Each text breaks one rule. DeepNesting would exhaust the stack of a reader that recurses without
// a limit, and Huge is well-formed JSON refused for its length alone. The value 1e300 fits a
// double but not a float, so it must be caught before it is narrowed. A misspelt member is refused
// too, while a missing one is allowed, as the next test shows.
INSTANTIATE_TEST_SUITE_P(
    Table, StoredSkinRefusalTest,
    ::testing::Values(HostileCase{"NotJson", "{\"Colors\": [ oops"}, HostileCase{"NotAnObject", "[1, 2]"},
                      HostileCase{"DeepNesting", std::string(100000, '[') + std::string(100000, ']')},
                      HostileCase{"Huge", "{\"Colors\": [" + std::string(300000, ' ') + "]}"},
                      HostileCase{"UnknownMember", R"({"Colours": []})"},
                      HostileCase{"WrongId", R"({"Colors":[{"SkinTag":{"name":"Sky","id":5,"skinTagType":1},)"
                                             R"("Color":{"r":1,"g":0,"b":0,"a":1}}]})"},
                      HostileCase{"ColourNotANumber",
                                  R"({"Colors":[{"SkinTag":)" + TAG + R"(,"Color":{"r":"red","g":0,"b":0,"a":1}}]})"},
                      HostileCase{"ColourOutOfRange",
                                  R"({"Colors":[{"SkinTag":)" + TAG + R"(,"Color":{"r":1e300,"g":0,"b":0,"a":1}}]})"},
                      HostileCase{"BadGradientMode", R"({"Colors":[],"Gradients":[{"SkinTag":)" + TAG +
                                                         R"(,"Gradient":{"colorKeys":[],"alphaKeys":[],"mode":9}}]})"},
                      HostileCase{"SpriteNotARecord",
                                  R"({"Sprites":[{"SkinTag":)" + TAG + R"(,"Sprite":"/etc/passwd"}]})"}),
    [](const ::testing::TestParamInfo<HostileCase>& param) { return std::string(param.param.name); });

TEST_F(SkinsSerializeManagerTest, AbsentTextAndMissingMembersLeaveTheConstructedLists) {
  std::unique_ptr<Skin> absent = store->LoadSkin(7, false);
  EXPECT_EQ(absent->Colors.size(), 2u);
  prefs->SetString("Skin 1", R"({"Colors":[{"SkinTag":)" + TAG + R"(,"Color":{"r":1,"g":0,"b":0,"a":1}}]})");
  std::unique_ptr<Skin> partial = store->LoadSkin(1, false);
  // A list that is present replaces the constructed one whole: the Track entry is gone, not merged
  // in.
  ASSERT_EQ(partial->Colors.size(), 1u);
  EXPECT_EQ(partial->Colors[0].color, Color(1, 0, 0, 1));
  EXPECT_EQ(partial->Gradients.size(), 1u) << "no \"Gradients\": the constructed list stays";
}

TEST_F(SkinsSerializeManagerTest, AHostileCountIsBounded) {
  prefs->SetInt("SkinCount", 2000000000);
  platform::LogCapture log;
  store->LoadSkins(false);
  EXPECT_TRUE(log.Contains(platform::LogLevel::Warning, "\"SkinCount\""));
  // The count is cut to 1024 instead of being refused. No skin strings are stored here, so the
  // entries are skins as constructed.
  EXPECT_EQ(manager->Skins().size(), 1024u);
}

}  // namespace
