// Camera follow: the camera and target managers and the follower component.
#include "core/camera_manager.h"

#include <gtest/gtest.h>

#include "core/camera_target.h"
#include "core/target_manager.h"
#include "platform/device/screen.h"
#include "platform/scene/world.h"
#include "support/math_expect.h"

namespace Hypercasual::Core {
namespace {

using platform::SceneObject;
using test_support::SameRotation;
using test_support::VecNear;

// Shorter than a physics step: the first frame runs no step, the second one.
constexpr float kShortFrame = 0.015f;

// Moves its object one unit along x in every per-frame update.
class Walker final : public platform::Component {
 protected:
  void OnFrame() override { GetTransform().Translate({1, 0, 0}, platform::Space::World); }
};

class CameraFollowTest : public ::testing::Test {
 protected:
  // The start position shares no coordinate with the targets used in these tests, so a follower
  // that has not moved can be told from one that has. The update method is set before the
  // follower's first frame.
  CameraTarget& AddFollower(const char* name, CameraUpdateMethod method) {
    SceneObject& object = world.CreateObject(name);
    object.GetTransform().SetPosition({-5, 7, -9});
    auto& follower = object.AddComponent<CameraTarget>();
    follower.UpdateMethod = method;
    return follower;
  }

  platform::World world;
  // These initialisers use world and run in declaration order, so world has to stay the first
  // member.
  TargetManager& targets = world.CreateObject("Targets").AddComponent<TargetManager>();
  SceneObject& player = world.CreateObject("Player");
};

TEST_F(CameraFollowTest, EachAxisFollowsUnlessLocked) {
  struct Case {
    bool x, y, z;
    glm::vec3 expected;
  };
  // Follower at (-5, 7, -9), target at (10, 20, 30).
  const Case cases[] = {
      {false, false, false, {10, 20, 30}}, {false, true, false, {10, 7, 30}}, {true, false, false, {-5, 20, 30}},
      {false, false, true, {10, 20, -9}},  {true, true, false, {-5, 7, 30}},  {true, true, true, {-5, 7, -9}},
  };
  player.GetTransform().SetPosition({10, 20, 30});
  targets.SetTarget(&player);
  for (const Case& c : cases) {
    // Each case gets a new follower starting from the same place; those of earlier cases stay in
    // the world but are not read again.
    CameraTarget& follower = AddFollower("Rig", CameraUpdateMethod::AfterFrameUpdate);
    follower.LockX = c.x;
    follower.LockY = c.y;
    follower.LockZ = c.z;
    world.Frame(kShortFrame);
    EXPECT_TRUE(VecNear(follower.GetTransform().Position(), c.expected)) << c.x << c.y << c.z;
  }
}

TEST_F(CameraFollowTest, FollowerMovesOnlyAtItsOwnMoment) {
  targets.SetTarget(&player);
  // Created before the walker, so the per-frame follower sees the target before it walks.
  CameraTarget& perFrame = AddFollower("PerFrame", CameraUpdateMethod::FrameUpdate);
  CameraTarget& afterFrame = AddFollower("AfterFrame", CameraUpdateMethod::AfterFrameUpdate);
  CameraTarget& physics = AddFollower("Physics", CameraUpdateMethod::PhysicsStep);
  player.AddComponent<Walker>();
  auto x = [](CameraTarget& follower) { return follower.GetTransform().Position().x; };

  world.Frame(kShortFrame);  // no physics step; the target walks from 0 to 1
  // The per-frame follower ran ahead of the walker and copied 0; the after-frame one ran when the
  // walk was done and copied 1.
  EXPECT_EQ(x(perFrame), 0);
  EXPECT_EQ(x(afterFrame), 1);
  EXPECT_EQ(x(physics), -5) << "no physics step yet";

  world.Frame(kShortFrame);  // one physics step before the walk from 1 to 2
  // The two frames add up to 0.03 s, enough for one step of 0.02 s. That step ran before the walk,
  // so the physics follower read 1, as did the per-frame one; the after-frame one read 2.
  EXPECT_EQ(x(perFrame), 1);
  EXPECT_EQ(x(afterFrame), 2);
  EXPECT_EQ(x(physics), 1);
}

TEST_F(CameraFollowTest, ChangingTheManagersTargetSwitchesEveryFollowerUsingIt) {
  SceneObject& other = world.CreateObject("Other");
  other.GetTransform().SetPosition({3, 3, 3});
  SceneObject& ownTarget = world.CreateObject("Own");
  ownTarget.GetTransform().SetPosition({-1, -1, -1});
  player.GetTransform().SetPosition({1, 2, 3});
  targets.SetTarget(&player);

  CameraTarget& a = AddFollower("A", CameraUpdateMethod::AfterFrameUpdate);
  CameraTarget& b = AddFollower("B", CameraUpdateMethod::FrameUpdate);
  CameraTarget& own = AddFollower("C", CameraUpdateMethod::AfterFrameUpdate);
  // This follower opts out of the manager, so neither SetTarget call may move it off its own
  // target.
  own.UseTargetManager = false;
  own.Target = &ownTarget;
  world.Frame(kShortFrame);
  EXPECT_TRUE(VecNear(a.GetTransform().Position(), {1, 2, 3}));
  EXPECT_TRUE(VecNear(b.GetTransform().Position(), {1, 2, 3}));

  targets.SetTarget(&other);
  EXPECT_EQ(TargetManager::Instance()->Target(), &other);
  // The switch shows in positions once a frame has run the followers.
  world.Frame(kShortFrame);
  EXPECT_TRUE(VecNear(a.GetTransform().Position(), {3, 3, 3}));
  EXPECT_TRUE(VecNear(b.GetTransform().Position(), {3, 3, 3}));
  EXPECT_TRUE(VecNear(own.GetTransform().Position(), {-1, -1, -1})) << "its own target, not the manager's";
}

TEST_F(CameraFollowTest, WithoutATargetTheFollowerStaysWhereItIs) {
  CameraTarget& follower = AddFollower("Rig", CameraUpdateMethod::AfterFrameUpdate);
  world.Frame(kShortFrame);
  EXPECT_TRUE(VecNear(follower.GetTransform().Position(), {-5, 7, -9})) << "the manager follows nothing";

  // No frame runs between setting and destroying the target, so the follower never gets to move
  // and its start position is still the expected one.
  targets.SetTarget(&player);
  // From here on the fixture's player reference is dangling and must not be used; the manager's
  // Target() reads null instead.
  world.DestroyImmediate(player);
  world.Frame(kShortFrame);
  EXPECT_EQ(targets.Target(), nullptr);
  EXPECT_TRUE(VecNear(follower.GetTransform().Position(), {-5, 7, -9})) << "the target was destroyed";

  follower.UseTargetManager = false;
  world.Frame(kShortFrame);
  EXPECT_TRUE(VecNear(follower.GetTransform().Position(), {-5, 7, -9})) << "no Target of its own either";
  // A direct call with no target must leave the position as it is, the same as an update run by a
  // frame.
  follower.UpdatePosition(nullptr);
  EXPECT_TRUE(VecNear(follower.GetTransform().Position(), {-5, 7, -9}));
}

// The follower fixture creates a TargetManager for each test, so this case needs a plain world.
// The null instance also shows that managers of earlier worlds do not linger.
TEST(CameraFollowNoManagerTest, UsingAMissingTargetManagerLeavesTheFollowerInPlace) {
  platform::World world;
  SceneObject& rig = world.CreateObject("Rig");
  rig.GetTransform().SetPosition({1, 1, 1});
  rig.AddComponent<CameraTarget>();
  world.Frame(kShortFrame);
  EXPECT_EQ(TargetManager::Instance(), nullptr);
  EXPECT_TRUE(VecNear(rig.GetTransform().Position(), {1, 1, 1}));
}

// World position and rotation are followed, whatever the parents of the two objects.
TEST_F(CameraFollowTest, FollowsWorldPositionAndOptionallyWorldRotationUnderParents) {
  // A yaw of 90 degrees turns the carrier's local z into world x, so the rider's local (0, 0, 2)
  // ends at x 100 + 2. A follower that read the local position would land elsewhere.
  SceneObject& carrier = world.CreateObject("Carrier");
  carrier.GetTransform().SetPosition({100, 0, 0});
  carrier.GetTransform().SetEulerAngles({0, 90, 0});
  SceneObject& rider = carrier.CreateChild("Rider");
  rider.GetTransform().SetLocalPosition({0, 0, 2});  // world (102, 0, 0)
  rider.GetTransform().SetLocalEulerAngles({20, 0, 0});

  // The rig's own parent is shifted and rolled as well, so writing the world position into local
  // coordinates would miss the target.
  SceneObject& rigParent = world.CreateObject("RigParent");
  rigParent.GetTransform().SetPosition({0, 50, 0});
  rigParent.GetTransform().SetEulerAngles({0, 0, 45});
  SceneObject& rigObject = rigParent.CreateChild("Rig");
  auto& follower = rigObject.AddComponent<CameraTarget>();
  follower.UseTargetManager = false;
  follower.Target = &rider;
  const glm::quat before = rigObject.GetTransform().Rotation();

  follower.UpdatePosition(&rider);
  EXPECT_TRUE(VecNear(rigObject.GetTransform().Position(), {102, 0, 0}, 1e-3f));
  EXPECT_TRUE(SameRotation(rigObject.GetTransform().Rotation(), before)) << "rotation is left alone by default";

  follower.FollowRotation = true;
  follower.UpdatePosition(&rider);
  EXPECT_TRUE(SameRotation(rigObject.GetTransform().Rotation(), rider.GetTransform().Rotation()));
}

TEST(CameraManagerTest, NamesTheActiveCameraForWorldToScreenConversions) {
  platform::World world;
  auto& manager = world.CreateObject("Cameras").AddComponent<CameraManager>();
  SceneObject& cameraObject = world.CreateObject("Camera");
  manager.ActiveCamera = &cameraObject.AddComponent<platform::Camera>();
  ASSERT_EQ(CameraManager::Instance(), &manager);
  platform::Camera* camera = CameraManager::Instance()->ActiveCamera.Get();
  ASSERT_NE(camera, nullptr);
  // The camera was left at its default pose, so a point 10 units straight ahead along z falls on
  // the middle of the screen.
  EXPECT_NEAR(camera->WorldToScreenPoint({0, 0, 10}).x, platform::Screen::Width() / 2.0f, 1e-3f);
  world.Destroy(cameraObject);
  // After this frame the destruction is complete, and the handle compares as empty rather than
  // pointing at a dead object.
  world.Frame(kShortFrame);
  EXPECT_FALSE(CameraManager::Instance()->ActiveCamera) << "a destroyed camera reads as none";
}

}  // namespace
}  // namespace Hypercasual::Core
