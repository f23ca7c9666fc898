// Contact points for the pairs a crowd meets most, in closed form instead of
// by the physics library's general convex solver (GJK): a capsule against a
// box (the floor, walls, the log, obstacle bars). The answer is the same
// closest point GJK finds, on the same shapes (the box rounded by its
// margin, the capsule a segment grown by its radius), reported to the same
// persistent manifold, so the solver sees the kind of points it always did.
//
// A capsule whose core segment reaches into the box's core (deeper than
// radius plus margin, which pushing rarely achieves) goes to GJK with its
// penetration search, as before.
#pragma once

#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <optional>

namespace platform {

// The closest points of a capsule and a box at their world transforms.
struct CapsuleBoxContact {
  btVector3 normalOnBox;  // unit, world: from the box toward the capsule
  btVector3 pointOnBox;   // world, on the box's surface
  btScalar distance = 0;  // between the surfaces; negative when they overlap
};

// Nothing when the capsule's segment touches the box's core (the deep case).
std::optional<CapsuleBoxContact> CapsuleBoxClosest(const btCapsuleShape& capsule, const btTransform& capsuleTransform,
                                                   const btBoxShape& box, const btTransform& boxTransform);

// Puts the closed-form algorithms into `dispatcher` for the pairs they
// know; the dispatcher keeps pointers to `functions`, which must outlive it.
class ContactAlgorithms {
 public:
  ContactAlgorithms();
  ~ContactAlgorithms();
  ContactAlgorithms(const ContactAlgorithms&) = delete;
  ContactAlgorithms& operator=(const ContactAlgorithms&) = delete;

  void Register(btCollisionDispatcher& dispatcher);

 private:
  struct CapsuleBoxCreate;
  btGjkEpaPenetrationDepthSolver penetration_;
  std::unique_ptr<CapsuleBoxCreate> capsuleBox_;
  std::unique_ptr<CapsuleBoxCreate> boxCapsule_;
};

}  // namespace platform
