// The closed-form overlap tests against the physics library's own contact
// search, over many random poses of every supported pair of shapes.
#include "platform/physics/shape_overlap.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

namespace platform {
namespace {

// A small generator with its own state, so a seed gives the same series of poses in each run and a
// failing case number can be found again.
class Random01 {
 public:
  explicit Random01(std::uint32_t seed) : state_(seed) {}
  float Next() {
    state_ = state_ * 1664525u + 1013904223u;
    // The upper 24 bits fit a float exactly, so the result runs from 0 up to but not including 1.
    return static_cast<float>(state_ >> 8) / static_cast<float>(1u << 24);
  }
  float Between(float lo, float hi) { return lo + (hi - lo) * Next(); }

 private:
  std::uint32_t state_;
};

enum class Kind { Sphere, Capsule, Box };

// A shape of random size, optionally grown by `grow` on every side.
std::unique_ptr<btCollisionShape> MakeShape(Kind kind, const btVector3& size, int axis, float grow) {
  switch (kind) {
    case Kind::Sphere:
      return std::make_unique<btSphereShape>(size.x() + grow);
    case Kind::Capsule:
      // Bullet's capsule height is the straight part between the caps. Growing the radius alone
      // therefore moves the whole surface outwards by `grow`, caps included. A negative value
      // shrinks it the same way.
      if (axis == 0) return std::make_unique<btCapsuleShapeX>(size.x() + grow, size.y());
      if (axis == 2) return std::make_unique<btCapsuleShapeZ>(size.x() + grow, size.y());
      return std::make_unique<btCapsuleShape>(size.x() + grow, size.y());
    case Kind::Box:
      // The size is used as half extents, so each face moves outwards by `grow`.
      return std::make_unique<btBoxShape>(size + btVector3(grow, grow, grow));
  }
  return nullptr;
}

// Whether the library finds a point of penetration between the two objects.
bool LibrarySaysOverlap(btCollisionObject& a, btCollisionObject& b) {
  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher(&configuration);
  btDbvtBroadphase broadphase;
  btCollisionWorld world(&dispatcher, &broadphase, &configuration);
  world.addCollisionObject(&a);
  world.addCollisionObject(&b);
  struct Deepest final : btCollisionWorld::ContactResultCallback {
    bool inside = false;
    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper*, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
      // Bullet can also report points that are close but still apart, with a positive distance.
      // Only a negative one means penetration.
      if (point.getDistance() < 0) inside = true;
      return 0;
    }
  } result;
  world.contactPairTest(&a, &b, result);
  // The objects belong to the caller and outlive this world, so they are taken out before it is
  // destroyed.
  world.removeCollisionObject(&a);
  world.removeCollisionObject(&b);
  return result.inside;
}

struct Case {
  const char* name;
  Kind first;
  Kind second;
  float boundary;  // how far from touching the two answers may differ (the library rounds box edges by its margin)
};

class ShapeOverlapTest : public ::testing::TestWithParam<Case> {};

TEST_P(ShapeOverlapTest, AgreesWithTheLibraryAwayFromTouching) {
  const Case& c = GetParam();
  Random01 random(2024);
  int overlaps = 0;
  int apart = 0;
  for (int i = 0; i < 2000; ++i) {
    // The smallest size of 0.1 is above the largest boundary of 0.05, so a shape shrunk by the
    // boundary still has a positive size.
    btVector3 sizeA(random.Between(0.1f, 1.5f), random.Between(0.1f, 1.5f), random.Between(0.1f, 1.5f));
    btVector3 sizeB(random.Between(0.1f, 1.5f), random.Between(0.1f, 1.5f), random.Between(0.1f, 1.5f));
    int axisA = static_cast<int>(random.Next() * 3) % 3;
    int axisB = static_cast<int>(random.Next() * 3) % 3;
    btTransform poseA(
        btQuaternion(btVector3(random.Next() - 0.5f, random.Next() - 0.5f, random.Next() - 0.5f).normalized(),
                     random.Between(0, 6.28f)),
        btVector3(0, 0, 0));
    btTransform poseB(
        btQuaternion(btVector3(random.Next() - 0.5f, random.Next() - 0.5f, random.Next() - 0.5f).normalized(),
                     random.Between(0, 6.28f)),
        btVector3(random.Between(-2, 2), random.Between(-2, 2), random.Between(-2, 2)));
    // Only the first shape is grown, so the gap between the two changes by `grow` once and not
    // twice. The library is asked only at the true size, because its answer is used nowhere else.
    auto decide = [&](float grow) {
      auto shapeA = MakeShape(c.first, sizeA, axisA, grow);
      auto shapeB = MakeShape(c.second, sizeB, axisB, 0);
      btCollisionObject a, b;
      a.setCollisionShape(shapeA.get());
      b.setCollisionShape(shapeB.get());
      a.setWorldTransform(poseA);
      b.setWorldTransform(poseB);
      std::optional<bool> ours = SimpleShapesOverlap(a, b);
      std::optional<bool> swapped = SimpleShapesOverlap(b, a);
      EXPECT_TRUE(ours.has_value());
      EXPECT_EQ(ours, swapped) << "the order of the pair does not matter";
      return std::make_pair(ours.value_or(false), grow == 0 ? LibrarySaysOverlap(a, b) : false);
    };
    // Near touching the answers may differ by the library's rounding; elsewhere they must agree.
    bool clearlyIn = decide(-c.boundary).first;
    // With a boundary of 0.05, a gap of 0.02 closes when the shape grows, so the pair is neither
    // clearly in nor clearly out and is skipped. A gap of 0.2 stays open and counts as clearly
    // out.
    bool clearlyOut = !decide(c.boundary).first;
    if (!clearlyIn && !clearlyOut) continue;
    auto [ours, library] = decide(0);
    ASSERT_EQ(ours, library) << c.name << " case " << i;
    // Shapes that overlap even when one is shrunk must overlap at full size, and shapes apart even
    // when one is grown must be apart.
    ASSERT_EQ(ours, clearlyIn);
    (ours ? overlaps : apart) += 1;
    // The EXPECTs inside `decide` don't end the test, so this stops at the first bad pose instead
    // of repeating the message for the rest.
    if (HasFailure()) return;
  }
  EXPECT_GT(overlaps, 200) << "the poses should cover both answers";
  EXPECT_GT(apart, 200);
}

INSTANTIATE_TEST_SUITE_P(Pairs, ShapeOverlapTest,
                         ::testing::Values(Case{"SphereSphere", Kind::Sphere, Kind::Sphere, 1e-3f},
                                           Case{"SphereCapsule", Kind::Sphere, Kind::Capsule, 1e-3f},
                                           Case{"CapsuleCapsule", Kind::Capsule, Kind::Capsule, 1e-3f},
                                           Case{"SphereBox", Kind::Sphere, Kind::Box, 0.05f},
                                           Case{"CapsuleBox", Kind::Capsule, Kind::Box, 0.05f}),
                         [](const ::testing::TestParamInfo<Case>& param) { return std::string(param.param.name); });

// An empty result means that the closed-form test gives no answer, which a caller must be able to
// tell from false, meaning apart. Two boxes get none, and neither does a box with a cylinder.
TEST(ShapeOverlap, OtherShapesAreLeftToTheLibrary) {
  btBoxShape box(btVector3(1, 1, 1));
  btCylinderShape cylinder(btVector3(1, 1, 1));
  btCollisionObject a, b, c;
  a.setCollisionShape(&box);
  b.setCollisionShape(&box);
  c.setCollisionShape(&cylinder);
  EXPECT_FALSE(SimpleShapesOverlap(a, b).has_value()) << "two boxes";
  EXPECT_FALSE(SimpleShapesOverlap(a, c).has_value());
}

}  // namespace
}  // namespace platform
