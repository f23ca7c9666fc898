// Skins and the tag catalogue as files: what reads, and what is refused.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "app/register_types.h"
#include "platform/assets/asset_database.h"
#include "skins/skin.h"
#include "skins/skin_tag.h"
#include "support/asset_folder.h"

namespace {

using Hypercasual::Core::Skin;
using Hypercasual::Core::SkinsTagManager;
using Hypercasual::Core::SkinTag;

// Each container lists its own kind, and an entry may leave the kind out, as "Button" does in the
// colour tags. Positions count from the top with "NotSet" at 0, so "Button" is at 3; the catalogue
// test below relies on that.
const char* CATALOGUE = R"({
  "type": "SkinsTagManager",
  "colorSkinTagsContainer": {"skinTags": [
    {"name": "NotSet", "skinTagType": "Color"},
    {"name": "Sky", "skinTagType": "Color"},
    {"name": "Track", "skinTagType": "Color"},
    {"name": "Button"}
  ]},
  "gradientSkinTagsContainer": {"skinTags": [
    {"name": "NotSet", "skinTagType": "Gradient"},
    {"name": "FogGradient", "skinTagType": "Gradient"}
  ]}
})";

class SkinAssetsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    app::RegisterTypes();
    folder.Write("skins/tags.data.json", CATALOGUE);
  }
  // A skin file with these colour entries (and the one gradient).
  void WriteSkin(const std::string& colors) {
    // Only the colours vary between the tests. The gradient entry stays the same and valid, so a
    // refusal can be put down to the colour list.
    folder.Write("skins/s.data.json", R"({"type": "Skin", "skinsTagManager": {"asset": "skins/tags.data.json"},
      "Colors": [)" + colors + R"(],
      "Gradients": [{"SkinTag": {"name": "FogGradient", "skinTagType": "Gradient"},
                     "Gradient": {"colorKeys": [{"color": "#FF0000", "time": 0}, {"color": "#0000FF", "time": 1}]}}]})");
  }
  // Returns the error text, empty when the skin reads. The database lives only for this call, so
  // what the tests look at is copied into the fixture's fields before it goes. After a refusal
  // those fields keep their former values.
  std::string Load() {
    platform::AssetDatabase assets(folder.Root());
    std::string error;
    Skin* skin = assets.LoadData<Skin>("skins/s.data.json", &error);
    if (skin) {
      colorNames.clear();
      for (const auto& c : skin->Colors) colorNames += c.skinTag.Name() + " ";
      track = skin->GetColor(SkinTag("Track", Hypercasual::Core::SkinTagType::Color));
    }
    return error;
  }
  test_support::AssetFolder folder;
  std::string colorNames;
  platform::Color track;
};

TEST_F(SkinAssetsTest, ASkinReadsInCatalogueOrderWithIdsComputed) {
  // The id is computed from the name, since a file that states an id must state the one its name
  // gives; the "IdNotOfTheName" case below shows the refusal. The "Sky" entry also gives its kind
  // as the number 1, where the others use the word or nothing.
  const std::string sky = std::to_string(SkinTag::HashOf("Sky"));
  WriteSkin(R"({"SkinTag": {"name": "Track", "skinTagType": "Color"}, "Color": "#336699"},
               {"SkinTag": {"name": "Button"}, "Color": [1, 1, 0]},
               {"SkinTag": {"name": "Sky", "id": )" +
            sky + R"(, "skinTagType": 1}, "Color": "#FFFFFF"})");
  EXPECT_EQ(Load(), "");
  // The file lists Track, Button, Sky, and the skin holds them in the catalogue's order. "NotSet"
  // needs no entry and gets none.
  EXPECT_EQ(colorNames, "Sky Track Button ");
  // The green channel of #336699 is 0x66, or 102, which is 0.4 after the division by 255.
  EXPECT_NEAR(track.g, 0x66 / 255.0f, 1e-6f);
}

// One colour list that must be refused, with a part of the message it must give.
struct RefusedCase {
  const char* name;
  std::string colors;
  std::string message;
};
// GoogleTest finds this by argument-dependent lookup and prints the case's name in place of its
// raw bytes.
void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.name; }

class SkinAssetRefusalTest : public SkinAssetsTest, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(SkinAssetRefusalTest, NamesTheFileAndTheField) {
  WriteSkin(GetParam().colors);
  const std::string error = Load();
  EXPECT_NE(error.find("s.data.json"), std::string::npos) << error;
  EXPECT_NE(error.find(GetParam().message), std::string::npos) << error;
}

// These are std::string objects, so the table can join them with + to raw literals.
const std::string SKY = R"({"SkinTag": {"name": "Sky", "skinTagType": "Color"}, "Color": "#FFFFFF"})";
const std::string TRACK = R"({"SkinTag": {"name": "Track", "skinTagType": "Color"}, "Color": "#FFFFFF"})";
const std::string BUTTON = R"({"SkinTag": {"name": "Button"}, "Color": "#FFFFFF"})";

// An index in a message counts from 0 in the file's own order: "Trak" follows three good entries
// and is Colors[3], while the wrong "Track" follows two and is Colors[2]. The "FogGradient" case
// states no kind, so the refusal has to find the tag among the gradients by name. The last
// argument turns each case's name into part of the test's name, which is why the names are plain
// letters.
INSTANTIATE_TEST_SUITE_P(
    Table, SkinAssetRefusalTest,
    ::testing::Values(
        RefusedCase{"UnknownTag",
                    SKY + "," + TRACK + "," + BUTTON +
                        R"(, {"SkinTag": {"name": "Trak", "skinTagType": "Color"}, "Color": "#000000"})",
                    "Colors[3].SkinTag: \"Trak\" is not a colour tag of the catalogue"},
        RefusedCase{
            "WrongKind",
            SKY + "," + BUTTON + R"(, {"SkinTag": {"name": "Track", "skinTagType": "Sprite"}, "Color": "#000000"})",
            "Colors[2].SkinTag: \"Track\" is a sprite tag, not a colour tag"},
        RefusedCase{"GradientTagAmongColours",
                    SKY + "," + TRACK + "," + BUTTON + R"(, {"SkinTag": {"name": "FogGradient"}, "Color": "#000000"})",
                    "(it is a gradient tag)"},
        RefusedCase{"MissingEntry", SKY + "," + TRACK, "Colors: no entry for the colour tag \"Button\""},
        RefusedCase{"IdNotOfTheName",
                    SKY + "," + TRACK + R"(, {"SkinTag": {"name": "Button", "id": 12}, "Color": "#FFFFFF"})",
                    "Skin.Colors[2].SkinTag: the id 12 is not the id of the name \"Button\""}),
    [](const ::testing::TestParamInfo<RefusedCase>& param) { return std::string(param.param.name); });

TEST_F(SkinAssetsTest, ACatalogueRefusesATagOfAnotherKindAndATagTwice) {
  folder.Write("skins/bad.data.json", R"({"type": "SkinsTagManager", "colorSkinTagsContainer": {"skinTags": [
    {"name": "NotSet", "skinTagType": "Color"}, {"name": "Fog", "skinTagType": "Gradient"}]}})");
  folder.Write("skins/twice.data.json", R"({"type": "SkinsTagManager", "spriteSkinTagsContainer": {"skinTags": [
    {"name": "Logo", "skinTagType": "Sprite"}, {"name": "Logo", "skinTagType": "Sprite"}]}})");
  platform::AssetDatabase assets(folder.Root());
  std::string error;
  EXPECT_EQ(assets.LoadData<SkinsTagManager>("skins/bad.data.json", &error), nullptr);
  EXPECT_NE(error.find("bad.data.json"), std::string::npos) << error;
  EXPECT_NE(error.find("colorSkinTagsContainer.skinTags[1]: the gradient tag \"Fog\" cannot stand in the colour tags"),
            std::string::npos)
      << error;
  // The second "Logo" is the one refused, and the message points back to the first, at position 0.
  EXPECT_EQ(assets.LoadData<SkinsTagManager>("skins/twice.data.json", &error), nullptr);
  EXPECT_NE(error.find("is already at position 0"), std::string::npos) << error;
  // The same database still loads a good catalogue after two refusals.
  SkinsTagManager* good = assets.LoadData<SkinsTagManager>("skins/tags.data.json", &error);
  ASSERT_NE(good, nullptr) << error;
  EXPECT_EQ(good->ColorSkinTagsContainer().FindIndex(SkinTag::Button), 3);
}

}  // namespace
