/*
 * Runs the whole asset check over a small asset folder and compares its tag messages word for
 * word. The folder holds a catalogue, a scene and two templates, and two of the tag references in
 * them are wrong in different ways. The other references are right and must stay silent, so the
 * test catches false alarms as well as missed ones.
 */
#include "skins/skin_tag_check.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/asset_check.h"
#include "support/asset_folder.h"

namespace {

// The asset check reads the catalogue off the scene's skins manager and
// checks the tags every template and scene object holds.
TEST(SkinTagCheckTest, TheAssetCheckRefusesTagsTheCatalogueLacksOrFilesUnderAnotherKind) {
  test_support::AssetFolder folder;
  folder.Write("skins/tags.data.json", R"({"type": "SkinsTagManager",
    "colorSkinTagsContainer": {"skinTags": [{"name": "NotSet", "skinTagType": "Color"}, {"name": "Track", "skinTagType": "Color"}]},
    "gradientSkinTagsContainer": {"skinTags": [{"name": "NotSet", "skinTagType": "Gradient"}, {"name": "Haze", "skinTagType": "Gradient"}]}})");
  // FogCT wants a gradient tag, yet "Track" is filed only under the colours, so a lookup by name
  // alone would let this pass.
  folder.Write("scenes/main.scene.json", R"({"objects": [
    {"name": "Skins", "components": [{"type": "SkinsManager", "skinsTagManager": {"asset": "skins/tags.data.json"}}]},
    {"name": "Fog", "components": [{"type": "SkinColorSetterFogBehaviour", "FogCT": {"name": "Track"}}]}]})");
  // Only baseColorType is misspelt; emissionColorType beside it is valid and must give no message.
  // The setter sits on a child, which is why the message names the path Ground/Top.
  folder.Write("parts/ground.template.json", R"({"name": "Ground", "children": [{"name": "Top", "components": [
    {"type": "MeshRenderer"},
    {"type": "SkinSetter", "skinSetterModuleRenderer": {"baseColorType": {"name": "Trak"}, "emissionColorType": {"name": "Track"}}}]}]})");
  folder.Write("parts/good.template.json", R"({"name": "Good", "components": [
    {"type": "SkinSetter", "skinSetterModuleTrailRenderer": {"gradientType": {"name": "Haze"}}}]})");
  std::vector<std::string> messages;
  // Only the tags' lines: this small main scene lacks most of what the game's contract asks of it.
  EXPECT_EQ(app::CheckAssets(folder.Root(),
                             [&](const std::string& m) {
                               if (m.find("tag of the catalogue") != std::string::npos) messages.push_back(m);
                             }),
            1);
  // Two messages arrived while CheckAssets returned 1, so its result is not the number of
  // messages. The assertion also guards the indexing below.
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[0],
            folder.Root() +
                "/parts/ground.template.json: Ground/Top: SkinSetter.skinSetterModuleRenderer.baseColorType: "
                "\"Trak\" is not a colour tag of the catalogue");
  EXPECT_EQ(messages[1], folder.Root() +
                             "/scenes/main.scene.json: Fog: SkinColorSetterFogBehaviour.FogCT: \"Track\" is not a "
                             "gradient tag of the catalogue (it is a colour tag)");
}

}  // namespace
