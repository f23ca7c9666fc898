/*
 * Checks the scene graph through a world's public calls: component lookup, loading, keeping and
 * unloading scenes, reparenting, and transform arithmetic. Tests build small trees of objects by
 * hand, act on them, and compare the ids of the components found, the order of life-cycle calls
 * that recorders write to a shared log, or positions and rotations within a tolerance. Handles
 * stand in where an object may be destroyed, since they turn false then. Several tests clear or
 * take the log just before the step of interest, so that the expected list holds that step's calls
 * alone.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/log.h"
#include "platform/scene/transform.h"
#include "platform/scene/world.h"
#include "support/math_expect.h"
#include "support/recorder.h"

namespace platform {
namespace {

using test_support::CallLog;
using test_support::Calls;
using test_support::Recorder;
using test_support::SameRotation;
using test_support::VecNear;

constexpr float FRAME_SECONDS = 1.0f / 60.0f;

// Marks objects for lookups; `id` tells the instances apart.
class Marker : public Component {
 public:
  explicit Marker(std::string markId = {}) : id(std::move(markId)) {}
  std::string id;
};
// Being derived from Marker it is found by lookups for Marker too, while a lookup for
// SpecialMarker passes plain markers by.
class SpecialMarker final : public Marker {
 public:
  using Marker::Marker;
};

class SceneTest : public ::testing::Test {
 protected:
  std::shared_ptr<CallLog> log = std::make_shared<CallLog>();
  World world;
};

// Turns a result into ids so that one comparison covers both which markers were found and in what
// order. The pointers must not be null.
std::vector<std::string> Ids(const std::vector<Marker*>& markers) {
  std::vector<std::string> ids;
  for (Marker* m : markers) ids.push_back(m->id);
  return ids;
}

// Root (root)
//   A (a1, a2 special)
//     A1 inactive (a1x)
//       A1a (a1a)
//   B (b)
class LookupTest : public SceneTest {
 protected:
  void SetUp() override {
    root = &world.CreateObject("Root");
    root->AddComponent<Marker>("root");
    a = &root->CreateChild("A");
    a->AddComponent<Marker>("a1");
    a->AddComponent<SpecialMarker>("a2");
    a1 = &a->CreateChild("A1");
    a1->AddComponent<Marker>("a1x");
    a1a = &a1->CreateChild("A1a");
    a1a->AddComponent<Marker>("a1a");
    // A1 is switched off after its child exists: A1a keeps its own active flag and is inactive
    // through its parent, so lookups meet both kinds.
    a1->SetActive(false);
    b = &root->CreateChild("B");
    b->AddComponent<Marker>("b");
  }
  SceneObject* root = nullptr;
  SceneObject* a = nullptr;
  SceneObject* a1 = nullptr;
  SceneObject* a1a = nullptr;
  SceneObject* b = nullptr;
};

TEST_F(LookupTest, ComponentsOnTheObject) {
  EXPECT_EQ(a->GetComponent<Marker>()->id, "a1");
  EXPECT_EQ(a->GetComponent<SpecialMarker>()->id, "a2");
  EXPECT_EQ(b->GetComponent<SpecialMarker>(), nullptr);
  EXPECT_EQ(Ids(a->GetComponents<Marker>()), (std::vector<std::string>{"a1", "a2"}));
  // A lookup from a component searches its whole object, so asking a2 for a Marker gives a1 and
  // not a2 itself.
  EXPECT_EQ(a->GetComponent<SpecialMarker>()->GetComponent<Marker>()->id, "a1");
}

TEST_F(LookupTest, ComponentsVersionChangesWithTheComponentsAndIsNeverShared) {
  std::uint64_t before = b->ComponentsVersion();
  EXPECT_NE(before, a->ComponentsVersion());
  Marker& added = b->AddComponent<Marker>("b2");
  std::uint64_t afterAdd = b->ComponentsVersion();
  EXPECT_NE(afterAdd, before);
  // This puts back the same set of components as at the start, and the number must still differ
  // from the first one, or a comparison of versions would miss the change in between.
  world.DestroyImmediate(added);
  EXPECT_NE(b->ComponentsVersion(), afterAdd);
  EXPECT_NE(b->ComponentsVersion(), before) << "a value is never given out twice";
  // The copy has equal components but must get a number of its own; one copied along with the
  // object would be shared.
  SceneObject& copy = world.Instantiate(*b);
  EXPECT_NE(copy.ComponentsVersion(), b->ComponentsVersion());
}

TEST_F(LookupTest, ComponentsInAncestorsNearestFirst) {
  EXPECT_EQ(b->GetComponentInParent<Marker>()->id, "b") << "the object itself comes first";
  EXPECT_EQ(b->GetComponentInParent<SpecialMarker>(), nullptr);
  // The active-only search passes over inactive objects on the way up.
  EXPECT_EQ(a1a->GetComponentInParent<Marker>()->id, "a1");
  EXPECT_EQ(a1a->GetComponentInParent<Marker>(true)->id, "a1a");
  EXPECT_EQ(a1a->GetComponentInParent<SpecialMarker>(true)->id, "a2");
  a1->SetActive(true);
  EXPECT_EQ(a1a->GetComponentInParent<Marker>()->id, "a1a");
}

TEST_F(LookupTest, ComponentsInDescendantsDepthFirst) {
  EXPECT_EQ(root->GetComponentInChildren<SpecialMarker>()->id, "a2");
  // A comes with its subtree before B. Without the flag the search leaves out a1x and a1a, which
  // sit under inactive A1; with it they take their depth-first place between a2 and b.
  EXPECT_EQ(Ids(root->GetComponentsInChildren<Marker>()), (std::vector<std::string>{"root", "a1", "a2", "b"}));
  EXPECT_EQ(Ids(root->GetComponentsInChildren<Marker>(true)),
            (std::vector<std::string>{"root", "a1", "a2", "a1x", "a1a", "b"}));
  // The starting object is tested like the others: A1 is inactive, so an active-only search from
  // it finds nothing.
  EXPECT_EQ(a1->GetComponentInChildren<Marker>(), nullptr);
  EXPECT_EQ(a1->GetComponentInChildren<Marker>(true)->id, "a1x");
  root->SetActive(false);
  EXPECT_EQ(root->GetComponentInChildren<Marker>(), nullptr);
  EXPECT_EQ(root->GetComponentInChildren<SpecialMarker>(true)->id, "a2");
}

TEST_F(SceneTest, FindFirstActiveSearchesScenesInLoadOrderDepthFirst) {
  world.LoadScene("First", [](Scene& s) {
    SceneObject& top = s.CreateObject("Top");
    // Deep is a level lower than Later but must be found first, because Top's subtree is searched
    // before the next top-level object.
    top.CreateChild("Deep").AddComponent<Marker>("first-deep");
    s.CreateObject("Later").AddComponent<Marker>("first-later");
  });
  world.LoadScene(
      "Second", [](Scene& s) { s.CreateObject("Only").AddComponent<Marker>("second"); }, LoadMode::Additive);
  EXPECT_EQ(world.FindFirstActive<Marker>()->id, "first-deep");
  // Each step switches off the present winner so that the next in order shows. Here Deep drops out
  // through its parent.
  world.FindScene("First")->Find("Top")->SetActive(false);
  EXPECT_EQ(world.FindFirstActive<Marker>()->id, "first-later");
  world.FindScene("First")->Find("Later")->SetActive(false);
  EXPECT_EQ(world.FindFirstActive<Marker>()->id, "second");
  world.FindScene("Second")->Find("Only")->SetActive(false);
  EXPECT_EQ(world.FindFirstActive<Marker>(), nullptr);
  EXPECT_EQ(world.FindFirstActive<SpecialMarker>(), nullptr);
}

TEST_F(SceneTest, KeptObjectsSurviveASingleLoadAndTheRestIsDestroyed) {
  world.LoadScene("Menu", [&](Scene& s) {
    SceneObject& m = s.CreateObject("Music");
    m.AddComponent<Recorder>(log);
    m.CreateChild("Speaker").AddComponent<Recorder>(log);
    s.CreateObject("Button").AddComponent<Recorder>(log);
  });
  Scene& menu = *world.FindScene("Menu");
  SceneObject& music = *menu.Find("Music");
  Handle<SceneObject> musicHandle(&music);
  Handle<SceneObject> speaker(menu.Find("Music/Speaker"));
  Handle<SceneObject> button(menu.Find("Button"));
  world.KeepAcrossLoads(music);
  // Keeping moves the object into a separate scene of the world, and a single load does not clear
  // that one.
  EXPECT_NE(music.GetScene(), &menu);
  world.Frame(FRAME_SECONDS);
  log->Clear();

  world.LoadScene("Level", [&](Scene& s) { s.CreateObject("Track").AddComponent<Recorder>(log); });
  // The old scene is taken down before the new one gets its creation calls. Music and Speaker are
  // missing from the list: being kept neither disables nor re-creates them.
  EXPECT_EQ(log->Take(), (Calls{"Button.OnDisabled", "Button.OnDestroyed", "Track.OnCreated", "Track.OnEnabled"}));
  EXPECT_FALSE(button);
  ASSERT_TRUE(musicHandle);
  ASSERT_TRUE(speaker);
  EXPECT_EQ(speaker->GetScene(), music.GetScene());
  EXPECT_TRUE(music.ActiveInHierarchy());
  EXPECT_EQ(world.FindScene("Menu"), nullptr);
  EXPECT_EQ(world.ActiveScene().Name(), "Level");
  world.Frame(FRAME_SECONDS);
  EXPECT_EQ(log->Count("Music.OnFrame"), 1);
  EXPECT_EQ(log->Count("Speaker.OnFrame"), 1);

  // A second load keeps it again.
  world.LoadScene("Level2", [](Scene&) {});
  EXPECT_TRUE(musicHandle);
  EXPECT_EQ(log->Count("Track.OnDestroyed"), 1);
}

TEST_F(SceneTest, ObjectKeptFromItsCreationCallLeavesTheSceneLoadIntact) {
  // The way services keep themselves: from their creation call, a child
  // moves itself to the top level and out of the scene being loaded.
  world.LoadScene("Main", [&](Scene& s) {
    SceneObject& services = s.CreateObject("Services");
    services.AddComponent<Recorder>(log);
    SceneObject& audio = services.CreateChild("Audio");
    audio.AddComponent<Recorder>(log, "", [](Recorder& self, std::string_view call) {
      if (call != "OnCreated") return;
      // The order matters: an object has to be at the top level before it can be kept, and the
      // world position is held during the move.
      self.Owner().SetParent(nullptr, true);
      World::Current().KeepAcrossLoads(self.Owner());
    });
    // A second component on the object that moves away, and a child below it, check that the calls
    // still due to them are neither lost nor made twice.
    audio.AddComponent<Recorder>(log, "Audio2");
    audio.CreateChild("Speaker").AddComponent<Recorder>(log);
    s.CreateObject("Later").AddComponent<Recorder>(log);
  });
  EXPECT_EQ(log->Take(), (Calls{"Services.OnCreated", "Services.OnEnabled", "Audio.OnCreated", "Audio.OnEnabled",
                                "Audio2.OnCreated", "Audio2.OnEnabled", "Speaker.OnCreated", "Speaker.OnEnabled",
                                "Later.OnCreated", "Later.OnEnabled"}));
  SceneObject* audio = world.KeptScene().Find("Audio");
  ASSERT_NE(audio, nullptr);
  world.LoadScene("Next", [](Scene&) {});
  Calls destroyed = log->Only("OnDestroyed");
  // Sorted because the order in which the scene's objects are destroyed is not part of this test.
  std::sort(destroyed.begin(), destroyed.end());
  EXPECT_EQ(destroyed, (Calls{"Later.OnDestroyed", "Services.OnDestroyed"}));
  EXPECT_EQ(world.KeptScene().Find("Audio/Speaker"), audio->Find("Speaker"));
}

TEST_F(SceneTest, ObjectKeptWhileItsSceneIsBuiltGoesLiveWithTheScene) {
  world.LoadScene("Main", [&](Scene& s) {
    SceneObject& kept = s.CreateObject("Kept");
    kept.AddComponent<Recorder>(log);
    // The build function is still running here, so the object changes scene before any creation
    // call was made; the calls must wait until the function returns.
    World::Current().KeepAcrossLoads(kept);
    EXPECT_TRUE(log->Entries().empty()) << "no call before the scene is complete";
    s.CreateObject("Other").AddComponent<Recorder>(log);
  });
  // Kept was created first but comes last: it has left the scene, whose own objects go live before
  // it.
  EXPECT_EQ(log->Take(), (Calls{"Other.OnCreated", "Other.OnEnabled", "Kept.OnCreated", "Kept.OnEnabled"}));
  EXPECT_TRUE(world.KeptScene().Find("Kept")->ActiveInHierarchy());
}

TEST_F(SceneTest, AdditiveLoadKeepsTheOtherScenesAndTheActiveOne) {
  Handle<SceneObject> first(&world.CreateObject("First"));
  Scene& main = world.ActiveScene();
  Scene& extra = world.LoadScene(
      "Extra", [](Scene& s) { s.CreateObject("Second"); }, LoadMode::Additive);
  EXPECT_TRUE(first);
  EXPECT_EQ(&world.ActiveScene(), &main);
  EXPECT_EQ(world.Scenes().size(), 2u);
  EXPECT_EQ(extra.RootCount(), 1u);
  EXPECT_EQ(world.CreateObject("Third").GetScene(), &main);
}

TEST_F(SceneTest, OnlyTopLevelObjectsCanBeKept) {
  Log::SetConsoleEnabled(false);
  LogCapture capture;
  SceneObject& parent = world.CreateObject("Parent");
  SceneObject& child = parent.CreateChild("Child");
  // A refused request: it leaves a warning and the child where it was, so the next load destroys
  // both objects.
  world.KeepAcrossLoads(child);
  Log::SetConsoleEnabled(true);
  EXPECT_EQ(capture.Count(LogLevel::Warning), 1);
  EXPECT_EQ(child.Parent(), &parent);
  world.LoadScene("Next", [](Scene&) {});
  EXPECT_EQ(world.Scenes().size(), 1u);
}

TEST_F(SceneTest, UnloadSceneDestroysItsObjectsAtOnce) {
  world.CreateObject("Stay").AddComponent<Recorder>(log);
  Scene& extra = world.LoadScene(
      "Extra",
      [&](Scene& s) {
        SceneObject& p = s.CreateObject("P");
        p.AddComponent<Recorder>(log);
        p.CreateChild("C").AddComponent<Recorder>(log);
      },
      LoadMode::Additive);
  Handle<SceneObject> p(extra.Find("P"));
  log->Clear();
  world.UnloadScene(extra);
  // Parents come before their children, and an object is disabled and destroyed before the next
  // one is touched. Stay, in the other scene, logs nothing.
  EXPECT_EQ(log->Take(), (Calls{"P.OnDisabled", "P.OnDestroyed", "C.OnDisabled", "C.OnDestroyed"}));
  EXPECT_FALSE(p);
  EXPECT_EQ(world.FindScene("Extra"), nullptr);
  EXPECT_EQ(world.Scenes().size(), 1u);

  // Unloading the active scene leaves another one active.
  Scene& main = world.ActiveScene();
  world.LoadScene(
      "Other", [](Scene&) {}, LoadMode::Additive);
  world.UnloadScene(main);
  EXPECT_EQ(world.ActiveScene().Name(), "Other");
}

TEST_F(SceneTest, FindFollowsPathsOfNames) {
  Scene& scene = world.ActiveScene();
  SceneObject& track = scene.CreateObject("Track");
  SceneObject& log1 = track.CreateChild("Log");
  SceneObject& bark = log1.CreateChild("Bark");
  SceneObject& flag = scene.CreateObject("Flag");
  struct Case {
    const char* path;
    SceneObject* expected;
  };
  // A path names each level from the top down. Log fails because it is not a top-level object,
  // Track/Bark because it leaves out a level, and the longest one because Bark has no child.
  const Case cases[] = {
      {"Track", &track}, {"Track/Log", &log1},    {"Track/Log/Bark", &bark}, {"Flag", &flag},
      {"Log", nullptr},  {"Track/Bark", nullptr}, {"Missing", nullptr},      {"Track/Log/Bark/More", nullptr},
      {"", nullptr},
  };
  for (const Case& c : cases) EXPECT_EQ(scene.Find(c.path), c.expected) << c.path;
  // From an object, the first name is looked for among its children, not at the top of the scene.
  EXPECT_EQ(track.Find("Log/Bark"), &bark);
  EXPECT_EQ(track.Find("Bark"), nullptr);
  EXPECT_EQ(bark.Path(), "Track/Log/Bark");
}

TEST_F(SceneTest, SetParentKeepsWorldPlaceOnlyWhenAsked) {
  SceneObject& parent = world.CreateObject("Parent");
  parent.GetTransform().SetPosition({5, 0, 0});
  parent.GetTransform().SetEulerAngles({0, 90, 0});
  parent.GetTransform().SetLocalScale({2, 2, 2});
  glm::quat turn = Transform::FromEuler({0, 30, 0});

  SceneObject& kept = world.CreateObject("Kept");
  kept.GetTransform().SetPosition({1, 1, 1});
  kept.GetTransform().SetRotation(turn);
  // Keeping the world place means working out new local values: under a parent scaled by 2 the
  // local scale becomes 0.5, since 2 times 0.5 gives the old world scale of 1.
  kept.SetParent(&parent, true);
  EXPECT_EQ(kept.Parent(), &parent);
  EXPECT_TRUE(VecNear(kept.GetTransform().Position(), {1, 1, 1}));
  EXPECT_TRUE(SameRotation(kept.GetTransform().Rotation(), turn));
  EXPECT_TRUE(VecNear(kept.GetTransform().LossyScale(), {1, 1, 1}));
  EXPECT_TRUE(VecNear(kept.GetTransform().LocalScale(), {0.5f, 0.5f, 0.5f}));

  SceneObject& moved = world.CreateObject("Moved");
  moved.GetTransform().SetPosition({1, 0, 0});
  // Here the local numbers stay and the object jumps: (1, 0, 0) is scaled to (2, 0, 0), turned to
  // (0, 0, -2) and moved by (5, 0, 0) to (5, 0, -2).
  moved.SetParent(&parent, false);
  EXPECT_TRUE(VecNear(moved.GetTransform().LocalPosition(), {1, 0, 0}));
  // Parent: scale 2, yaw 90 (local +x is world -z), at x = 5.
  EXPECT_TRUE(VecNear(moved.GetTransform().Position(), {5, 0, -2}));

  // Back to the top level of the scene, world place kept.
  kept.SetParent(nullptr, true);
  EXPECT_EQ(kept.Parent(), nullptr);
  EXPECT_TRUE(VecNear(kept.GetTransform().Position(), {1, 1, 1}));
  EXPECT_TRUE(VecNear(kept.GetTransform().LocalScale(), {1, 1, 1}));
  EXPECT_EQ(parent.ChildCount(), 1u);
  EXPECT_EQ(world.ActiveScene().RootCount(), 2u);
}

TEST_F(SceneTest, ReparentingIntoAnotherSceneMovesTheSubtree) {
  SceneObject& x = world.CreateObject("X");
  SceneObject& y = x.CreateChild("Y");
  y.AddComponent<Recorder>(log);
  Scene& first = world.ActiveScene();
  Scene& second = world.LoadScene(
      "Second", [](Scene& s) { s.CreateObject("P"); }, LoadMode::Additive);
  x.SetParent(second.Find("P"));
  EXPECT_EQ(x.GetScene(), &second);
  EXPECT_EQ(y.GetScene(), &second);
  EXPECT_EQ(first.RootCount(), 0u);
  EXPECT_EQ(second.Find("P/X/Y"), &y);
  Handle<SceneObject> survivor(&y);
  log->Clear();
  // The first scene is empty now, so unloading it must reach neither X nor Y; a stale entry in its
  // list of roots would destroy them.
  world.UnloadScene(first);
  EXPECT_TRUE(survivor);
  EXPECT_TRUE(log->Entries().empty());

  // Back to the top level: of the scene it is in now.
  x.SetParent(nullptr);
  EXPECT_EQ(second.RootCount(), 2u);
  EXPECT_EQ(second.Find("X/Y"), &y);
}

TEST_F(SceneTest, ReparentingUnderAnInactiveObjectDisables) {
  SceneObject& hidden = world.CreateObject("Hidden");
  hidden.SetActive(false);
  SceneObject& a = world.CreateObject("A");
  a.AddComponent<Recorder>(log);
  log->Clear();
  // A's own flag is untouched; it becomes inactive through its new parent, which is enough to send
  // OnDisabled, and leaving again sends OnEnabled without a second OnCreated.
  a.SetParent(&hidden);
  EXPECT_FALSE(a.ActiveInHierarchy());
  EXPECT_EQ(log->Take(), (Calls{"A.OnDisabled"}));
  a.SetParent(nullptr);
  EXPECT_TRUE(a.ActiveInHierarchy());
  EXPECT_EQ(log->Take(), (Calls{"A.OnEnabled"}));
}

// --- Transform maths

TEST_F(SceneTest, LocalAndWorldConversionsAgree) {
  SceneObject& parent = world.CreateObject("Parent");
  parent.GetTransform().SetPosition({1, 2, 3});
  parent.GetTransform().SetEulerAngles({0, 90, 0});
  parent.GetTransform().SetLocalScale({2, 2, 2});
  SceneObject& child = parent.CreateChild("Child");
  Transform& t = child.GetTransform();
  t.SetLocalPosition({1, 0, 0});
  EXPECT_TRUE(VecNear(t.Position(), {1, 2, 1}));
  EXPECT_TRUE(VecNear(parent.GetTransform().TransformPoint({1, 0, 0}), {1, 2, 1}));
  EXPECT_TRUE(VecNear(parent.GetTransform().InverseTransformPoint({1, 2, 1}), {1, 0, 0}));
  // Directions turn but neither scale nor move.
  EXPECT_TRUE(VecNear(parent.GetTransform().TransformDirection({1, 0, 0}), {0, 0, -1}));
  EXPECT_TRUE(VecNear(parent.GetTransform().InverseTransformDirection({0, 0, -1}), {1, 0, 0}));

  t.SetPosition({7, -1, 4});
  EXPECT_TRUE(VecNear(t.Position(), {7, -1, 4}));
  EXPECT_TRUE(VecNear(t.LocalPosition(), parent.GetTransform().InverseTransformPoint({7, -1, 4})));
  glm::quat q = Transform::FromEuler({15, 40, -20});
  t.SetRotation(q);
  EXPECT_TRUE(SameRotation(t.Rotation(), q));
  EXPECT_TRUE(VecNear(t.TransformPoint({0, 0, 0}), t.Position()));
  glm::vec3 p(0.3f, -2, 5);
  EXPECT_TRUE(VecNear(t.InverseTransformPoint(t.TransformPoint(p)), p));
  EXPECT_TRUE(VecNear(t.LossyScale(), {2, 2, 2}));
}

// The world matrix is kept between calls: every change to a transform, to
// one above it or to its parent must show at once, exactly as working the
// product out afresh gives it.
TEST_F(SceneTest, TheWorldMatrixFollowsEveryChangeAboveAndHere) {
  SceneObject& root = world.CreateObject("Root");
  SceneObject& middle = root.CreateChild("Middle");
  SceneObject& leaf = middle.CreateChild("Leaf");
  SceneObject& other = world.CreateObject("Other");
  other.GetTransform().SetLocalPosition({-4, 1, 2});
  Transform& r = root.GetTransform();
  Transform& m = middle.GetTransform();
  Transform& l = leaf.GetTransform();
  // The parent's product times the local matrix, in that order.
  std::function<glm::mat4(const Transform&)> afresh = [&afresh](const Transform& t) {
    // Climbs to the top and multiplies on the way back, using no stored world matrix. The lambda
    // is held in a named std::function so that it can call itself.
    return t.Parent() ? afresh(*t.Parent()) * t.LocalMatrix() : t.LocalMatrix();
  };
  struct Change {
    const char* what;
    std::function<void()> make;
  };
  // The changes run in this order on the same objects and build on each other: the old parent can
  // be moved without effect only while middle hangs under Other. Reordering them changes what is
  // tested.
  const Change changes[] = {
      {"root moves",
       [&] {
         r.SetLocalPosition({1, 2, 3});
       }},
      {"root turns",
       [&] {
         r.SetLocalRotation(Transform::FromEuler({0, 30, 0}));
       }},
      {"root scales",
       [&] {
         // An uneven scale above a child that is turned later adds shear to the child's world
         // matrix, which cannot be rebuilt from a position, a rotation and a scale; the full
         // product is needed to match.
         r.SetLocalScale({2, 1, 2});
       }},
      {"middle moves",
       [&] {
         m.SetLocalPosition({0, 1, 0});
       }},
      {"middle in Euler angles",
       [&] {
         m.SetLocalEulerAngles({10, 0, 5});
       }},
      {"middle turns about itself",
       [&] {
         m.Rotate({0, 15, 0}, Space::Self);
       }},
      {"middle turns about the world",
       [&] {
         m.Rotate({0, 0, 20}, Space::World);
       }},
      {"leaf placed in the world",
       [&] {
         l.SetPosition({3, 3, 3});
       }},
      {"leaf turned in the world",
       [&] {
         l.SetRotation(Transform::FromEuler({5, 5, 5}));
       }},
      {"middle under another parent", [&] { m.SetParent(&other.GetTransform(), false); }},
      {"the new parent moves",
       [&] {
         other.GetTransform().SetLocalPosition({0, 0, 9});
       }},
      {"the old parent moves: nothing",
       [&] {
         r.SetLocalPosition({5, 5, 5});
       }},
      {"back under the root, keeping the world place", [&] { m.SetParent(&r, true); }},
      {"leaf to the top", [&] { l.SetParent(nullptr, true); }},
      {"the root moves on, the leaf stays",
       [&] {
         r.Translate({1, 0, 0});
       }},
  };
  for (const Change& c : changes) {
    SCOPED_TRACE(c.what);
    (void)l.LocalToWorld();  // kept from before the change
    c.make();
    for (const Transform* t : {&r, &m, &l}) {
      // Compared without tolerance: floating-point products depend on how they are grouped, so the
      // stored matrix has to come from the same multiplications in the same order.
      EXPECT_EQ(t->LocalToWorld(), afresh(*t)) << t->Owner().Name();
      EXPECT_EQ(t->Position(),
                t->Parent() ? glm::vec3(afresh(*t->Parent()) * glm::vec4(t->LocalPosition(), 1)) : t->LocalPosition());
    }
  }
}

TEST(TransformMaths, EulerAnglesRoundTrip) {
  const glm::vec3 cases[] = {{0, 0, 0},   {30, 45, 60}, {0, 90, 0},  {0, 180, 0},    {10, 270, 5},  {89, 10, 20},
                             {-30, 0, 0}, {0, -45, 0},  {0, 0, -90}, {45, 135, 225}, {-60, 300, 15}};
  for (const glm::vec3& degrees : cases) {
    glm::quat q = Transform::FromEuler(degrees);
    glm::vec3 back = Transform::ToEuler(q);
    // Rotations are compared and not angles, since different angles can name one rotation: (135,
    // 0, 0) is the same turn as (45, 180, 180).
    EXPECT_TRUE(SameRotation(Transform::FromEuler(back), q)) << test_support::ToText(degrees);
    // Away from the poles the angles themselves come back (modulo a turn).
    if (std::abs(degrees.x) < 89.5f) {
      // ToEuler gives angles from 0 up to 360, so the expected ones are brought into that range:
      // -30 becomes 330 and 270 stays 270.
      glm::vec3 wrapped = glm::mod(degrees + 360.0f, 360.0f);
      EXPECT_TRUE(VecNear(back, wrapped, 1e-2f)) << test_support::ToText(degrees);
    }
  }
  // Every rotation on a grid comes back as itself, with each angle in [0, 360).
  for (int x = -180; x <= 180; x += 45) {
    for (int y = -360; y <= 360; y += 45) {
      for (int z = -360; z <= 360; z += 45) {
        glm::vec3 degrees(x, y, z);
        glm::quat q = Transform::FromEuler(degrees);
        glm::vec3 back = Transform::ToEuler(q);
        for (int i = 0; i < 3; ++i) {
          // The upper bound is strict. In float a tiny negative angle plus 360 rounds to exactly
          // 360, so wrapping by a plain addition would fail here.
          ASSERT_TRUE(back[i] >= 0.0f && back[i] < 360.0f)
              << test_support::ToText(degrees) << " -> " << test_support::ToText(back);
        }
        ASSERT_TRUE(SameRotation(Transform::FromEuler(back), q, 1e-5f)) << test_support::ToText(degrees);
      }
    }
  }
  // Straight up or down (pitch 90): one angle is lost but the rotation stays.
  glm::quat pole = Transform::FromEuler({90, 30, 20});
  EXPECT_TRUE(SameRotation(Transform::FromEuler(Transform::ToEuler(pole)), pole, 1e-5f));
}

// Each case would come out differently in the reverse order: yaw first sends forward to +x, where
// pitch leaves it, and right to -z, where roll leaves it.
TEST(TransformMaths, EulerOrderIsRollThenPitchThenYaw) {
  // Pitch 90 then yaw 90, applied to forward: pitch sends +z to -y, which yaw leaves alone.
  EXPECT_TRUE(VecNear(Transform::FromEuler({90, 90, 0}) * glm::vec3(0, 0, 1), {0, -1, 0}));
  // Roll 90 then yaw 90, applied to right: roll sends +x to +y.
  EXPECT_TRUE(VecNear(Transform::FromEuler({0, 90, 90}) * glm::vec3(1, 0, 0), {0, 1, 0}));
}

TEST_F(SceneTest, AxesFollowTheRotation) {
  Transform& t = world.CreateObject("A").GetTransform();
  t.SetEulerAngles({0, 90, 0});
  EXPECT_TRUE(VecNear(t.Forward(), {1, 0, 0}));
  EXPECT_TRUE(VecNear(t.Right(), {0, 0, -1}));
  EXPECT_TRUE(VecNear(t.Up(), {0, 1, 0}));
  t.SetEulerAngles({-90, 0, 0});
  EXPECT_TRUE(VecNear(t.Forward(), {0, 1, 0})) << "negative pitch looks up";
  EXPECT_TRUE(VecNear(t.EulerAngles(), {270, 0, 0}, 1e-3f));
}

TEST_F(SceneTest, RotateTurnsAboutOwnOrWorldAxes) {
  Transform& self = world.CreateObject("Self").GetTransform();
  Transform& worldSpace = world.CreateObject("World").GetTransform();
  // Both start out facing +x, so the same turn about x shows the difference between the two
  // spaces.
  for (Transform* t : {&self, &worldSpace}) t->SetEulerAngles({0, 90, 0});
  self.Rotate({90, 0, 0}, Space::Self);
  worldSpace.Rotate({90, 0, 0}, Space::World);
  // About its own x axis the object pitches down; about the world's x axis
  // its forward (+x already) does not move.
  EXPECT_TRUE(VecNear(self.Forward(), {0, -1, 0}));
  EXPECT_TRUE(VecNear(worldSpace.Forward(), {1, 0, 0}));
  EXPECT_TRUE(VecNear(worldSpace.Up(), {0, 0, 1}));

  // World space means the world's axes even under a turned parent.
  SceneObject& parent = world.CreateObject("Parent");
  parent.GetTransform().SetEulerAngles({0, 0, 90});
  Transform& child = parent.CreateChild("Child").GetTransform();
  child.Rotate({0, 90, 0}, Space::World);
  EXPECT_TRUE(SameRotation(child.Rotation(), Transform::FromEuler({0, 90, 0}) * Transform::FromEuler({0, 0, 90})));
  // In glm's constructor w comes first, so this is no rotation at all and the next turn starts
  // from zero.
  child.SetLocalRotation(glm::quat(1, 0, 0, 0));
  child.Rotate({0, 90, 0}, Space::Self);
  EXPECT_TRUE(SameRotation(child.LocalRotation(), Transform::FromEuler({0, 90, 0})));
}

TEST_F(SceneTest, TranslateMovesAlongOwnOrWorldAxes) {
  Transform& t = world.CreateObject("A").GetTransform();
  t.SetEulerAngles({0, 90, 0});
  t.Translate({0, 0, 2});
  EXPECT_TRUE(VecNear(t.Position(), {2, 0, 0}));
  t.Translate({0, 0, 2}, Space::World);
  EXPECT_TRUE(VecNear(t.Position(), {2, 0, 2}));
}

TEST_F(SceneTest, LookAtPointsForwardAtTheTarget) {
  Transform& t = world.CreateObject("A").GetTransform();
  t.SetPosition({1, 1, 1});
  // The second target is (3, 4, 0) away, 5 units, so forward must be (0.6, 0.8, 0). The last is
  // straight above, where forward is parallel to world up and a sideways axis cannot be had from
  // their cross product.
  const glm::vec3 targets[] = {{1, 1, 5}, {4, 5, 1}, {-3, 0, -2}, {1, 9, 1}};
  for (const glm::vec3& target : targets) {
    t.LookAt(target);
    EXPECT_TRUE(VecNear(t.Forward(), glm::normalize(target - glm::vec3(1, 1, 1)))) << test_support::ToText(target);
  }
  // Coming back from the vertical look to a level one, up must be +y again, so no roll is left
  // over.
  t.LookAt({1, 1, 9});
  EXPECT_TRUE(VecNear(t.Up(), {0, 1, 0}));
}

}  // namespace
}  // namespace platform
