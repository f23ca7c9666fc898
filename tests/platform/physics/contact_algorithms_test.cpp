// The closed-form capsule-box contact against the physics library's general
// solver (GJK, with its penetration search), both run through a dispatcher as
// the step runs them: the point each puts into its manifold must agree.
#include "platform/physics/contact_algorithms.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

namespace platform {
namespace {

constexpr float CHARACTER_RADIUS = 0.45f;
constexpr float CHARACTER_CYLINDER = 1.1f;  // a 2-unit capsule less its two caps
// How far the two answers may lie apart: GJK stops at a relative tolerance.
constexpr float CLOSE = 2e-3f;

// One contact as seen from the box: its normal toward the capsule, the point
// on the box and the signed distance; `found` false when the manifold is empty.
struct Contact {
  bool found = false;
  btVector3 normalOnBox{0, 0, 0};
  btVector3 pointOnBox{0, 0, 0};
  float distance = 0;
};

// A dispatcher of the stock algorithms, or with the closed-form ones in.
class Dispatch {
 public:
  explicit Dispatch(bool closedForm) : dispatcher_(&configuration_) {
    if (closedForm) algorithms_.Register(dispatcher_);
  }

  // Runs the pair's algorithm once, `first` passed first, and reads its manifold.
  Contact Run(btCollisionObject& first, btCollisionObject& second, const btCollisionObject& capsule) {
    btCollisionObjectWrapper a(nullptr, first.getCollisionShape(), &first, first.getWorldTransform(), -1, -1);
    btCollisionObjectWrapper b(nullptr, second.getCollisionShape(), &second, second.getWorldTransform(), -1, -1);
    btCollisionAlgorithm* algorithm = dispatcher_.findAlgorithm(&a, &b, nullptr, BT_CONTACT_POINT_ALGORITHMS);
    btManifoldResult result(&a, &b);
    btDispatcherInfo info;
    algorithm->processCollision(&a, &b, info, &result);
    btManifoldArray manifolds;
    algorithm->getAllContactManifolds(manifolds);
    Contact c;
    // The deepest point, should a manifold hold more than one.
    for (int m = 0; m < manifolds.size(); ++m) {
      const btPersistentManifold& manifold = *manifolds[m];
      bool capsuleFirst = manifold.getBody0() == &capsule;
      for (int k = 0; k < manifold.getNumContacts(); ++k) {
        const btManifoldPoint& p = manifold.getContactPoint(k);
        if (c.found && p.getDistance() >= c.distance) continue;
        c.found = true;
        c.distance = p.getDistance();
        c.normalOnBox = capsuleFirst ? p.m_normalWorldOnB : -p.m_normalWorldOnB;
        c.pointOnBox = capsuleFirst ? p.getPositionWorldOnB() : p.getPositionWorldOnA();
      }
    }
    algorithm->~btCollisionAlgorithm();
    dispatcher_.freeCollisionAlgorithm(algorithm);
    return c;
  }

 private:
  btDefaultCollisionConfiguration configuration_;
  btCollisionDispatcher dispatcher_;
  ContactAlgorithms algorithms_;
};

// A capsule and a box as collision objects.
struct Pair {
  Pair(float radius, float cylinder, int axis, const btVector3& half)
      : capsuleShape(MakeCapsule(radius, cylinder, axis)), boxShape(half) {
    capsule.setCollisionShape(capsuleShape.get());
    box.setCollisionShape(&boxShape);
  }
  static std::unique_ptr<btCapsuleShape> MakeCapsule(float radius, float cylinder, int axis) {
    if (axis == 0) return std::make_unique<btCapsuleShapeX>(radius, cylinder);
    if (axis == 2) return std::make_unique<btCapsuleShapeZ>(radius, cylinder);
    return std::make_unique<btCapsuleShape>(radius, cylinder);
  }
  void Place(const btTransform& capsulePose, const btTransform& boxPose) {
    capsule.setWorldTransform(capsulePose);
    box.setWorldTransform(boxPose);
  }
  std::unique_ptr<btCapsuleShape> capsuleShape;
  btBoxShape boxShape;
  btCollisionObject capsule;
  btCollisionObject box;
};

btTransform Pose(const btVector3& at, const btVector3& axis = {0, 1, 0}, float angle = 0) {
  return btTransform(angle == 0 ? btQuaternion::getIdentity() : btQuaternion(axis.normalized(), angle), at);
}

void ExpectClose(const btVector3& a, const btVector3& b, float tolerance, const char* what) {
  EXPECT_LT((a - b).length(), tolerance) << what << ": (" << a.x() << ", " << a.y() << ", " << a.z() << ") against ("
                                         << b.x() << ", " << b.y() << ", " << b.z() << ")";
}

// --- Poses a crowd meets, each with one closest point

struct PoseCase {
  const char* name;
  btVector3 half;    // the box
  btTransform box;   // its pose
  btTransform body;  // the capsule's (a standing character unless turned)
  bool expectTouch;  // within the contact distance at all
  // One closest point; otherwise the capsule lies alongside a face or an
  // edge, the closest points form a stretch and each side may pick another
  // point of it (then the points need only lie on the same plane).
  bool unique = true;
};

const btVector3 FLOOR{11.25f, 0.5f, 42};  // the track: its top at y = 0.5
const btVector3 LOG{10.5f, 0.8f, 0.8f};   // the log's solid box
const btVector3 WALL{0.25f, 1.5f, 42};    // a side wall
const btVector3 BAR{7.0f, 0.25f, 0.25f};  // a spinning or sliding bar

class CapsuleBoxPoseTest : public ::testing::TestWithParam<PoseCase> {};

TEST_P(CapsuleBoxPoseTest, TheClosedFormPointIsTheLibrarysPoint) {
  const PoseCase& c = GetParam();
  Pair pair(CHARACTER_RADIUS, CHARACTER_CYLINDER, 1, c.half);
  pair.Place(c.body, c.box);
  Dispatch library(false);
  Dispatch closed(true);
  Contact expected = library.Run(pair.capsule, pair.box, pair.capsule);
  ASSERT_EQ(expected.found, c.expectTouch) << "the pose is not the one meant";
  // Either order of the pair, as the broadphase may hand it over.
  for (bool capsuleFirst : {true, false}) {
    SCOPED_TRACE(capsuleFirst ? "capsule first" : "box first");
    Contact got = capsuleFirst ? closed.Run(pair.capsule, pair.box, pair.capsule)
                               : closed.Run(pair.box, pair.capsule, pair.capsule);
    ASSERT_EQ(got.found, expected.found);
    if (!got.found) continue;
    EXPECT_NEAR(got.distance, expected.distance, CLOSE);
    ExpectClose(got.normalOnBox, expected.normalOnBox, 10 * CLOSE, "normal");
    if (c.unique) {
      ExpectClose(got.pointOnBox, expected.pointOnBox, CLOSE, "point on the box");
    } else {
      EXPECT_NEAR((got.pointOnBox - expected.pointOnBox).dot(expected.normalOnBox), 0, CLOSE) << "off the face";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Crowd, CapsuleBoxPoseTest,
    ::testing::Values(PoseCase{"StandingOnTheFloor", FLOOR, Pose({0, 0, 30}), Pose({2, 1.5f, 20}), true},
                      PoseCase{"SunkIntoTheFloor", FLOOR, Pose({0, 0, 30}), Pose({-3, 1.46f, 10}), true},
                      PoseCase{"JustAboveTheFloor", FLOOR, Pose({0, 0, 30}), Pose({0, 1.515f, 5}), true},
                      PoseCase{"FarAboveTheFloor", FLOOR, Pose({0, 0, 30}), Pose({0, 2.5f, 5}), false},
                      PoseCase{"OverTheFloorsEdge", FLOOR, Pose({0, 0, 30}), Pose({11.3f, 1.42f, 5}), true},
                      PoseCase{"OverTheFloorsCorner", FLOOR, Pose({0, 0, 30}), Pose({11.4f, 1.4f, -12.2f}), true},
                      PoseCase{"LeaningOnTheFloor", FLOOR, Pose({0, 0, 30}), Pose({1, 1.3f, 8}, {1, 0, 1}, 0.6f), true},
                      PoseCase{"PushingTheLog", LOG, Pose({0, 1.3f, 22}), Pose({3, 1.5f, 20.8f}), true, false},
                      PoseCase{"PushingTheLogsEnd", LOG, Pose({0, 1.3f, 22}), Pose({10.7f, 1.5f, 20.9f}), true, false},
                      PoseCase{"PressedIntoTheLog", LOG, Pose({0, 1.3f, 22}), Pose({-4, 1.5f, 22.9f}), true, false},
                      PoseCase{"AgainstAWall", WALL, Pose({11.5f, 1.5f, 30}), Pose({10.85f, 1.5f, 40}), true, false},
                      PoseCase{"HitByATurnedBar", BAR, Pose({0, 1.0f, 30}, {0, 1, 0}, 0.7f),
                               Pose({1.566f, 1.5f, 29.53f}), true, false},
                      PoseCase{"UnderATiltedBox", BAR, Pose({0, 2.7f, 30}, {1, 0, 0}, 0.3f), Pose({2, 1.5f, 30}), true},
                      PoseCase{"DeepInTheLog", LOG, Pose({0, 1.3f, 22}), Pose({0, 1.5f, 22.1f}), true}),
    [](const ::testing::TestParamInfo<PoseCase>& param) { return std::string(param.param.name); });

// --- Random poses of random shapes

class Random01 {
 public:
  explicit Random01(std::uint32_t seed) : state_(seed) {}
  float Next() {
    state_ = state_ * 1664525u + 1013904223u;
    return static_cast<float>(state_ >> 8) / static_cast<float>(1u << 24);
  }
  float Between(float lo, float hi) { return lo + (hi - lo) * Next(); }
  btVector3 Vector(float lo, float hi) { return {Between(lo, hi), Between(lo, hi), Between(lo, hi)}; }

 private:
  std::uint32_t state_;
};

TEST(CapsuleBoxRandomTest, DistanceAndNormalAgreeWithTheLibraryOverManyPoses) {
  Random01 random(77);
  Dispatch library(false);
  Dispatch closed(true);
  int touching = 0;
  int deep = 0;
  for (int i = 0; i < 3000; ++i) {
    Pair pair(random.Between(0.1f, 0.8f), random.Between(0, 2), i % 3, random.Vector(0.2f, 3));
    btVector3 reach = pair.boxShape.getHalfExtentsWithMargin() + btVector3(1.5f, 1.5f, 1.5f);
    btVector3 at(random.Between(-reach.x(), reach.x()), random.Between(-reach.y(), reach.y()),
                 random.Between(-reach.z(), reach.z()));
    pair.Place(Pose(at, random.Vector(-1, 1) + btVector3(0, 0.01f, 0), random.Between(0, 3.1f)),
               Pose(random.Vector(-1, 1), random.Vector(-1, 1) + btVector3(0.01f, 0, 0), random.Between(0, 3.1f)));
    Contact expected = library.Run(pair.capsule, pair.box, pair.capsule);
    Contact got = closed.Run(pair.capsule, pair.box, pair.capsule);
    if (!CapsuleBoxClosest(*pair.capsuleShape, pair.capsule.getWorldTransform(), pair.boxShape,
                           pair.box.getWorldTransform())) {
      ++deep;
    }
    // On the edge of the contact distance either may count it.
    if (expected.found != got.found) {
      float d = expected.found ? expected.distance : got.distance;
      EXPECT_LT(std::abs(d - btScalar(0.02)), CLOSE) << "case " << i;
      continue;
    }
    if (!got.found) continue;
    ++touching;
    SCOPED_TRACE("case " + std::to_string(i));
    EXPECT_NEAR(got.distance, expected.distance, CLOSE);
    ExpectClose(got.normalOnBox, expected.normalOnBox, 0.05f, "normal");
  }
  // The poses cover contact, and the deep case that goes back to the library.
  EXPECT_GT(touching, 300);
  EXPECT_GT(deep, 30);
}

}  // namespace
}  // namespace platform
