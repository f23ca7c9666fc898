/*
 * Checks what Instantiate makes of a tree of objects: new objects with the same authored values,
 * in which references within the tree lead to the copy and references out of it stay as they were.
 * The fixture builds a template with references of many shapes, and the tests copy it, or copy a
 * copy, and compare both sides. Values and handles travel through each component's Describe, so a
 * field left out there is not carried over. The shared log shows which lifecycle calls a copy
 * receives and when, while the template receives none.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/event.h"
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

class Countable {
 public:
  virtual ~Countable() = default;
  virtual int Count() const = 0;
};

// The count is visited in Describe so that it reaches the copies; the tests expect the template's
// 5 in them.
class Counter final : public Component, public Countable {
 public:
  int Count() const override { return count; }
  void Describe(FieldVisitor& v) override { VisitField(v, "count", count); }
  int count = 0;
};

// A struct held by value inside a component. Its handle is reached only through the nested
// Describe, so it tests that re-pointing goes below the component's own fields.
struct Link final : Serializable {
  Handle<SceneObject> to;
  float weight = 1;
  void Describe(FieldVisitor& v) override {
    VisitField(v, "to", to);
    VisitField(v, "weight", weight);
  }
};

// Authored fields of every kind that copies must carry or re-point.
class Linked final : public Component {
 public:
  float speed = 1;  // m/s
  std::string note;
  Handle<SceneObject> target;
  Handle<Linked> partner;
  // Refers to a component through an interface, so re-pointing must find the matching component in
  // the copy and then its Countable part.
  Handle<Countable> counter;
  std::vector<Handle<SceneObject>> stops;
  Link link;
  std::vector<Link> links;
  // Left out of Describe on purpose: subscribers belong to one instance and must not come along to
  // a copy.
  Event<int> changed;

  // A new field that copies should carry has to be visited here, and a handle among them also
  // needs this to be re-pointed.
  void Describe(FieldVisitor& v) override {
    VisitField(v, "speed", speed);
    VisitField(v, "note", note);
    VisitField(v, "target", target);
    VisitField(v, "partner", partner);
    VisitField(v, "counter", counter);
    VisitField(v, "stops", stops);
    VisitField(v, "link", link);
    VisitField(v, "links", links);
  }
};

class InstantiateTest : public ::testing::Test {
 protected:
  // Crate (Linked, Recorder)
  //   Lid (Linked, Counter)
  //     Hinge
  void SetUp() override {
    // A template belongs to no scene, so its components can be set up here without lifecycle
    // calls.
    crate = SceneObject::CreateTemplate("Crate");
    crate->SetTag("Pickup");
    crate->SetLayer(3);
    crate->GetTransform().SetLocalPosition({1, 2, 3});
    crate->GetTransform().SetLocalEulerAngles({0, 30, 0});
    crate->GetTransform().SetLocalScale({2, 2, 2});
    SceneObject& lid = crate->CreateChild("Lid");
    lid.GetTransform().SetLocalPosition({0, 1, 0});
    SceneObject& hinge = lid.CreateChild("Hinge");

    // These live in the world and not under the crate, so the handles to them must come through a
    // copy unchanged.
    outside = &world.CreateObject("Outside");
    outsideCounter = &outside->AddComponent<Counter>();

    Linked& root = crate->AddComponent<Linked>();
    Linked& lidLinked = lid.AddComponent<Linked>();
    Counter& lidCounter = lid.AddComponent<Counter>();
    lidCounter.count = 5;
    root.speed = 3;
    root.note = "heavy";
    root.target = &lid;
    root.partner = &lidLinked;
    root.counter = &lidCounter;
    // One list mixes the root, a grandchild and an object outside the tree, so each element has to
    // be decided by itself.
    root.stops = {crate.get(), &hinge, outside};
    root.link.to = &hinge;
    root.link.weight = 4;
    root.links.resize(2);
    root.links[0].to = crate.get();
    root.links[1].to = outside;
    lidLinked.partner = &root;  // a cycle back to the root
    lidLinked.target = outside;
    lidLinked.counter = outsideCounter;
    // The label is copied too, so the entries of all copies begin with "Copy".
    crate->AddComponent<Recorder>(log, "Copy");
    log->Clear();
  }

  std::shared_ptr<CallLog> log = std::make_shared<CallLog>();
  // Members are destroyed in reverse order, so the crate is freed before the world and the log
  // after both.
  World world;
  // The test owns the template, whereas the two raw pointers below refer to things the world owns.
  std::unique_ptr<SceneObject> crate;
  SceneObject* outside = nullptr;
  Counter* outsideCounter = nullptr;
};

TEST_F(InstantiateTest, CopyRepeatsTheTreeAndItsAuthoredValues) {
  // With no place given, the copy becomes a root of the active scene and keeps the template's
  // local position, rotation and scale.
  SceneObject& copy = world.Instantiate(*crate);
  EXPECT_NE(&copy, crate.get());
  EXPECT_FALSE(copy.IsTemplate());
  EXPECT_EQ(copy.GetScene(), &world.ActiveScene());
  EXPECT_EQ(copy.Name(), "Crate");
  EXPECT_EQ(copy.Tag(), "Pickup");
  EXPECT_EQ(copy.Layer(), 3);
  EXPECT_TRUE(VecNear(copy.GetTransform().LocalPosition(), {1, 2, 3}));
  EXPECT_TRUE(SameRotation(copy.GetTransform().LocalRotation(), Transform::FromEuler({0, 30, 0})));
  EXPECT_TRUE(VecNear(copy.GetTransform().LocalScale(), {2, 2, 2}));

  SceneObject* lid = copy.Find("Lid");
  ASSERT_NE(lid, nullptr);
  ASSERT_NE(copy.Find("Lid/Hinge"), nullptr);
  EXPECT_NE(lid, crate->Find("Lid"));
  EXPECT_EQ(lid->Parent(), &copy);
  EXPECT_TRUE(VecNear(lid->GetTransform().LocalPosition(), {0, 1, 0}));
  // The counts show that no component was lost or added twice.
  ASSERT_EQ(copy.Components().size(), 2u);
  ASSERT_EQ(lid->Components().size(), 2u);

  Linked* linked = copy.GetComponent<Linked>();
  ASSERT_NE(linked, nullptr);
  EXPECT_NE(linked, crate->GetComponent<Linked>());
  EXPECT_EQ(&linked->Owner(), &copy);
  EXPECT_FLOAT_EQ(linked->speed, 3);
  EXPECT_EQ(linked->note, "heavy");
  EXPECT_FLOAT_EQ(linked->link.weight, 4);
  EXPECT_EQ(lid->GetComponent<Counter>()->count, 5);
  // The recorder's copy shares the log instead of getting a new one, which lets the test see the
  // calls made on copies.
  EXPECT_EQ(copy.GetComponent<Recorder>()->log, log);

  // The copy is its own: changing it leaves the template alone.
  linked->speed = 9;
  lid->SetTag("Changed");
  EXPECT_FLOAT_EQ(crate->GetComponent<Linked>()->speed, 3);
  EXPECT_EQ(crate->Find("Lid")->Tag(), SceneObject::DEFAULT_TAG);
}

TEST_F(InstantiateTest, ReferencesIntoTheTreePointAtTheCopyAndOthersStay) {
  SceneObject& copy = world.Instantiate(*crate);
  SceneObject* lid = copy.Find("Lid");
  SceneObject* hinge = copy.Find("Lid/Hinge");
  Linked* root = copy.GetComponent<Linked>();
  Linked* lidLinked = lid->GetComponent<Linked>();

  EXPECT_EQ(root->target.Get(), lid);
  EXPECT_EQ(root->partner.Get(), lidLinked);
  // The handle returns the interface part of the component, so the expected pointer is cast to the
  // same part before comparing.
  EXPECT_EQ(root->counter.Get(), static_cast<Countable*>(lid->GetComponent<Counter>()));
  ASSERT_EQ(root->stops.size(), 3u);
  EXPECT_EQ(root->stops[0].Get(), &copy);
  EXPECT_EQ(root->stops[1].Get(), hinge);
  EXPECT_EQ(root->stops[2].Get(), outside);
  EXPECT_EQ(root->link.to.Get(), hinge);
  ASSERT_EQ(root->links.size(), 2u);
  EXPECT_EQ(root->links[0].to.Get(), &copy);
  EXPECT_EQ(root->links[1].to.Get(), outside);

  // The cycle closes inside the copy: the root's partner is the copied lid component, whose
  // partner is the copied root.
  EXPECT_EQ(lidLinked->partner.Get(), root);
  EXPECT_EQ(lidLinked->target.Get(), outside);
  EXPECT_EQ(lidLinked->counter.Get(), static_cast<Countable*>(outsideCounter));

  // The template's own references are untouched.
  Linked* original = crate->GetComponent<Linked>();
  // Re-pointing has to work on the copy's handles only. If it wrote to the source, the template
  // would refer into one of its copies.
  EXPECT_EQ(original->target.Get(), crate->Find("Lid"));
  EXPECT_EQ(original->stops[0].Get(), crate.get());
}

TEST_F(InstantiateTest, CopyOfACopyPointsIntoTheNewestCopy) {
  SceneObject& first = world.Instantiate(*crate);
  // The source is now a live object whose handles were re-pointed once already. They must move on
  // to the second copy, while the link to the outside object still stays.
  SceneObject& second = world.Instantiate(first);
  EXPECT_EQ(second.GetComponent<Linked>()->target.Get(), second.Find("Lid"));
  EXPECT_EQ(second.GetComponent<Linked>()->stops[2].Get(), outside);
  EXPECT_EQ(first.GetComponent<Linked>()->target.Get(), first.Find("Lid"));
}

TEST_F(InstantiateTest, CreationCallsRunOnTheFinishedCopy) {
  bool repointed = false;
  bool childActive = false;
  // The hook is set on the template's recorder and copied with it, so self is the recorder in the
  // copy. OnCreated must find the references re-pointed and the children active, because
  // components may use both there.
  crate->GetComponent<Recorder>()->hook = [&](Recorder& self, std::string_view call) {
    if (call != "OnCreated") return;
    Linked* linked = self.GetComponent<Linked>();
    repointed = linked->target.Get() == self.Owner().Find("Lid");
    childActive = self.Owner().Find("Lid/Hinge")->ActiveInHierarchy();
  };
  world.Instantiate(*crate);
  EXPECT_TRUE(repointed);
  EXPECT_TRUE(childActive);
}

TEST_F(InstantiateTest, CopiedEventsStartWithNoSubscribers) {
  int heard = 0;
  Linked& original = *crate->GetComponent<Linked>();
  original.changed.Subscribe([&](int) { ++heard; });
  SceneObject& copy = world.Instantiate(*crate);
  Linked& linked = *copy.GetComponent<Linked>();
  EXPECT_EQ(linked.changed.Count(), 0u);
  // Raising the copy's event must not reach the subscriber of the template's event, and raising
  // the template's own below still does.
  linked.changed(1);
  EXPECT_EQ(heard, 0);
  original.changed(1);
  EXPECT_EQ(heard, 1);
}

TEST_F(InstantiateTest, TheTemplateGetsNoCalls) {
  // This frame runs with only the template around, so an empty log shows that frames pass it by.
  world.Frame(FRAME_SECONDS);
  EXPECT_TRUE(log->Entries().empty());
  world.Instantiate(*crate);
  world.Frame(FRAME_SECONDS);
  EXPECT_EQ(log->Except({"OnPhysicsStep"}),
            (Calls{"Copy.OnCreated", "Copy.OnEnabled", "Copy.OnFirstFrame", "Copy.OnFrame", "Copy.OnAfterFrame"}));
}

TEST_F(InstantiateTest, CopyOfAnInactiveTemplateStaysInactiveAndQuiet) {
  crate->SetActive(false);
  SceneObject& copy = world.Instantiate(*crate);
  // The overload that takes a place must respect the inactive state as well. The quaternion is
  // written w first, so this one is no rotation.
  SceneObject& placed = world.Instantiate(*crate, glm::vec3(5, 0, 0), glm::quat(1, 0, 0, 0));
  for (SceneObject* o : {&copy, &placed}) {
    EXPECT_FALSE(o->ActiveSelf());
    EXPECT_FALSE(o->ActiveInHierarchy());
    // The lid's own flag stays on. Only the inactive root above it makes it inactive in the
    // hierarchy.
    EXPECT_TRUE(o->Find("Lid")->ActiveSelf());
    EXPECT_FALSE(o->Find("Lid")->ActiveInHierarchy());
  }
  world.Frame(FRAME_SECONDS);
  EXPECT_TRUE(log->Entries().empty());

  // Creation calls wait for the first activation, so OnCreated arrives here together with
  // OnEnabled and not at the time of copying.
  copy.SetActive(true);
  EXPECT_EQ(log->Take(), (Calls{"Copy.OnCreated", "Copy.OnEnabled"}));
  EXPECT_TRUE(copy.Find("Lid")->ActiveInHierarchy());
}

TEST_F(InstantiateTest, InactiveChildAndDisabledComponentKeepTheirState) {
  SceneObject& lid = *crate->Find("Lid");
  lid.SetActive(false);
  // This recorder sits on the inactive lid, so it must stay silent in the copy. No "LidCopy" entry
  // is expected below.
  lid.AddComponent<Recorder>(log, "LidCopy");
  crate->GetComponent<Recorder>()->SetEnabled(false);
  SceneObject& copy = world.Instantiate(*crate);
  EXPECT_FALSE(copy.Find("Lid")->ActiveSelf());
  EXPECT_FALSE(copy.GetComponent<Recorder>()->Enabled());
  world.Frame(FRAME_SECONDS);
  // A disabled component on an active object is still created, but it is not enabled and gets no
  // frame calls.
  EXPECT_EQ(log->Take(), (Calls{"Copy.OnCreated"}));
}

TEST_F(InstantiateTest, CopyOfALiveObjectStartsItsOwnLife) {
  SceneObject& live = world.Instantiate(*crate);
  // Gives the live object its first frame before it is copied. The copy must not inherit that
  // state, or it would miss its own OnFirstFrame.
  world.Frame(FRAME_SECONDS);
  log->Clear();
  SceneObject& copy = world.Instantiate(live);
  EXPECT_EQ(log->Take(), (Calls{"Copy.OnCreated", "Copy.OnEnabled"}));
  world.Frame(FRAME_SECONDS);
  EXPECT_EQ(log->Only("OnFirstFrame"), (Calls{"Copy.OnFirstFrame"})) << "the original had its first frame already";
  EXPECT_EQ(copy.GetComponent<Linked>()->target.Get(), copy.Find("Lid"));
}

TEST_F(InstantiateTest, PlacedCopyIsAtTheGivenWorldPlaceFromItsCreationOn) {
  SceneObject& holder = world.CreateObject("Holder");
  holder.GetTransform().SetPosition({10, 0, 0});
  holder.GetTransform().SetEulerAngles({0, 90, 0});
  glm::vec3 seenAtCreation(0);
  crate->GetComponent<Recorder>()->hook = [&](Recorder& self, std::string_view call) {
    // Records where the copy is during OnCreated, which shows that it is placed before the call
    // and not moved afterwards.
    if (call == "OnCreated") seenAtCreation = self.GetTransform().Position();
  };
  glm::vec3 position(4, 5, 6);
  glm::quat rotation = Transform::FromEuler({10, 20, 30});

  SceneObject& top = world.Instantiate(*crate, position, rotation);
  EXPECT_EQ(top.Parent(), nullptr);
  EXPECT_TRUE(VecNear(top.GetTransform().Position(), position));
  EXPECT_TRUE(SameRotation(top.GetTransform().Rotation(), rotation));
  // Only position and rotation are given, so the scale still comes from the template.
  EXPECT_TRUE(VecNear(top.GetTransform().LocalScale(), {2, 2, 2}));
  EXPECT_TRUE(VecNear(seenAtCreation, position));
  EXPECT_TRUE(top.ActiveInHierarchy());

  // The position is a world position even under a parent. The holder is moved and turned, so
  // treating it as local would put the child elsewhere.
  SceneObject& child = world.Instantiate(*crate, position, rotation, &holder);
  EXPECT_EQ(child.Parent(), &holder);
  EXPECT_TRUE(VecNear(child.GetTransform().Position(), position));
  EXPECT_TRUE(SameRotation(child.GetTransform().Rotation(), rotation));
  EXPECT_TRUE(VecNear(seenAtCreation, position));
  EXPECT_EQ(log->Count("Copy.OnCreated"), 2);
}

TEST_F(InstantiateTest, CopyUnderAParentKeepsLocalOrWorldPlace) {
  SceneObject& holder = world.CreateObject("Holder");
  holder.GetTransform().SetPosition({10, 0, 0});
  holder.GetTransform().SetEulerAngles({0, 90, 0});
  SceneObject& original = world.Instantiate(*crate);
  // The original has no parent, so its local and world positions are both (1, 1, 1).
  original.GetTransform().SetPosition({1, 1, 1});

  // With false the local values are kept and the holder's transform is applied on top, so the copy
  // moves in the world: (1, 1, 1) turns to (1, 1, -1), and adding (10, 0, 0) gives (11, 1, -1).
  SceneObject& local = world.Instantiate(original, &holder, false);
  EXPECT_EQ(local.Parent(), &holder);
  EXPECT_TRUE(VecNear(local.GetTransform().LocalPosition(), {1, 1, 1}));
  // Yaw 90 turns local +x to world -z.
  EXPECT_TRUE(VecNear(local.GetTransform().Position(), {11, 1, -1}));

  // With true the world place is kept and the local values are worked out again. Here the local
  // position becomes (-1, 1, -9), which the holder's turn and offset bring back to (1, 1, 1).
  SceneObject& kept = world.Instantiate(original, &holder, true);
  EXPECT_EQ(kept.Parent(), &holder);
  EXPECT_TRUE(VecNear(kept.GetTransform().Position(), {1, 1, 1}));
  EXPECT_TRUE(SameRotation(kept.GetTransform().Rotation(), original.GetTransform().Rotation()));
}

}  // namespace
}  // namespace platform
