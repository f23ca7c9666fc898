/*
 * Casts rays into small scenes and compares the hits with points and distances worked out by hand.
 * The scenes come from the PhysicsScene fixture, and a cast gives an optional hit that is tested
 * before its fields are read. Several tests run one step first, then change a transform, scale or
 * layer and cast again without stepping, so the query itself has to pick up the change. The last
 * test casts after every step to compare the simulated shape with the transform that game code
 * sees.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "physics_scene.h"
#include "platform/device/screen.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/ray.h"
#include "platform/render/camera.h"

namespace physics_test {
namespace {

using platform::Ray;
using platform::TriggerQuery;
using RaycastTest = PhysicsScene;

TEST_F(RaycastTest, RayThroughAScreenPointHitsTheFloorWhereItMeetsIt) {
  SceneObject& floor = Floor();
  SceneObject& eye = world.CreateObject("Camera");
  // From 12 up and tilted 60 degrees down, the centre ray travels 12 / sin 60 = 13.86 and lands
  // near z = -6 + 6.93 = 0.93, well inside the 40 by 40 floor.
  eye.GetTransform().SetPosition({0, 12, -6});
  eye.GetTransform().SetEulerAngles({60, 0, 0});  // looking down the track
  auto& camera = eye.AddComponent<platform::Camera>();
  float w = static_cast<float>(platform::Screen::Width());
  float h = static_cast<float>(platform::Screen::Height());

  for (glm::vec2 pixel : {glm::vec2(w / 2, h / 2), glm::vec2(w * 0.9f, h * 0.3f), glm::vec2(w * 0.1f, h * 0.7f)}) {
    SCOPED_TRACE(testing::Message() << "pixel " << pixel.x << ", " << pixel.y);
    Ray ray = camera.ScreenPointToRay(pixel);
    // Solves origin.y + t * direction.y = 0. For an origin at y = 12 and a direction.y of -0.866,
    // t is 13.86. It can be compared with the hit distance only because the direction has unit
    // length.
    float along = -ray.origin.y / ray.direction.y;  // where the ray meets the plane y = 0
    glm::vec3 expected = ray.GetPoint(along);
    auto hit = Physics().Raycast(ray);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object, &floor);
    EXPECT_EQ(hit->collider, floor.GetComponent<BoxCollider>());
    EXPECT_NEAR(hit->point.x, expected.x, 1e-3f);
    EXPECT_NEAR(hit->point.z, expected.z, 1e-3f);
    EXPECT_NEAR(hit->point.y, 0, 1e-3f);
    EXPECT_NEAR(hit->distance, along, 1e-3f);
    EXPECT_GT(hit->normal.y, 0.999f);
    // Right of the picture's centre is +x for this camera.
    if (pixel.x > w / 2) {
      EXPECT_GT(hit->point.x, 0.5f);
    } else if (pixel.x < w / 2) {
      EXPECT_LT(hit->point.x, -0.5f);
    }
  }
}

TEST_F(RaycastTest, TriggersLayersAndDistanceDecideWhatIsHit) {
  constexpr int kDecor = 5;
  SceneObject& floor = Floor();
  SceneObject& zone = Zone({3, 5, 2}, {2, 2, 2});
  SceneObject& decor = world.CreateObject("Decor");
  decor.GetTransform().SetPosition({3, 8, 2});
  decor.AddComponent<BoxCollider>();
  decor.SetLayer(kDecor);
  // The ray drops from y = 10 through all three objects: the decor's top is expected at 8.5, the
  // zone's is at 6 and the floor's at 0, which gives the distances 1.5, 4 and 10 below.
  Ray down{{3, 10, 2}, {0, -1, 0}};
  // Bit n of the mask stands for layer n, so this keeps every layer but 5.
  const std::uint32_t notDecor = ~(1u << kDecor);

  struct Case {
    const char* name;
    float maxDistance;
    std::uint32_t mask;
    TriggerQuery triggers;
    SceneObject* expected;
    float distance;
  };
  // With the decor masked out and triggers ignored only the floor is left, 10 away, so a limit of
  // 9.5 finds nothing. An empty mask finds nothing even when triggers are asked for.
  const Case cases[] = {
      {"nearest solid", 100, PhysicsWorld::ALL_LAYERS, TriggerQuery::Ignore, &decor, 1.5f},
      {"its layer masked out", 100, notDecor, TriggerQuery::Ignore, &floor, 10},
      {"triggers asked for", 100, notDecor, TriggerQuery::Collide, &zone, 4},
      {"too short", 9.5f, notDecor, TriggerQuery::Ignore, nullptr, 0},
      {"no layer", 100, 0, TriggerQuery::Collide, nullptr, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto hit = Physics().Raycast(down, c.maxDistance, c.mask, c.triggers);
    // Rows that expect no hit end here, so their distance of 0 is not compared with anything.
    if (!c.expected) {
      EXPECT_FALSE(hit);
      continue;
    }
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object, c.expected);
    EXPECT_NEAR(hit->distance, c.distance, 1e-3f);
    EXPECT_NEAR(hit->point.x, 3, 1e-3f);
    EXPECT_NEAR(hit->point.y, 10 - c.distance, 1e-3f);
  }
}

TEST_F(RaycastTest, SeesBodiesAndObjectsMovedByCodeWithoutWaitingForAStep) {
  Floor();
  SceneObject& ball = Ball({-5, 0.5f, 0});
  Steps(1);
  Ray down{{-5, 10, 0}, {0, -1, 0}};
  auto hit = Physics().Raycast(down);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->object, &ball);
  EXPECT_EQ(hit->rigidbody, ball.GetComponent<Rigidbody>());
  EXPECT_NEAR(hit->point.y, 1, 1e-3f);

  SceneObject& post = world.CreateObject("Post");
  post.AddComponent<BoxCollider>();
  Steps(1);
  // No step runs between these writes and the casts. The post is a collider on its own and the
  // ball has a rigid body, so both kinds are covered. The post's top is at 3.5, which is 6.5 below
  // the ray's start.
  post.GetTransform().SetPosition({6, 3, 0});
  ball.GetTransform().SetPosition({-7, 0.5f, 0});
  auto atPost = Physics().Raycast({{6, 10, 0}, {0, -1, 0}});
  ASSERT_TRUE(atPost);
  EXPECT_EQ(atPost->object, &post);
  EXPECT_NEAR(atPost->distance, 6.5f, 1e-3f);
  auto atBall = Physics().Raycast({{-7, 10, 0}, {0, -1, 0}});
  ASSERT_TRUE(atBall);
  EXPECT_EQ(atBall->object, &ball);
}

// Without a step in between, and so without the simulation knowing yet:
// a body grown by code is hit at its new size, one moved to a layer the ray
// leaves out is not hit at all.
TEST_F(RaycastTest, SeesScaleAndLayerChangesWithoutWaitingForAStep) {
  Floor();
  SceneObject& ball = Ball({0, 0.5f, 0});
  Steps(1);
  Ray beside{{1.2f, 10, 0}, {0, -1, 0}};  // past the ball's radius of 0.5
  auto floorHit = Physics().Raycast(beside);
  ASSERT_TRUE(floorHit);
  EXPECT_NE(floorHit->object, &ball);

  // Read after the step, because settling on the floor may have shifted the ball a little from
  // 0.5.
  glm::vec3 centre = ball.GetTransform().Position();
  ball.GetTransform().SetLocalScale({3, 3, 3});
  auto grown = Physics().Raycast(beside);
  ASSERT_TRUE(grown);
  EXPECT_EQ(grown->object, &ball);
  // The grown radius is 0.5 * 3 = 1.5. At 1.2 from the axis the surface lies sqrt(2.25 - 1.44) =
  // 0.9 above the centre, so the hit is near y = 1.4.
  EXPECT_NEAR(grown->point.y, centre.y + std::sqrt(1.5f * 1.5f - 1.2f * 1.2f), 1e-3f);

  ball.SetLayer(5);
  auto past = Physics().Raycast(beside, 100, PhysicsWorld::ALL_LAYERS & ~(1u << 5));
  ASSERT_TRUE(past);
  EXPECT_NE(past->object, &ball);
  // Asking for layer 5 alone shows that the ball is still there to be hit, and that the cast
  // before it missed because of the mask.
  auto onIt = Physics().Raycast(beside, 100, 1u << 5);
  ASSERT_TRUE(onIt);
  EXPECT_EQ(onIt->object, &ball);
}

// Bodies moved by the simulation are hit where the last step left them,
// also when the step threw them back from where they were heading.
TEST_F(RaycastTest, FindsBodiesWhereTheLastStepLeftThem) {
  SceneObject& wall = world.CreateObject("Wall");
  wall.GetTransform().SetPosition({3, 0, 0});
  wall.AddComponent<BoxCollider>().SetSize({1, 4, 0.4f});  // thin along z: side rays meet the ball first
  wall.GetComponent<BoxCollider>()->SetBounciness(1);
  SceneObject& ball = Ball({0, 0, 0});
  ball.GetComponent<SphereCollider>()->SetBounciness(1);
  Rigidbody& rb = *ball.GetComponent<Rigidbody>();
  rb.SetUseGravity(false);
  // At 40 units/s the ball covers 0.8 in a step of 0.02 s. The wall's face is at x = 2.5 and the
  // ball's front starts at 0.5, so the bounce comes around the third step and the rest of the
  // twelve follow the way back.
  rb.SetVelocity({40, 0, 0});
  bool bounced = false;
  for (int i = 0; i < 12; ++i) {
    Steps(1);
    bounced = bounced || rb.Velocity().x < 0;
    glm::vec3 at = ball.GetTransform().Position();
    // Across the ball, looking at it from the side.
    for (float dx : {-0.45f, 0.0f, 0.45f}) {
      // The outer rays pass only 0.05 inside the ball's edge. If the shape were a whole step
      // ahead, 0.8 along x, it would cover +0.3 to +1.3 from the centre and the rays at -0.45 and
      // 0 would miss.
      auto hit = Physics().Raycast({at + glm::vec3(dx, 0, -10), {0, 0, 1}});
      ASSERT_TRUE(hit) << "step " << i << ", " << dx << " from the centre";
      EXPECT_EQ(hit->object, &ball) << "step " << i;
    }
  }
  // Without a bounce the loop would have checked nothing but straight flight.
  EXPECT_TRUE(bounced);
}
}  // namespace
}  // namespace physics_test
