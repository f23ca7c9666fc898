/*
 * Checks that a handle stops pointing at its object once that object is destroyed, whichever way
 * the destruction comes about. Destroy only records a request, and the object goes at the end of
 * the next or current frame; DestroyImmediate and freeing a template act at once. Recorders write
 * each lifecycle call into a shared log, so the tests can check the order of the calls and that
 * each comes only once. Most tests take handles first, destroy, run a frame and then ask the
 * handles, since the plain references dangle by then.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/scene/object.h"
#include "platform/scene/world.h"
#include "support/recorder.h"

namespace platform {
namespace {

using test_support::CallLog;
using test_support::Calls;
using test_support::Recorder;

constexpr float FRAME_SECONDS = 1.0f / 60.0f;

// An interface with no tie to Object, so a handle to it must find the object behind it by other
// means.
class Countable {
 public:
  virtual ~Countable() = default;
  virtual int Count() const = 0;
};

// With two base classes, the Countable part of a counter need not share its address with the
// Component part. That is why the tests below cast before comparing pointers.
class Counter final : public Component, public Countable {
 public:
  int Count() const override { return count; }
  int count = 7;
};

class HandlesTest : public ::testing::Test {
 protected:
  // Declared before the world and so destroyed after it, which keeps the log alive while the world
  // tears down its recorders.
  std::shared_ptr<CallLog> log = std::make_shared<CallLog>();
  World world;
};

// Every way of asking whether a handle is absent must agree.
template <class T>
void ExpectAbsent(const Handle<T>& h) {
  // The comparison is made from both sides and through both getters, so no single route can still
  // report a destroyed object.
  EXPECT_FALSE(h);
  EXPECT_TRUE(h == nullptr);
  EXPECT_TRUE(h == Handle<T>());
  EXPECT_TRUE(Handle<T>() == h);
  EXPECT_EQ(h.Get(), nullptr);
  EXPECT_EQ(h.GetObject(), nullptr);
}

TEST_F(HandlesTest, EmptyHandleIsAbsent) {
  ExpectAbsent(Handle<SceneObject>());
  ExpectAbsent(Handle<Recorder>(nullptr));
  ExpectAbsent(Handle<Countable>());
}

TEST_F(HandlesTest, HandlesTestAbsentOnceTheirObjectIsDestroyed) {
  SceneObject& a = world.CreateObject("A");
  Recorder& r = a.AddComponent<Recorder>(log);
  Handle<SceneObject> object(&a);
  Handle<Recorder> component(&r);
  // A handle to a derived component converts to one of its base type and still follows the same
  // component.
  Handle<Component> base = component;
  Handle<SceneObject> copy = object;
  ASSERT_TRUE(object);
  EXPECT_EQ(object.Get(), &a);
  EXPECT_EQ(component->Label(), "A");
  EXPECT_TRUE(base == Handle<Component>(component));
  EXPECT_FALSE(object == Handle<SceneObject>());

  world.Destroy(a);
  world.Frame(FRAME_SECONDS);
  ExpectAbsent(object);
  ExpectAbsent(copy);
  ExpectAbsent(component);
  ExpectAbsent(base);
}

TEST_F(HandlesTest, DestructionRequestedDuringAFrameTakesEffectAtItsEnd) {
  SceneObject& victim = world.CreateObject("Victim");
  victim.AddComponent<Recorder>(log);
  Handle<SceneObject> victimHandle(&victim);
  bool presentAfterRequest = false;
  world.CreateObject("Killer").AddComponent<Recorder>(log, "", [&](Recorder&, std::string_view call) {
    // The recorder runs this hook for its other calls too, so the name is checked first. The
    // handle is checked as well, because it is dereferenced just below.
    if (call == "OnFrame" && victimHandle) {
      World::Current().Destroy(*victimHandle);
      World::Current().Destroy(*victimHandle);  // a second request changes nothing
      presentAfterRequest = static_cast<bool>(victimHandle);
    }
  });
  // Drops the calls made while the objects were set up, so the list checked below starts with the
  // victim's first frame.
  log->Clear();
  world.Frame(FRAME_SECONDS);
  EXPECT_TRUE(presentAfterRequest);
  EXPECT_FALSE(victimHandle);
  // Still called for the rest of the frame, then disabled and destroyed once.
  EXPECT_EQ(log->Of("Victim"), (Calls{"Victim.OnFirstFrame", "Victim.OnFrame", "Victim.OnAfterFrame",
                                      "Victim.OnDisabled", "Victim.OnDestroyed"}));
  // Besides clearing the handles, destruction has to take the object out of its scene.
  EXPECT_EQ(world.ActiveScene().Find("Victim"), nullptr);
}

TEST_F(HandlesTest, DestructionRequestedBetweenFramesTakesEffectAtTheEndOfTheNext) {
  SceneObject& a = world.CreateObject("A");
  a.AddComponent<Recorder>(log);
  Handle<SceneObject> h(&a);
  // This frame uses up OnFirstFrame, so the list after the request holds only the calls of an
  // ordinary frame followed by the two of destruction.
  world.Frame(FRAME_SECONDS);
  log->Clear();
  world.Destroy(a);
  EXPECT_TRUE(h);
  world.Frame(FRAME_SECONDS);
  EXPECT_FALSE(h);
  EXPECT_EQ(log->Except({"OnPhysicsStep"}), (Calls{"A.OnFrame", "A.OnAfterFrame", "A.OnDisabled", "A.OnDestroyed"}));
}

TEST_F(HandlesTest, DestroyingAParentDestroysItsChildren) {
  SceneObject& parent = world.CreateObject("Parent");
  SceneObject& child = parent.CreateChild("Child");
  SceneObject& grandchild = child.CreateChild("Grandchild");
  Handle<SceneObject> childHandle(&child);
  Handle<SceneObject> grandchildHandle(&grandchild);
  // The recorder sits two levels below the destroyed object, so its handle shows that destruction
  // reaches the whole tree and the components in it.
  Handle<Recorder> deep(&grandchild.AddComponent<Recorder>(log));
  SceneObject& bystander = world.CreateObject("Bystander");
  Handle<SceneObject> bystanderHandle(&bystander);

  world.Destroy(parent);
  world.Frame(FRAME_SECONDS);
  EXPECT_FALSE(childHandle);
  EXPECT_FALSE(grandchildHandle);
  EXPECT_FALSE(deep);
  EXPECT_EQ(log->Count("Grandchild.OnDestroyed"), 1);
  EXPECT_TRUE(bystanderHandle);
  // Only the bystander is left as a root.
  EXPECT_EQ(world.ActiveScene().RootCount(), 1u);
}

TEST_F(HandlesTest, DestroyingAChildAndItsParentInTheSameFrameDestroysEachOnce) {
  SceneObject& parent = world.CreateObject("Parent");
  parent.AddComponent<Recorder>(log);
  SceneObject& child = parent.CreateChild("Child");
  child.AddComponent<Recorder>(log);
  // The child is requested on its own and is also part of its parent's tree. Asking for the child
  // first means it must not be destroyed again when the parent's turn comes.
  world.Destroy(child);
  world.Destroy(parent);
  world.Frame(FRAME_SECONDS);
  EXPECT_EQ(log->Count("Child.OnDestroyed"), 1);
  EXPECT_EQ(log->Count("Parent.OnDestroyed"), 1);
  EXPECT_EQ(world.ActiveScene().RootCount(), 0u);
}

TEST_F(HandlesTest, DestroyingAComponentLeavesItsObject) {
  SceneObject& a = world.CreateObject("A");
  Recorder& first = a.AddComponent<Recorder>(log, "First");
  Recorder& second = a.AddComponent<Recorder>(log, "Second");
  Handle<Recorder> firstHandle(&first);
  Handle<SceneObject> object(&a);

  world.Destroy(first);
  EXPECT_EQ(a.GetComponent<Recorder>(), &first) << "still there until the end of the frame";
  world.Frame(FRAME_SECONDS);
  EXPECT_FALSE(firstHandle);
  EXPECT_TRUE(object);
  EXPECT_EQ(a.Components().size(), 1u);
  EXPECT_EQ(a.GetComponent<Recorder>(), &second);
  // A component waiting to be destroyed still gets its full frame, including its first-frame call,
  // before it is disabled.
  EXPECT_EQ(log->Of("First"), (Calls{"First.OnCreated", "First.OnEnabled", "First.OnFirstFrame", "First.OnFrame",
                                     "First.OnAfterFrame", "First.OnDisabled", "First.OnDestroyed"}));
  world.Frame(FRAME_SECONDS);
  // One call from the frame in which the first recorder died and one from the frame after it:
  // losing a neighbour costs the second recorder no call.
  EXPECT_EQ(log->Count("Second.OnFrame"), 2);
}

TEST_F(HandlesTest, DestroyImmediateRunsTheCallsAtOnce) {
  SceneObject& a = world.CreateObject("A");
  Handle<Recorder> r(&a.AddComponent<Recorder>(log));
  Handle<SceneObject> h(&a);
  log->Clear();
  world.DestroyImmediate(a);
  EXPECT_FALSE(h);
  EXPECT_FALSE(r);
  EXPECT_EQ(log->Take(), (Calls{"A.OnDisabled", "A.OnDestroyed"}));
  // Take has emptied the log, so an entry after this frame would mean that the destroyed object
  // was still being called.
  world.Frame(FRAME_SECONDS);
  EXPECT_TRUE(log->Entries().empty());
}

TEST_F(HandlesTest, HandleToAnInterfaceFollowsTheComponentImplementingIt) {
  SceneObject& a = world.CreateObject("A");
  Counter& counter = a.AddComponent<Counter>();
  Handle<Countable> h(&counter);
  Handle<Counter> concrete(&counter);
  // Converting from the concrete handle must give the same result as building the interface handle
  // from the component directly.
  Handle<Countable> converted = concrete;
  ASSERT_TRUE(h);
  EXPECT_EQ(h->Count(), 7);
  // Get returns the interface part of the component and GetObject its Object part: two views of
  // one object.
  EXPECT_EQ(h.Get(), static_cast<Countable*>(&counter));
  EXPECT_EQ(h.GetObject(), static_cast<Object*>(&counter));
  EXPECT_TRUE(h == converted);
  // The handles have different types, so they are compared as their common base, which must see
  // the same object behind both.
  EXPECT_TRUE(static_cast<const HandleBase&>(h) == static_cast<const HandleBase&>(concrete));
  // The kind check that scene files and copies rely on.
  EXPECT_TRUE(Handle<Countable>::Kind().accepts(&counter));
  // A plain object is refused because it does not implement the interface.
  EXPECT_FALSE(Handle<Countable>::Kind().accepts(&a));

  world.Destroy(counter);
  world.Frame(FRAME_SECONDS);
  ExpectAbsent(h);
  ExpectAbsent(converted);
}

TEST_F(HandlesTest, HandleToATemplateIsAbsentOnceTheTemplateIsFreed) {
  auto tmpl = SceneObject::CreateTemplate("Template");
  Handle<SceneObject> root(tmpl.get());
  Handle<SceneObject> child(&tmpl->CreateChild("Child"));
  Handle<Counter> counter(&tmpl->AddComponent<Counter>());
  EXPECT_TRUE(root && child && counter);
  // Freeing the template clears the handles to its root, child and component with no world call
  // and no frame.
  tmpl.reset();
  ExpectAbsent(root);
  ExpectAbsent(child);
  ExpectAbsent(counter);
}

}  // namespace
}  // namespace platform
