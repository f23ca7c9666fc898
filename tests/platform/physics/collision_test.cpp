/*
 * Builds small scenes, runs them for a set time and checks which collision starts each object was
 * told of, and with what details. The fixture's helpers make the floor, balls, crates and trigger
 * zones, and Log(object) gives the record kept by that object's ContactLog. In its calls list a
 * collision start appears as a star and the other object's name, so comparing whole lists catches
 * repeated and unwanted calls as well as absent ones. The later tests turn to compound bodies,
 * layer filtering and pairs that must stay silent.
 */
#include "platform/physics/collision.h"

#include <gtest/gtest.h>

#include "physics_scene.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"

namespace physics_test {
namespace {

using Calls = std::vector<std::string>;
using CollisionTest = PhysicsScene;

TEST_F(CollisionTest, BothObjectsHearOfTheContactWithTheOtherAndItsTag) {
  SceneObject& floor = Floor();
  floor.SetTag("Track");
  SceneObject& ball = Ball({0, 3, 0});
  ball.SetTag("Player");
  Seconds(2);

  // Asserted rather than expected, because the first entries are read straight after.
  ASSERT_EQ(Log(ball).collisions.size(), 1u);
  ASSERT_EQ(Log(floor).collisions.size(), 1u);
  const Collision& seenByBall = Log(ball).collisions[0];
  const Collision& seenByFloor = Log(floor).collisions[0];
  EXPECT_EQ(seenByBall.other, &floor);
  EXPECT_TRUE(seenByBall.Other().CompareTag("Track"));
  EXPECT_TRUE(seenByFloor.Other().CompareTag("Player"));

  // Each record is told from its receiver's side: collider is its own, otherCollider the one it
  // met. The floor has no Rigidbody, so the ball finds null there.
  EXPECT_EQ(seenByBall.collider, ball.GetComponent<SphereCollider>());
  EXPECT_EQ(seenByBall.otherCollider, floor.GetComponent<BoxCollider>());
  EXPECT_EQ(seenByBall.otherRigidbody, nullptr);
  EXPECT_EQ(seenByFloor.otherRigidbody, ball.GetComponent<Rigidbody>());

  ASSERT_GE(seenByBall.contactCount, 1);
  const platform::ContactPoint& p = seenByBall.contacts[0];
  EXPECT_NEAR(p.point.x, 0, 1e-3f);
  // Found on the first pose that reaches the floor: within one step's fall (0.14) of it.
  EXPECT_NEAR(p.point.y, 0, 0.15f);
  EXPECT_LT(p.separation, 0.02f);
  EXPECT_GT(p.normal.y, 0.99f) << "from the floor towards the ball";
  EXPECT_LT(seenByFloor.contacts[0].normal.y, -0.99f) << "from the ball towards the floor";
  // Fallen 2.5 units: about 7 units/s at the contact, the floor coming up at the ball.
  EXPECT_NEAR(seenByBall.relativeVelocity.y, 7.0f, 0.4f);
  // Relative velocity is the other's less the receiver's own: 0 - (-7) = 7 for the ball, -7 - 0 =
  // -7 for the floor.
  EXPECT_NEAR(seenByFloor.relativeVelocity.y, -7.0f, 0.4f);
}

TEST_F(CollisionTest, RestingContactStartsOnceAndABounceStartsAgain) {
  Floor();
  // With a radius of 0.5 the ball starts out touching the floor, so the contact begins without a
  // fall and must be reported once in three seconds of rest.
  SceneObject& ball = Ball({0, 0.5f, 0});
  SceneObject& crate = Crate({3, 0.5f, 0});
  Seconds(3);
  EXPECT_EQ(Log(ball).calls, (Calls{"*Floor"}));
  EXPECT_EQ(Log(crate).calls, (Calls{"*Floor"}));

  // VelocityChange sets the speed regardless of mass. At 6 units/s upwards the ball is in the air
  // for about 2 * 6 / 9.8 = 1.2 s, so it lands well within the three seconds.
  ball.GetComponent<Rigidbody>()->AddForce({0, 6, 0}, platform::ForceMode::VelocityChange);
  Seconds(3);
  EXPECT_EQ(Log(ball).calls, (Calls{"*Floor", "*Floor"}));

  // Switched off and on between two steps: a new contact.
  ball.SetActive(false);
  ball.SetActive(true);
  Steps(1);
  EXPECT_EQ(Log(ball).calls, (Calls{"*Floor", "*Floor", "*Floor"}));
}

TEST_F(CollisionTest, BodiesMeetingEachOtherBothHearOfIt) {
  SceneObject& a = Ball({-2, 0, 0}, "A");
  SceneObject& b = Ball({2, 0, 0}, "B");
  // Without gravity they stay on one line. Their surfaces are 3 units apart and close at 6
  // units/s, so they meet after half a second.
  for (SceneObject* o : {&a, &b}) o->GetComponent<Rigidbody>()->SetUseGravity(false);
  a.GetComponent<Rigidbody>()->SetVelocity({3, 0, 0});
  b.GetComponent<Rigidbody>()->SetVelocity({-3, 0, 0});
  Seconds(1);
  EXPECT_EQ(Log(a).calls, (Calls{"*B"}));
  EXPECT_EQ(Log(b).calls, (Calls{"*A"}));
  ASSERT_EQ(Log(a).collisions.size(), 1u);
  // Seen from A, B's velocity less its own is -3 - 3 = -6, and the normal points from B towards A,
  // along -x.
  EXPECT_NEAR(Log(a).collisions[0].relativeVelocity.x, -6.0f, 1e-3f);
  EXPECT_LT(Log(a).collisions[0].contacts[0].normal.x, -0.99f);
}

TEST_F(CollisionTest, CompoundBodyTellsWhichColliderWasTouched) {
  Floor();
  // A low box and a second, higher box beside it, on one rigid body.
  SceneObject& body = Crate({0, 0.5f, 0}, {1, 1, 1}, "Body");
  auto& upper = body.AddComponent<BoxCollider>();
  // The centre is relative to the body: with the body at height 0.5 this box spans 1 to 2 in
  // height and 0.5 to 1.5 in x, clear of the floor.
  upper.SetCenter({1, 1, 0});
  Seconds(1);
  ASSERT_EQ(Log(body).collisions.size(), 1u);
  EXPECT_EQ(Log(body).collisions[0].collider, body.GetComponents<BoxCollider>()[0]);

  // Dropped at x = 1, above the upper box and beside the lower one, so the ball must name the
  // second collider and not merely the body's first.
  SceneObject& ball = Ball({1, 4, 0});
  Seconds(1);
  ASSERT_EQ(Log(ball).collisions.size(), 1u);
  EXPECT_EQ(Log(ball).collisions[0].otherCollider, &upper);
}

TEST_F(CollisionTest, LayersThatDoNotMeetPassThroughEachOther) {
  constexpr int kGround = 8, kGhosts = 9;
  SceneObject& floor = Floor();
  floor.SetLayer(kGround);
  SceneObject& zone = Zone({4, 2, 0}, {2, 2, 2});
  zone.SetLayer(kGround);
  SceneObject& ghost = Ball({0, 1, 0}, "Ghost");
  ghost.SetLayer(kGhosts);
  // Starts above the trigger zone, which shares the floor's layer, to show that the layer filter
  // silences triggers as well as solid contacts.
  SceneObject& ghostOverZone = Ball({4, 4, 0}, "GhostOverZone");
  ghostOverZone.SetLayer(kGhosts);
  SceneObject& solid = Ball({-4, 1, 0}, "Solid");
  Physics().SetLayersCollide(kGround, kGhosts, false);
  // Asked with the layers the other way round, since the setting holds for the pair in either
  // order. The mask must agree, with the ground's bit cleared.
  EXPECT_FALSE(Physics().LayersCollide(kGhosts, kGround));
  EXPECT_EQ(Physics().CollisionMask(kGhosts) & (1u << kGround), 0u);

  Seconds(1);
  // Resting on the floor would leave them at 0.5.
  EXPECT_LT(ghost.GetTransform().Position().y, -0.5f);
  // One second of free fall is about 4.9 units, which takes this ball from 4 to roughly -0.9, just
  // past the limit.
  EXPECT_LT(ghostOverZone.GetTransform().Position().y, -0.5f);
  EXPECT_TRUE(Log(zone).calls.empty());
  EXPECT_TRUE(Log(ghost).calls.empty());
  // The solid ball kept its first layer, so the switched-off pair does not concern it and the
  // floor still holds it.
  EXPECT_NEAR(solid.GetTransform().Position().y, 0.5f, 0.05f);

  // A layer changed at run time counts from the next step.
  solid.SetLayer(kGhosts);
  Seconds(1);
  EXPECT_LT(solid.GetTransform().Position().y, -2.0f);
}

TEST_F(CollisionTest, MatrixChangedAtRunTimeSeparatesBodiesAlreadyTouching) {
  constexpr int kGround = 3, kCrowd = 4;
  Floor().SetLayer(kGround);
  SceneObject& ball = Ball({0, 0.5f, 0});
  ball.SetLayer(kCrowd);
  // Long enough to settle, so the change below has to release a pair already in contact and a body
  // already at rest, not just keep new pairs from forming.
  Seconds(3);
  ASSERT_NEAR(ball.GetTransform().Position().y, 0.5f, 0.05f);
  Physics().SetLayersCollide(kCrowd, kGround, false);
  Seconds(1);
  EXPECT_LT(ball.GetTransform().Position().y, -2.0f);
}

TEST_F(CollisionTest, TriggersAndStaticPairsNeverReportCollisions) {
  SceneObject& floor = Floor();
  SceneObject& wall = world.CreateObject("Wall");
  wall.AddComponent<BoxCollider>().SetSize({1, 4, 1});
  // Added by hand because this wall is built from a bare object, and Log needs a ContactLog to
  // read.
  wall.AddComponent<ContactLog>();
  Zone({5, 1, 0}, {2, 2, 2});
  Ball({5, 3, 0});
  Seconds(2);
  EXPECT_TRUE(Log(wall).calls.empty()) << "a static wall standing in a static floor";
  // The ball falls through the zone onto the floor. The floor hears of the ball alone, not of the
  // wall standing in it or the zone resting on it.
  EXPECT_EQ(Log(floor).calls, (Calls{"*Ball"}));
}

}  // namespace
}  // namespace physics_test
