/*
 * Tests searching a scene for a component type and listing its objects, with attention to order
 * and to inactive objects. The fixture loads one small tree with inactive objects at two levels,
 * and tests attach markers to chosen paths before searching. In both functions inactive roots
 * still count themselves, while anything below an inactive object is left out.
 */
#include "utilities/scene_extensions.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/scene/world.h"

namespace {

using Hypercasual::Assistance::SceneExtensions;

// Two unrelated component types, so a search for one can be shown to ignore the other.
class Marker : public platform::Component {};
class Other : public platform::Component {};

// Roots in order:
//   A            active
//     A1         active
//       A1a      active
//     A2         inactive
//       A2a      active itself, inactive through A2
//   B            inactive
//     B1
//   C            active
class SceneExtensionsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    scene = &world.LoadScene("Test", [](platform::Scene& s) {
      platform::SceneObject& a = s.CreateObject("A");
      platform::SceneObject& a1 = a.CreateChild("A1");
      a1.CreateChild("A1a");
      platform::SceneObject& a2 = a.CreateChild("A2");
      a2.CreateChild("A2a");
      // Only A2's own flag is cleared; A2a keeps its flag and is inactive through its parent.
      a2.SetActive(false);
      platform::SceneObject& b = s.CreateObject("B");
      b.CreateChild("B1");
      b.SetActive(false);
      s.CreateObject("C");
    });
  }

  // Takes a slash-separated path starting at a root. Inactive objects are found too, which the
  // tests need in order to mark or activate them.
  platform::SceneObject& Get(const char* path) {
    platform::SceneObject* object = scene->Find(path);
    EXPECT_NE(object, nullptr) << path;
    return *object;
  }
  Marker& Mark(const char* path) { return Get(path).AddComponent<Marker>(); }

  static std::vector<std::string> Names(const std::vector<platform::SceneObject*>& objects) {
    std::vector<std::string> names;
    for (platform::SceneObject* o : objects) names.push_back(o->Name());
    return names;
  }

  platform::World world;
  platform::Scene* scene = nullptr;
};

TEST_F(SceneExtensionsTest, FindObjectOfTypeSearchesRootByRootBeforeGoingToTheNextRoot) {
  // C is marked first, yet the deep match under A must win: the order of the roots decides, not
  // the depth or the order of adding.
  Mark("C");
  Marker& deep = Mark("A/A1/A1a");
  EXPECT_EQ(SceneExtensions::FindObjectOfType<Marker>(*scene), &deep);

  // On one root, the root comes before its descendants.
  Marker& onRoot = Mark("A");
  EXPECT_EQ(SceneExtensions::FindObjectOfType<Marker>(*scene), &onRoot);
}

TEST_F(SceneExtensionsTest, FindObjectOfTypeSkipsInactiveDescendantsButNotAnInactiveRoot) {
  Mark("A/A2/A2a");
  Mark("B/B1");
  Marker& onC = Mark("C");
  // A2a and B1 both come earlier in the tree, but each lies under an inactive object.
  EXPECT_EQ(SceneExtensions::FindObjectOfType<Marker>(*scene), &onC);

  Marker& onB = Mark("B");
  EXPECT_EQ(SceneExtensions::FindObjectOfType<Marker>(*scene), &onB);
}

TEST_F(SceneExtensionsTest, FindObjectOfTypeFindsNothingWithoutAMatchingComponent) {
  Get("A").AddComponent<Other>();
  EXPECT_EQ(SceneExtensions::FindObjectOfType<Marker>(*scene), nullptr);
  EXPECT_NE(SceneExtensions::FindObjectOfType<Other>(*scene), nullptr);
}

TEST_F(SceneExtensionsTest, GetAllSceneObjectsListsRootsThenEachRootsActiveHierarchy) {
  // All roots come first, the inactive B included, followed by active descendants. A2, A2a and B1
  // are missing.
  const std::vector<std::string> expected = {"A", "B", "C", "A1", "A1a"};
  EXPECT_EQ(Names(SceneExtensions::GetAllSceneObjects(*scene)), expected);

  // The list starts with an entry that is not expected in the result, which shows that the call
  // replaces the contents instead of appending.
  std::vector<platform::SceneObject*> list = {&Get("A/A2")};
  SceneExtensions::GetAllSceneObjects(*scene, list);
  EXPECT_EQ(Names(list), expected);

  // Activating a branch brings it in, in its place in the depth-first order.
  Get("A/A2").SetActive(true);
  EXPECT_EQ(Names(SceneExtensions::GetAllSceneObjects(*scene)),
            (std::vector<std::string>{"A", "B", "C", "A1", "A1a", "A2", "A2a"}));
}

TEST(SceneExtensionsEmptyTest, AnEmptySceneHasNoObjects) {
  platform::World world;
  platform::Scene& scene = world.LoadScene("Empty", [](platform::Scene&) {});
  EXPECT_TRUE(SceneExtensions::GetAllSceneObjects(scene).empty());
  EXPECT_EQ(SceneExtensions::FindObjectOfType<Marker>(scene), nullptr);
}

}  // namespace
