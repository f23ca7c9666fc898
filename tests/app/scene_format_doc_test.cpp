// The designers' page about scene files names every type a file can use.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "app/register_types.h"
#include "platform/scene/type_registry.h"

namespace {

// Fills the type registry, reads the page into one string and looks up each component and data
// asset name in it; names only the page has go unnoticed.
TEST(SceneFormatDocTest, ListsEveryRegisteredType) {
  app::RegisterTypes();
  std::ifstream in(LOGJAM_SOURCE_DIR "/docs/scene-format.md");
  ASSERT_TRUE(in) << "docs/scene-format.md is missing";
  std::stringstream text;
  text << in.rdbuf();
  const std::string doc = text.str();
  // The backticks and bars make it a whole-cell match: "Label" is not found in a cell holding
  // `LabelGroup`.
  auto listed = [&](const std::string& name) { return doc.find("| `" + name + "` |") != std::string::npos; };
  int types = 0;
  for (const platform::ComponentType* t : platform::TypeRegistry::Components()) {
    EXPECT_TRUE(listed(t->name)) << "component " << t->name << " is not in the table of docs/scene-format.md";
    ++types;
  }
  for (const platform::DataAssetType* t : platform::TypeRegistry::DataAssets()) {
    EXPECT_TRUE(listed(t->name)) << "data asset " << t->name << " is not in the table of docs/scene-format.md";
    ++types;
  }
  // With an empty registry both loops would pass without checking anything.
  EXPECT_GT(types, 50) << "the game registers its types";
}

}  // namespace
