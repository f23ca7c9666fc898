/*
 * Checks how a DefaultCollector keeps, removes and reports the scene objects handed to it. The
 * tests fill its list through Collect, then clear it from an end, by object or as a whole, in a
 * new world per test. An entry leaves the list at once, while the object behind it is gone after
 * the next frame, so the list is read before world.Frame and the handles after it.
 */
#include "generation/collector.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "generation/generation_fixture.h"
#include "platform/scene/world.h"

namespace {

using generation_test::FRAME;
using Hypercasual::Core::DefaultCollector;
using Hypercasual::Core::SceneObjectHandle;

class CollectorTest : public ::testing::Test {
 protected:
  platform::SceneObject& Make(const char* name) { return world.CreateObject(name); }

  platform::World world;
  // Declared after world, because members are initialised in order and this one creates its
  // component inside that world.
  DefaultCollector& collector = world.CreateObject("Collector").AddComponent<DefaultCollector>();
};

TEST_F(CollectorTest, AnEmptyCollectorHasNothingToClear) {
  collector.ClearFirst();
  collector.ClearLast();
  collector.Clear();
  EXPECT_FALSE(collector.FirstCollectedEntity());
  EXPECT_FALSE(collector.LastCollectedEntity());
  EXPECT_TRUE(collector.Collection().empty());
}

TEST_F(CollectorTest, ClearingFromEitherEndDestroysInOrder) {
  SceneObjectHandle a(&Make("A")), b(&Make("B")), c(&Make("C"));
  for (auto* o : {a.Get(), b.Get(), c.Get()}) collector.Collect(*o);
  EXPECT_EQ(collector.FirstCollectedEntity(), a);
  EXPECT_EQ(collector.LastCollectedEntity(), c);

  collector.ClearFirst();
  collector.ClearLast();
  EXPECT_EQ(collector.Collection().size(), 1u);
  EXPECT_EQ(collector.FirstCollectedEntity(), b);
  world.Frame(FRAME);
  EXPECT_FALSE(a);
  EXPECT_TRUE(b);
  EXPECT_FALSE(c);

  collector.Clear();
  EXPECT_TRUE(collector.Collection().empty());
  world.Frame(FRAME);
  EXPECT_FALSE(b);
}

TEST_F(CollectorTest, ClearingOneObjectRemovesItsFirstEntryOnly) {
  platform::SceneObject& twice = Make("Twice");
  SceneObjectHandle handle(&twice);
  collector.Collect(twice);
  collector.Collect(Make("Other"));
  collector.Collect(twice);
  // The list is Twice, Other, Twice here, so removing the first match leaves Other, Twice.
  collector.Clear(&twice);
  ASSERT_EQ(collector.Collection().size(), 2u);
  EXPECT_EQ(collector.Collection()[0]->Name(), "Other");
  EXPECT_EQ(collector.Collection()[1], handle);
  world.Frame(FRAME);
  EXPECT_FALSE(handle);
  // The second entry stays, absent now.
  EXPECT_EQ(collector.Collection().size(), 2u);
  EXPECT_FALSE(collector.LastCollectedEntity());
}

TEST_F(CollectorTest, ObjectsOutsideTheListOrOfAnotherKind) {
  platform::SceneObject& listed = Make("Listed");
  platform::SceneObject& stranger = Make("Stranger");
  collector.Collect(listed);
  collector.Clear(&stranger);
  collector.Clear(static_cast<platform::Object*>(nullptr));
  world.Frame(FRAME);
  EXPECT_TRUE(stranger.Alive());
  EXPECT_EQ(collector.Collection().size(), 1u);
  // The collector is a component and not a scene object, so it is refused with an exception and
  // the list is left as it was.
  EXPECT_THROW(collector.Clear(&collector), std::invalid_argument);
  EXPECT_EQ(collector.Collection().size(), 1u);
}

TEST_F(CollectorTest, ObjectsDestroyedElsewhereStayListedAsAbsent) {
  platform::SceneObject& gone = Make("Gone");
  collector.Collect(gone);
  collector.Collect(Make("Kept"));
  world.Destroy(gone);
  world.Frame(FRAME);
  EXPECT_EQ(collector.Collection().size(), 2u);
  EXPECT_FALSE(collector.FirstCollectedEntity());
  // An absent entry still takes up a place, so this call is spent on it and Kept moves to the
  // front.
  collector.ClearFirst();
  EXPECT_EQ(collector.FirstCollectedEntity()->Name(), "Kept");
}

}  // namespace
