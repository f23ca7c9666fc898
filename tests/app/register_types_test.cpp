// The game's registration: every type its files name is known, and
// registering again is harmless.
#include "app/register_types.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <typeinfo>
#include <vector>

#include "core/level_info.h"
#include "core/level_manager.h"
#include "platform/formats/json_text.h"
#include "platform/scene/type_registry.h"

namespace {

namespace fs = std::filesystem;
using platform::Json;
using platform::TypeRegistry;

const std::string ASSETS = std::string(LOGJAM_SOURCE_DIR) + "/assets";

// The size test must come first: with a shorter text the unsigned subtraction would wrap and
// compare would throw.
bool EndsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// What the files under assets/ name: component types of scene and template
// objects (children included), data-asset types of data files.
struct NamedTypes {
  // Problems are collected instead of asserted, so one run lists every unregistered type and its
  // file.
  std::vector<std::string> faults;
  std::set<std::string> components;
  std::set<std::string> dataAssets;
  int scenes = 0;
  int templates = 0;

  // Walks an object and its children depth first, recording each component type and looking it up
  // in the registry.
  void Object(const Json& object, const std::string& where) {
    if (!object.is_object()) return;
    if (object.contains("components")) {
      for (const Json& component : object["components"]) {
        // The order matters: the key is looked for only in an object, and the value is read as a
        // string only once it is known to be one, since the conversion throws otherwise.
        if (!component.is_object() || !component.contains("type") || !component["type"].is_string()) {
          faults.push_back(where + ": a component without a type name");
          continue;
        }
        const std::string type = component["type"];
        // Recorded before the lookup, so the set holds what the files name, registered or not.
        components.insert(type);
        if (!TypeRegistry::FindComponent(type)) faults.push_back(where + " names component type " + type);
      }
    }
    if (object.contains("children")) {
      // Children keep the file of their parent, so a fault at any depth names the file to open.
      for (const Json& child : object["children"]) Object(child, where);
    }
  }

  // Unlike a scene object, a data file has a single type, at its top level.
  void DataAsset(const Json& data, const std::string& where) {
    if (!data.is_object() || !data.contains("type") || !data["type"].is_string()) {
      faults.push_back(where + ": a data file without a type name");
      return;
    }
    const std::string type = data["type"];
    dataAssets.insert(type);
    if (!TypeRegistry::FindDataAsset(type)) faults.push_back(where + " names data-asset type " + type);
  }

  void File(const fs::path& path) {
    const std::string name = path.string();
    // The kind is in the double suffix; the path's own extension would be just ".json" for all
    // three.
    const bool scene = EndsWith(name, ".scene.json");
    const bool templ = EndsWith(name, ".template.json");
    const bool data = EndsWith(name, ".data.json");
    if (!scene && !templ && !data) return;
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    Json json;
    std::string error;
    // The parser's error text is stored as the fault, so a file that does not parse fails the test
    // instead of being skipped.
    if (!platform::ParseJsonText(text.str(), name, json, error)) {
      faults.push_back(error);
      return;
    }
    const std::string where = fs::relative(path, ASSETS).string();
    if (scene) {
      ++scenes;
      // A scene holds a list of root objects, and one without the list counts as empty. A template
      // is itself one object.
      for (const Json& object : json.value("objects", Json::array())) Object(object, where);
    } else if (templ) {
      ++templates;
      Object(json, where);
    } else {
      DataAsset(json, where);
    }
  }
};

TEST(RegisterTypesTest, EveryTypeTheGamesFilesNameIsRegistered) {
  // Must come before the walk, as each name is looked up the moment it is read.
  app::RegisterTypes();
  NamedTypes named;
  for (const auto& entry : fs::recursive_directory_iterator(ASSETS)) {
    if (entry.is_regular_file()) named.File(entry.path());
  }
  EXPECT_TRUE(named.faults.empty()) << "not registered: " << ::testing::PrintToString(named.faults);
  // The walk itself reached the files: the game's and the example's scenes,
  // its level templates and its data.
  EXPECT_GE(named.scenes, 2);
  // Guards against a walk that finds nothing, which would leave the fault list empty and pass.
  EXPECT_GT(named.templates, 10);
  EXPECT_TRUE(named.components.count("GameController") && named.components.count("GameManager"))
      << ::testing::PrintToString(named.components);
  EXPECT_TRUE(named.dataAssets.count("LevelCatalogue") && named.dataAssets.count("Skin"))
      << ::testing::PrintToString(named.dataAssets);
}

// The registry as a list, in its order.
struct Entry {
  // The name is copied, so a snapshot keeps the old text even if the registry's entry is later
  // changed.
  std::string name;
  const std::type_info* cppType = nullptr;
  // Taken from the registry's own declaration, so it follows if that function pointer type
  // changes. It stays null for data assets, as create does for components.
  decltype(platform::ComponentType::add) add = nullptr;
  decltype(platform::DataAssetType::create) create = nullptr;
  // Compares the name by text and the rest by address, so a replaced factory function shows as a
  // change.
  bool operator==(const Entry&) const = default;
};

// Components come first, then data assets, each in registry order, so a reordering also counts as
// a difference.
std::vector<Entry> Snapshot() {
  std::vector<Entry> entries;
  for (const platform::ComponentType* t : TypeRegistry::Components()) {
    entries.push_back({t->name, t->cppType, t->add, nullptr});
  }
  for (const platform::DataAssetType* t : TypeRegistry::DataAssets()) {
    entries.push_back({t->name, t->cppType, nullptr, t->create});
  }
  return entries;
}

TEST(RegisterTypesTest, RegisteringAgainChangesNothing) {
  app::RegisterTypes();
  const std::vector<Entry> once = Snapshot();
  app::RegisterTypes();
  const std::vector<Entry> twice = Snapshot();
  // Must stop on a mismatch, because the loop indexes both lists by the first one's length.
  ASSERT_EQ(once.size(), twice.size());
  for (std::size_t i = 0; i < once.size(); ++i) EXPECT_TRUE(once[i] == twice[i]) << once[i].name << " changed";
}

// A second name for a registered type, or a second type under a taken name,
// is a programmer error: an assertion where those are on, else refused.
TEST(RegisterTypesTest, ATakenNameOrASecondNameIsRefused) {
  app::RegisterTypes();
  // The baseline is taken after registration, so that what follows can be held against a full
  // registry.
  const std::vector<Entry> before = Snapshot();
#ifdef NDEBUG
  // With assertions off the calls return, and the comparison at the end shows that both were
  // refused.
  TypeRegistry::RegisterComponent<LevelManager>("LevelManagerAgain");
  TypeRegistry::RegisterComponent<LevelInfo>("LevelManager");
#else
  // This style runs the test program anew for each death check instead of only forking, which is
  // more reliable when threads exist.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The statement runs in a child process, so the registry of this one is untouched by the abort.
  EXPECT_DEATH(TypeRegistry::RegisterComponent<LevelManager>("LevelManagerAgain"), "registered under another name");
  EXPECT_DEATH(TypeRegistry::RegisterComponent<LevelInfo>("LevelManager"), "another type is registered");
#endif
  EXPECT_TRUE(Snapshot() == before);
  // Asks by name as well, so a refused name must not be reachable through the lookup either.
  EXPECT_FALSE(TypeRegistry::FindComponent("LevelManagerAgain"));
}

}  // namespace
