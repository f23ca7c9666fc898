/*
 * Checks how rigid bodies answer to game code and to each other: velocities, forces, constraints,
 * parenting, scaling, kinematic motion and removal. A test builds its objects with the
 * PhysicsScene helpers, writes through Rigidbody or the transform, lets whole physics steps run
 * and compares the result with values worked out by hand. Where contacts matter, the ContactLog on
 * an object shows which collisions it was told of. Two parameterised fixtures repeat one scenario
 * for several ways of pushing a crate and for several sleep states of a support.
 */
#include "platform/physics/rigidbody.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "physics_scene.h"
#include "platform/physics/collider.h"
#include "support/math_expect.h"

namespace physics_test {
namespace {

using platform::ForceMode;
using platform::RigidbodyConstraints;
using test_support::VecNear;
using Calls = std::vector<std::string>;

class RigidbodyTest : public PhysicsScene {
 protected:
  // Gravity is off, so the ball moves only by what the test applies to it. The returned body also
  // leads back to its object through Owner() and GetTransform().
  Rigidbody& FloatingBall(const glm::vec3& position, float mass = 1) {
    auto& rb = *Ball(position).GetComponent<Rigidbody>();
    rb.SetUseGravity(false);
    rb.SetMass(mass);
    return rb;
  }
};

TEST_F(RigidbodyTest, WrittenVelocityMovesTheBodyAndReadsBack) {
  Rigidbody& rb = FloatingBall({1, 2, 3});
  rb.SetVelocity({2, 0, -1});
  Seconds(1);
  // One second at (2, 0, -1) from (1, 2, 3) ends at (3, 2, 2).
  EXPECT_TRUE(VecNear(rb.GetTransform().Position(), {3, 2, 2}, 1e-3f));
  EXPECT_TRUE(VecNear(rb.Velocity(), {2, 0, -1}, 1e-5f));
}

TEST_F(RigidbodyTest, StepTimesCountTheLibrarySteps) {
  Floor();
  Ball({0, 0.5f, 0});  // resting on the floor: one pair
  FloatingBall({0, 5, 0}).SetVelocity({1, 0, 0});
  // Held by reference, so the reads after the loop see what the frames have added.
  const PhysicsWorld::StepTimes& times = Physics().Times();
  EXPECT_EQ(times.steps, 0);
  // 1 s at 60 frames per second takes fifty 0.02 s steps.
  for (int i = 0; i < 60; ++i) world.Frame(1.0f / 60);
  // A frame of 0.0167 s is shorter than a step of 0.02 s, so the unused time has to carry over: a
  // frame that falls short leaves its time to the next one.
  EXPECT_EQ(times.steps, 50);
  EXPECT_GT(times.simulationSeconds, 0);
  // The moving ball stays 5 above the floor and forms no pair, so only the resting ball counts.
  EXPECT_EQ(times.pairs, 1);
}

TEST_F(RigidbodyTest, VelocityWrittenBeforeTheBodyIsSimulatedIsKept) {
  // A template copy written to before its collider arrives, as a spawner might.
  auto original = SceneObject::CreateTemplate("Runner");
  original->AddComponent<Rigidbody>().SetUseGravity(false);
  SceneObject& runner = world.Instantiate(*original);
  runner.GetComponent<Rigidbody>()->SetVelocity({0, 0, 4});
  runner.GetComponent<Rigidbody>()->AddForce({0, 0, 1}, ForceMode::VelocityChange);
  // A rigid body without a collider is not in the simulation yet, so the velocity and the push
  // have to be kept until the collider arrives.
  EXPECT_EQ(Physics().BodyCount(), 0);
  runner.AddComponent<SphereCollider>();
  EXPECT_EQ(Physics().BodyCount(), 1);
  Seconds(1);
  // The written 4 and the velocity change of 1 add up to 5 units/s, hence 5 units in one second.
  EXPECT_NEAR(runner.GetTransform().Position().z, 5, 1e-3f);
}

TEST_F(RigidbodyTest, ForceModesChangeTheVelocityByTheirRule) {
  struct Case {
    ForceMode mode;
    float mass;
    float push;
    float expected;  // change of velocity, units/s
  };
  const float step = platform::Time::FIXED_DELTA_TIME;
  // Mass 2 separates the modes that divide by mass from those that don't. With a step of 0.02 s
  // the four changes are 0.1, 0.2, 5 and 10.
  const Case cases[] = {
      {ForceMode::Force, 2, 10, 10 / 2.0f * step},
      {ForceMode::Acceleration, 2, 10, 10 * step},
      {ForceMode::Impulse, 2, 10, 10 / 2.0f},
      {ForceMode::VelocityChange, 2, 10, 10},
  };
  std::vector<Rigidbody*> bodies;
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    // Centres 3 apart leave gaps of 2 between the balls. In two steps the fastest covers 0.4, so
    // none touches another and changes its velocity.
    bodies.push_back(&FloatingBall({static_cast<float>(i) * 3, 0, 0}, cases[i].mass));
    bodies.back()->AddForce({cases[i].push, 0, 0}, cases[i].mode);
  }
  // A force lasts one step: the second step adds nothing.
  Steps(2);
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(testing::Message() << "mode " << static_cast<int>(cases[i].mode));
    EXPECT_NEAR(bodies[i]->Velocity().x, cases[i].expected, 1e-4f);
  }
}

TEST_F(RigidbodyTest, GravityAndDragFollowTheirSettings) {
  Rigidbody& falling = *Ball({0, 0, 0}).GetComponent<Rigidbody>();
  Rigidbody& floating = FloatingBall({5, 0, 0});
  Rigidbody& dragged = FloatingBall({10, 0, 0});
  dragged.SetDrag(5);
  dragged.SetVelocity({10, 0, 0});
  Seconds(1);
  EXPECT_NEAR(falling.Velocity().y, -9.81f, 1e-3f);
  // Bullet updates the velocity before the position, so fifty steps fall about 5.0 instead of the
  // exact 4.905. The tolerance covers that difference.
  EXPECT_NEAR(falling.GetTransform().Position().y, -0.5f * 9.81f, 0.15f);
  EXPECT_TRUE(VecNear(floating.GetTransform().Position(), {5, 0, 0}, 1e-6f));
  // A step divides the velocity by 1 + 5 * 0.02 = 1.1, and fifty steps bring 10 down to about
  // 0.085.
  EXPECT_NEAR(dragged.Velocity().x, 10 * std::pow(1 + 5 * 0.02f, -50.0f), 1e-3f);

  floating.SetUseGravity(true);
  falling.SetUseGravity(false);
  Seconds(1);
  EXPECT_NEAR(floating.Velocity().y, -9.81f, 1e-3f);
  EXPECT_NEAR(falling.Velocity().y, -9.81f, 1e-3f) << "keeps its velocity, gains no more";
}

TEST_F(RigidbodyTest, FrozenAxesNeitherMoveNorTurn) {
  // Unlike the floating ball below, this one keeps gravity, so the frozen y axis has to hold
  // against it as well.
  Rigidbody& rail = *Ball({0, 3, 0}).GetComponent<Rigidbody>();
  rail.SetConstraints(RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezeRotation);
  rail.SetVelocity({1, 5, 0});
  EXPECT_TRUE(VecNear(rail.Velocity(), {1, 0, 0}));
  // Pushing along z at half a unit to the side gives a turning moment about y, which the rotation
  // freeze must cancel while the push itself still counts.
  rail.AddForceAtPosition({0, 0, 20}, rail.GetTransform().Position() + glm::vec3(0.5f, 0, 0), ForceMode::Impulse);
  Rigidbody& free = FloatingBall({5, 3, 0});
  free.AddForceAtPosition({0, 0, 20}, free.GetTransform().Position() + glm::vec3(0.5f, 0, 0), ForceMode::Impulse);
  Seconds(1);
  EXPECT_NEAR(rail.GetTransform().Position().y, 3, 1e-6f);
  EXPECT_GT(rail.GetTransform().Position().z, 10) << "the push still moves it";
  EXPECT_TRUE(VecNear(rail.AngularVelocity(), {0, 0, 0}, 1e-6f));
  // A quaternion and its negative are the same rotation, so an unturned body may have w near 1 or
  // near -1.
  EXPECT_NEAR(std::abs(rail.GetTransform().Rotation().w), 1, 1e-6f);
  EXPECT_GT(glm::length(free.AngularVelocity()), 1) << "the same push turns a free body";
}

TEST_F(RigidbodyTest, WritingTheTransformPutsTheBodyThereKeepingItsVelocity) {
  Rigidbody& rb = FloatingBall({0, 0, 0});
  rb.SetVelocity({1, 0, 0});
  Steps(5);
  rb.GetTransform().SetPosition({-20, 4, 0});
  Steps(1);
  // The write replaces the 0.1 travelled so far, and the single step after it adds 1 * 0.02 from
  // the kept velocity.
  EXPECT_TRUE(VecNear(rb.GetTransform().Position(), {-20 + 0.02f, 4, 0}, 1e-4f));
  EXPECT_TRUE(VecNear(rb.Velocity(), {1, 0, 0}));
}

TEST_F(RigidbodyTest, ChildBodyKeepsItsWorldPoseUnderAParent) {
  SceneObject& crowd = world.CreateObject("Crowd");
  crowd.GetTransform().SetPosition({10, 0, 0});
  crowd.GetTransform().SetEulerAngles({0, 90, 0});
  SceneObject& ball = Ball({12, 0, 0});
  ball.SetParent(&crowd);
  Rigidbody& rb = *ball.GetComponent<Rigidbody>();
  rb.SetUseGravity(false);
  // Velocity is in world space: the parent is turned by 90 degrees, yet the ball must travel along
  // the world's z.
  rb.SetVelocity({0, 0, 2});
  Seconds(1);
  EXPECT_TRUE(VecNear(ball.GetTransform().Position(), {12, 0, 2}, 1e-3f));
  // Moving the parent carries the body along, as a level placed after it
  // was built carries the characters waiting in it; the body keeps moving.
  crowd.GetTransform().SetPosition({0, 0, 5});
  Seconds(1);
  // The parent moved by (-10, 0, 5), which takes the ball from (12, 0, 2) to (2, 0, 7), and a
  // second at 2 units/s adds the last 2.
  EXPECT_TRUE(VecNear(ball.GetTransform().Position(), {2, 0, 9}, 1e-3f));
  EXPECT_TRUE(VecNear(rb.Velocity(), {0, 0, 2}, 1e-4f));
  // Once moved it stays where the simulation takes it.
  Seconds(1);
  // Only the ball's own 2 units are added now. Applying the parent's move a second time would show
  // here.
  EXPECT_TRUE(VecNear(ball.GetTransform().Position(), {2, 0, 11}, 1e-3f));
}

TEST_F(RigidbodyTest, ColliderOnAChildMovesWithTheBodyWithoutPushingIt) {
  Rigidbody& rb = FloatingBall({0, 0, 0});
  SceneObject& hat = rb.Owner().CreateChild("Hat");
  hat.GetTransform().SetLocalPosition({0, 0.6f, 0});
  hat.AddComponent<BoxCollider>().SetSize({0.6f, 0.6f, 0.6f});
  // In the hat's way only: the hat's front face reaches it at x = 1.5 after 0.6 s.
  SceneObject& wall = Crate({2, 0.85f, 0}, {1, 0.6f, 1}, "Wall");
  // The wall spans y = 0.55 to 1.15. It clears the ball's top at 0.5 but stands in the way of the
  // hat, which spans 0.3 to 0.9. Without gravity it stays at that height.
  wall.GetComponent<Rigidbody>()->SetUseGravity(false);
  Seconds(0.5f);
  EXPECT_TRUE(VecNear(rb.GetTransform().Position(), {0, 0, 0}, 1e-5f)) << "overlapping its own child's collider";
  rb.SetVelocity({2, 0, 0});
  Seconds(1.5f);
  EXPECT_GT(wall.GetTransform().Position().x, 2.5f) << "the hat, carried along, pushes what it meets";
  // The wall is told of the child that carries the collider, not of the ball that owns the body,
  // and the contact starts once although the pushing goes on.
  EXPECT_EQ(Log(wall).calls, (Calls{"*Hat"}));
  EXPECT_TRUE(Log(rb.Owner()).calls.empty()) << "the ball never meets its own hat";
}

TEST_F(RigidbodyTest, ScaledBodiesGrowTheirShapes) {
  Floor();
  // Growing characters: scales written in one step, and each body still
  // synced in that step (rebuilding one must not make another miss its turn:
  // the last one's move would be lost).
  std::vector<SceneObject*> balls;
  for (int i = 0; i < 6; ++i) balls.push_back(&Ball({static_cast<float>(i) * 3, 0.5f, 0}));
  Seconds(0.5f);
  for (int i = 0; i < 5; ++i) balls[static_cast<std::size_t>(i)]->GetTransform().SetLocalScale({2, 2, 2});
  // Written in the same step as the five scale changes and after them, so it is the move that
  // would be lost.
  balls[5]->GetTransform().SetPosition({30, 0.5f, 0});
  Seconds(2);
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(balls[static_cast<std::size_t>(i)]->GetTransform().Position().y, 1.0f, 0.05f)
        << "radius 0.5 scaled by 2";
  }
  // The floor ends at x = 20, so this ball falls, and x alone tells whether the move arrived.
  EXPECT_NEAR(balls[5]->GetTransform().Position().x, 30, 1e-3f);
}

// A character growing over many frames (a merge's scale tween) stays on
// the floor it touches without starting that contact again, and shrinking
// static ground under a body lets it drop.
TEST_F(RigidbodyTest, ScaleChangesEveryStepKeepContactsAndSupport) {
  SceneObject& floor = Floor({10, 1, 6});
  SceneObject& ball = Ball({-2.5f, 0.5f, 0});
  SceneObject& crate = Crate({2.5f, 0.5f, 0});
  Seconds(0.5f);
  // Landing on the floor may already have been logged, so the logs are emptied to leave only what
  // happens during the growth.
  Log(ball).calls.clear();
  Log(crate).calls.clear();
  for (int i = 1; i <= 50; ++i) {
    // The scale climbs from 1.02 to 2 in steps of 0.02.
    float s = 1 + 0.02f * static_cast<float>(i);
    ball.GetTransform().SetLocalScale({s, s, s});
    crate.GetTransform().SetLocalScale({s, s, s});
    Steps(1);
  }
  Seconds(1);
  EXPECT_NEAR(ball.GetTransform().Position().y, 1.0f, 0.05f) << "radius 0.5 grown to 1";
  EXPECT_NEAR(crate.GetTransform().Position().y, 1.0f, 0.05f) << "half size 0.5 grown to 1";
  EXPECT_EQ(Log(ball).calls, Calls{}) << "the contact with the floor went on throughout";
  EXPECT_EQ(Log(crate).calls, Calls{});

  // The floor shrinks to a strip 1 wide between them: both fall past its edges.
  for (int i = 1; i <= 10; ++i) {
    // The scale falls from 0.91 to 0.1, leaving the floor between x = -0.5 and 0.5. The grown ball
    // and crate reach inwards only to x = -1.5 and 1.5, so nothing holds them any more.
    float sx = 1 - 0.09f * static_cast<float>(i);
    floor.GetTransform().SetLocalScale({sx, 1, 1});
    Steps(1);
  }
  Seconds(1);
  EXPECT_LT(ball.GetTransform().Position().y, -1);
  EXPECT_LT(crate.GetTransform().Position().y, -1);
}

TEST_F(RigidbodyTest, KinematicBodyStaysWhereCodePutsIt) {
  Rigidbody& rb = *Ball({0, 5, 0}).GetComponent<Rigidbody>();
  Seconds(0.5f);
  rb.SetIsKinematic(true);
  float y = rb.GetTransform().Position().y;
  Seconds(1);
  // Compared exactly: the body was falling when it became kinematic, and not even a small
  // remainder of that motion may reach the transform.
  EXPECT_EQ(rb.GetTransform().Position().y, y);
  rb.SetVelocity({3, 0, 0});
  Steps(1);
  EXPECT_EQ(rb.GetTransform().Position().x, 0) << "a kinematic body moves by code only";
  rb.SetIsKinematic(false);
  Seconds(0.5f);
  // Half a second of falling from rest covers about 1.2, enough to show that gravity acts again.
  EXPECT_LT(rb.GetTransform().Position().y, y - 1);
}

// The ways code can move a collider: a target given to a kinematic body, a written transform on a
// kinematic body, and a written transform on a collider that has no rigid body.
enum class Pusher { MovePosition, KinematicTransform, ColliderTransform };

class PushTest : public RigidbodyTest, public ::testing::WithParamInterface<Pusher> {};

TEST_P(PushTest, BodyMovedByCodePushesADynamicBody) {
  Floor();
  SceneObject& crate = Crate({0, 0.5f, 0});
  SceneObject& pusher = world.CreateObject("Pusher");
  pusher.GetTransform().SetPosition({-3, 0.5f, 0});
  if (GetParam() != Pusher::ColliderTransform) pusher.AddComponent<Rigidbody>().SetIsKinematic(true);
  pusher.AddComponent<BoxCollider>().SetSize({1, 1, 2});
  Seconds(1);
  ASSERT_NEAR(crate.GetTransform().Position().x, 0, 1e-3f);

  // 2 units/s for 2 s: the pusher ends at x = 1, its front face at 1.5.
  for (int i = 1; i <= 100; ++i) {
    glm::vec3 target{-3 + 0.04f * static_cast<float>(i), 0.5f, 0};
    if (GetParam() == Pusher::MovePosition) {
      pusher.GetComponent<Rigidbody>()->MovePosition(target);
    } else {
      pusher.GetTransform().SetPosition(target);
    }
    // Stepping after each target moves the pusher 0.04 at a time, so it meets the crate instead of
    // leaping past it.
    Steps(1);
  }
  EXPECT_NEAR(pusher.GetTransform().Position().x, 1, 1e-4f) << "nothing pushes back";
  // With the pusher's face at 1.5 and a half width of 0.5, the crate's centre should be at 2 or
  // beyond. The 0.1 of slack allows for a little overlap.
  EXPECT_GT(crate.GetTransform().Position().x, 1.9f);
  EXPECT_NEAR(crate.GetTransform().Position().y, 0.5f, 0.05f);
}

// GoogleTest puts this into the test's name, so the names must be unique and made of letters,
// digits or underscores.
std::string PusherName(const ::testing::TestParamInfo<Pusher>& p) {
  switch (p.param) {
    case Pusher::MovePosition:
      return "MovePosition";
    case Pusher::KinematicTransform:
      return "KinematicTransform";
    case Pusher::ColliderTransform:
      return "ColliderTransform";
  }
  return "Unknown";
}

INSTANTIATE_TEST_SUITE_P(Pushers, PushTest,
                         ::testing::Values(Pusher::MovePosition, Pusher::KinematicTransform, Pusher::ColliderTransform),
                         PusherName);

TEST_F(RigidbodyTest, EverythingLeavesTheSimulationWithItsObjects) {
  Floor();
  SceneObject& a = Ball({0, 1, 0});
  SceneObject& b = Crate({2, 1, 0});
  b.AddComponent<SphereCollider>().SetIsTrigger(true);
  Seconds(0.5f);
  // The floor, the ball, the crate's box and the crate's trigger sphere: the trigger counts apart
  // from the solid collider on the same object.
  EXPECT_EQ(Physics().BodyCount(), 4);
  world.Destroy(a);
  world.Destroy(b);
  // A frame of no length lets the destruction take effect without adding simulated time.
  world.Frame(0);
  EXPECT_EQ(Physics().BodyCount(), 1);
}

// A crate resting on something that leaves the simulation falls, whether
// the two were asleep, awake, or code put the top one to sleep just before.
struct SupportCase {
  const char* name;
  bool supportMoves;  // a rigid body below, or a collider on its own
  // Read only when the support has a rigid body, since a collider on its own has nothing to put to
  // sleep.
  bool supportAsleep;
  bool topAsleep;
};

class SupportLeavesTest : public PhysicsScene, public ::testing::WithParamInterface<SupportCase> {};

TEST_P(SupportLeavesTest, WhatRestedOnItFalls) {
  const SupportCase& c = GetParam();
  Floor();
  SceneObject& support = world.CreateObject("Support");
  support.GetTransform().SetPosition({0, 0.5f, 0});
  support.AddComponent<BoxCollider>().SetSize({2, 1, 2});
  if (c.supportMoves) support.AddComponent<Rigidbody>();
  SceneObject& top = Crate({0, 1.5f, 0});
  Seconds(1);
  Rigidbody& topBody = *top.GetComponent<Rigidbody>();
  if (Rigidbody* below = support.GetComponent<Rigidbody>()) {
    // Both sleep states are set by hand right before the support goes, so the case does not depend
    // on when the library would let the bodies rest.
    if (c.supportAsleep) {
      below->Sleep();
    } else {
      below->WakeUp();
    }
  }
  if (c.topAsleep) {
    topBody.Sleep();
  } else {
    topBody.WakeUp();
  }
  world.Destroy(support);
  world.Frame(0);
  // Bullet doesn't move a sleeping body, so a top crate that was not woken would hang at y = 1.5.
  // The drop of 1 takes about 0.45 s, well within this second.
  Seconds(1);
  EXPECT_NEAR(top.GetTransform().Position().y, 0.5f, 0.05f) << "on the floor";
}

INSTANTIATE_TEST_SUITE_P(Supports, SupportLeavesTest,
                         ::testing::Values(SupportCase{"AsleepOnASleepingBody", true, true, true},
                                           SupportCase{"AwakeOnAnAwakeBody", true, false, false},
                                           SupportCase{"PutToSleepOnAnAwakeBody", true, false, true},
                                           SupportCase{"AsleepOnACollider", false, false, true}),
                         [](const ::testing::TestParamInfo<SupportCase>& param) {
                           return std::string(param.param.name);
                         });

}  // namespace
}  // namespace physics_test
