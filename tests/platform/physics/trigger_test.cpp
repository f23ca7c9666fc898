#include <gtest/gtest.h>

#include <vector>

#include "physics_scene.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/world.h"
#include "support/recorder.h"

namespace physics_test {
namespace {

using Calls = std::vector<std::string>;

class TriggerTest : public PhysicsScene {
 protected:
  // A ball floating (no gravity) at `position`.
  SceneObject& FloatingBall(const glm::vec3& position, std::string name) {
    SceneObject& ball = Ball(position, std::move(name));
    ball.GetComponent<Rigidbody>()->SetUseGravity(false);
    return ball;
  }
};

TEST_F(TriggerTest, BodyFallingThroughAZoneEntersOnceAndExitsOnce) {
  Floor();
  SceneObject& zone = Zone({0, 5, 0}, {4, 2, 4});
  SceneObject& ball = Ball({0, 10, 0});
  Seconds(3);
  EXPECT_EQ(Log(zone).calls, (Calls{"+Ball", "-Ball"}));
  EXPECT_EQ(Log(ball).calls, (Calls{"+Zone", "-Zone", "*Floor"}));
  EXPECT_EQ(Log(zone).inside, 0);
}

TEST_F(TriggerTest, ExitComesWithinAStepOfLeaving) {
  SceneObject& zone = Zone({0, 0, 0}, {2, 2, 2});
  SceneObject& ball = FloatingBall({0, 0, 0}, "Ball");
  Steps(1);
  ASSERT_EQ(Log(zone).inside, 1);
  // 0.4 units a step: the ball's surface passes the zone's face (x = 1)
  // during the 4th step. Contacts are found on the poses a step starts from,
  // so the 5th step reports the exit; a lingering contact would delay it.
  ball.GetComponent<Rigidbody>()->SetVelocity({20, 0, 0});
  Steps(3);
  EXPECT_EQ(Log(zone).inside, 1);
  Steps(2);
  EXPECT_EQ(Log(zone).inside, 0);
}

enum class Leave { DestroyObject, DeactivateObject, DeactivateParent, DisableCollider, DestroyCollider };

struct LeaveCase {
  Leave how;
  const char* name;
  bool ownObjectGetsExit;  // the leaving object's other components are still there to hear it
  bool canReturn;
};

class LeavingZoneTest : public TriggerTest, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(LeavingZoneTest, ColliderLeavingTheSimulationExitsAtOnce) {
  const LeaveCase& c = GetParam();
  SceneObject& zone = Zone({0, 0, 0}, {4, 4, 4});
  SceneObject& parent = world.CreateObject("Parent");
  SceneObject& ball = FloatingBall({0, 0, 0}, "Ball");
  ball.SetParent(&parent);
  // Outlives the ball, to show what it heard, and in what order, until its end.
  auto heard = std::make_shared<test_support::CallLog>();
  ball.AddComponent<test_support::Recorder>(heard);
  SceneObject& other = FloatingBall({1.2f, 0, 0}, "Other");
  Steps(1);
  ASSERT_EQ(Log(zone).inside, 2);
  ASSERT_EQ(Log(ball).inside, 1);

  switch (c.how) {
    case Leave::DestroyObject:
      world.Destroy(ball);
      break;
    case Leave::DeactivateObject:
      ball.SetActive(false);
      break;
    case Leave::DeactivateParent:
      parent.SetActive(false);
      break;
    case Leave::DisableCollider:
      ball.GetComponent<SphereCollider>()->SetEnabled(false);
      break;
    case Leave::DestroyCollider:
      world.DestroyImmediate(*ball.GetComponent<SphereCollider>());
      break;
  }
  if (c.how == Leave::DestroyObject) {
    // Destruction waits for the end of the frame; the frame's step still sees it.
    EXPECT_EQ(Log(zone).inside, 2);
    world.Frame(0);
  }
  EXPECT_EQ(heard->Count("Ball.OnTriggerExited(Zone)"), c.ownObjectGetsExit ? 1 : 0);
  EXPECT_EQ(Log(zone).inside, 1);
  EXPECT_EQ(Log(zone).calls, (Calls{"+Ball", "+Other", "-Ball"}));
  Steps(5);
  EXPECT_EQ(Log(zone).calls.size(), 3u) << "no second exit, no entry of what is gone";
  EXPECT_EQ(Log(other).calls, (Calls{"+Zone"}));

  if (c.canReturn) {
    parent.SetActive(true);
    ball.SetActive(true);
    if (auto* collider = ball.GetComponent<SphereCollider>()) collider->SetEnabled(true);
    if (!ball.GetComponent<SphereCollider>()) ball.AddComponent<SphereCollider>();
    Steps(1);
    EXPECT_EQ(Log(zone).inside, 2);
    EXPECT_EQ(Log(zone).calls.back(), "+Ball");
  }
}

INSTANTIATE_TEST_SUITE_P(Leave, LeavingZoneTest,
                         ::testing::Values(LeaveCase{Leave::DestroyObject, "DestroyObject", false, false},
                                           LeaveCase{Leave::DeactivateObject, "DeactivateObject", false, true},
                                           LeaveCase{Leave::DeactivateParent, "DeactivateParent", false, true},
                                           LeaveCase{Leave::DisableCollider, "DisableCollider", true, true},
                                           LeaveCase{Leave::DestroyCollider, "DestroyCollider", true, true}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(TriggerTest, ZoneGoingAwayLetsEverythingInsideOut) {
  SceneObject& zone = Zone({0, 0, 0}, {6, 2, 2});
  SceneObject& a = FloatingBall({-2, 0, 0}, "A");
  SceneObject& b = FloatingBall({2, 0, 0}, "B");
  Steps(1);
  ASSERT_EQ(Log(a).inside, 1);
  world.Destroy(zone);
  world.Frame(0);
  EXPECT_EQ(Log(a).calls, (Calls{"+Zone", "-Zone"}));
  EXPECT_EQ(Log(b).calls, (Calls{"+Zone", "-Zone"}));
  EXPECT_EQ(Physics().BodyCount(), 2);
}

TEST_F(TriggerTest, CallThatTakesABodyOutDuringTheEntriesKeepsCountsTrue) {
  SceneObject& zone = Zone({0, 0, 0}, {6, 2, 2});
  SceneObject& a = FloatingBall({-2, 0, 0}, "A");
  SceneObject& b = FloatingBall({2, 0, 0}, "B");
  // The zone hears of A first (pairs go in creation order) and switches B off
  // before B's entry is delivered: B never entered.
  Log(zone).onEntered = [&](SceneObject& other) {
    if (&other == &a) b.SetActive(false);
  };
  Steps(1);
  EXPECT_EQ(Log(zone).calls, (Calls{"+A"}));
  EXPECT_EQ(Log(zone).inside, 1);
  EXPECT_EQ(Log(a).inside, 1);
  EXPECT_TRUE(Log(b).calls.empty());

  // Switching off the body whose entry is being delivered: the zone, which
  // had it, gets the exit; the body, which had not, gets nothing.
  b.SetActive(true);
  Log(zone).onEntered = [&](SceneObject& other) { other.SetActive(false); };
  Steps(1);
  EXPECT_EQ(Log(zone).calls, (Calls{"+A", "+B", "-B"}));
  EXPECT_EQ(Log(zone).inside, 1);
  EXPECT_TRUE(Log(b).calls.empty());
}

TEST_F(TriggerTest, CallThatTakesABodyOutDuringTheExitsStillDeliversItsExit) {
  SceneObject& zone = Zone({0, 0, 0}, {6, 2, 2});
  SceneObject& a = FloatingBall({-2, 0, 0}, "A");
  SceneObject& b = FloatingBall({2, 0, 0}, "B");
  Steps(1);
  ASSERT_EQ(Log(zone).inside, 2);
  Log(zone).onExited = [&](SceneObject& other) {
    if (&other == &a) b.SetActive(false);
  };
  a.GetTransform().SetPosition({-20, 0, 0});
  b.GetTransform().SetPosition({20, 0, 0});
  Steps(1);
  EXPECT_EQ(Log(zone).calls, (Calls{"+A", "+B", "-A", "-B"}));
  EXPECT_EQ(Log(zone).inside, 0);
}

TEST_F(TriggerTest, ObjectDestroyedByItsEntryLeavesAtTheEndOfTheFrame) {
  Floor();
  SceneObject& hole = Zone({0, 0.5f, 0}, {2, 1, 2}, "Hole");
  Log(hole).onEntered = [&](SceneObject& other) { world.Destroy(other); };
  Ball({0, 3, 0});
  Seconds(1);
  EXPECT_EQ(Log(hole).calls, (Calls{"+Ball", "-Ball"}));
  EXPECT_EQ(Log(hole).inside, 0);
  EXPECT_EQ(Physics().BodyCount(), 2);
}

TEST_F(TriggerTest, OnlyBodiesTheSimulationOrCodeMovesReport) {
  SceneObject& zone = Zone({0, 0, 0}, {4, 4, 4});
  // A lone collider moved by code into the zone: two static colliders, no report.
  SceneObject& post = world.CreateObject("Post");
  post.AddComponent<BoxCollider>();
  post.GetTransform().SetPosition({10, 0, 0});
  // A kinematic body moved into it reports.
  SceneObject& lift = Crate({-10, 0, 0}, {1, 1, 1}, "Lift");
  lift.GetComponent<Rigidbody>()->SetIsKinematic(true);
  Steps(1);
  for (int i = 0; i < 10; ++i) {
    post.GetTransform().SetPosition({10.0f - i, 0, 0});
    lift.GetComponent<Rigidbody>()->MovePosition({-10.0f + i, 0, 0});
    Steps(1);
  }
  EXPECT_EQ(Log(zone).calls, (Calls{"+Lift"}));
}

TEST_F(TriggerTest, ZoneOnABodyRidesWithItAndIgnoresItsOwnBody) {
  Floor();
  // Like the log: a rigid body with a solid box and a wider trigger zone
  // around it that stops short of the floor.
  SceneObject& log = Crate({0, 0.5f, 0}, {2, 1, 2}, "Log");
  auto& zone = log.AddComponent<BoxCollider>();
  zone.SetIsTrigger(true);
  zone.SetSize({4, 0.8f, 4});
  zone.SetCenter({0, 0.2f, 0});
  log.GetComponent<Rigidbody>()->SetVelocity({2, 0, 0});
  Seconds(1);
  EXPECT_EQ(Log(log).calls, (Calls{"*Floor"}));
  EXPECT_EQ(zone.AttachedRigidbody(), log.GetComponent<Rigidbody>());
  float x = log.GetTransform().Position().x;
  ASSERT_GT(x, 0.1f) << "the log slid before friction stopped it";

  // Beside the log's body, inside its zone, wherever the log has gone.
  SceneObject& ball = Ball({x + 1.7f, 3, 0});
  Seconds(1);
  EXPECT_EQ(Log(log).calls, (Calls{"*Floor", "+Ball"}));
  EXPECT_EQ(Log(log).inside, 1);
  EXPECT_EQ(Log(ball).calls, (Calls{"+Log", "*Floor"}));
}

struct SwitchCase {
  bool ballBecomesTrigger;  // else the floor does
  const char* name;
};

class SwitchToTriggerTest : public TriggerTest, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(SwitchToTriggerTest, BodyRestingOnTheFloorFallsThrough) {
  SceneObject& floor = Floor();
  SceneObject& ball = Ball({0, 1, 0});
  Seconds(3);
  ASSERT_NEAR(ball.GetTransform().Position().y, 0.5f, 0.05f);
  ASSERT_TRUE(ball.GetComponent<Rigidbody>()->IsSleeping()) << "the switch must also wake a sleeping body";
  if (GetParam().ballBecomesTrigger) {
    ball.GetComponent<SphereCollider>()->SetIsTrigger(true);
  } else {
    floor.GetComponent<BoxCollider>()->SetIsTrigger(true);
  }
  Seconds(1);
  EXPECT_LT(ball.GetTransform().Position().y, -2.0f);
}

INSTANTIATE_TEST_SUITE_P(Switch, SwitchToTriggerTest,
                         ::testing::Values(SwitchCase{true, "BallCollider"}, SwitchCase{false, "FloorCollider"}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(TriggerTest, ResizedOrMovedZoneTakesInAndLetsOutARestingBody) {
  Floor();
  SceneObject& ball = Ball({3, 0.5f, 0});
  SceneObject& zone = Zone({0, 0.5f, 0}, {1, 2, 1});
  Seconds(3);
  ASSERT_TRUE(ball.GetComponent<Rigidbody>()->IsSleeping());
  ASSERT_EQ(Log(zone).entries, 0);

  auto& box = *zone.GetComponent<BoxCollider>();
  box.SetSize({8, 2, 2});
  Steps(1);
  EXPECT_EQ(Log(zone).calls, (Calls{"+Ball"}));
  Seconds(3);
  EXPECT_EQ(Log(zone).calls, (Calls{"+Ball"})) << "a sleeping body stays inside";

  box.SetCenter({-5, 0, 0});
  Steps(1);
  EXPECT_EQ(Log(zone).calls, (Calls{"+Ball", "-Ball"}));
}

TEST_F(TriggerTest, FloorShrunkFromUnderABodyLetsItFall) {
  SceneObject& floor = Floor({10, 1, 10});
  SceneObject& ball = Ball({4, 0.5f, 0});
  Seconds(3);
  floor.GetComponent<BoxCollider>()->SetSize({4, 1, 10});
  Seconds(1);
  EXPECT_LT(ball.GetTransform().Position().y, -2.0f);
}

}  // namespace
}  // namespace physics_test
