#include "platform/physics/contact_algorithms.h"

#include <BulletCollision/CollisionDispatch/btActivatingCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btConvexConvexAlgorithm.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkPairDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

// Below this the segment counts as touching the box's core.
constexpr btScalar CORE_TOUCH = btScalar(1e-5);
constexpr btScalar TINY = btScalar(1e-12);

btScalar BoxDistance2(const btVector3& p, const btVector3& half) {
  btScalar d = 0;
  for (int i = 0; i < 3; ++i) {
    btScalar e = std::abs(p[i]) - half[i];
    if (e > 0) d += e * e;
  }
  return d;
}

// Where on the segment q0 + t d (t in [0, 1]) the squared distance to the
// box [-half, half] is least. That distance is convex along the segment and
// a quadratic between the points where the segment crosses the planes of
// the box's faces; each piece's least value is where its derivative is zero,
// held to the piece. A segment alongside a face or an edge is equally near
// over a stretch: the middle of that stretch is taken, where a body resting
// or pushing against the box bears on it.
btScalar ClosestAlong(const btVector3& q0, const btVector3& d, const btVector3& half) {
  btScalar cuts[8];
  int n = 0;
  cuts[n++] = 0;
  cuts[n++] = 1;
  for (int i = 0; i < 3; ++i) {
    if (std::abs(d[i]) <= TINY) continue;
    for (btScalar side : {-half[i], half[i]}) {
      btScalar t = (side - q0[i]) / d[i];
      if (t > 0 && t < 1) cuts[n++] = t;
    }
  }
  std::sort(cuts, cuts + n);
  btScalar bestT = 0;
  btScalar best = BoxDistance2(q0, half);
  bool bestFlat = false;
  for (int k = 0; k + 1 < n; ++k) {
    btScalar lo = cuts[k];
    btScalar hi = cuts[k + 1];
    if (hi <= lo) continue;
    // Which faces the piece lies outside of, from its middle.
    btVector3 mid = q0 + d * ((lo + hi) / 2);
    btScalar slope = 0;
    btScalar curve = 0;
    for (int i = 0; i < 3; ++i) {
      btScalar face = mid[i] > half[i] ? half[i] : (mid[i] < -half[i] ? -half[i] : mid[i]);
      if (face == mid[i]) continue;
      slope += (q0[i] - face) * d[i];
      curve += d[i] * d[i];
    }
    // The piece is level when the segment does not move along the axes it lies outside of.
    bool flat = curve <= TINY * (1 + d.length2());
    btScalar t = flat ? (lo + hi) / 2 : std::clamp(-slope / curve, lo, hi);
    btScalar f = BoxDistance2(q0 + d * t, half);
    // A level piece wins a tie with the end of the piece beside it.
    btScalar slack = TINY * (1 + best);
    if (f < best - slack || (flat && !bestFlat && f <= best + slack)) {
      best = f;
      bestT = t;
      bestFlat = flat;
    }
  }
  return bestT;
}

// Reports the closed-form point to the manifold in the manifold's own order
// (its body 1 is "B"), as the library's algorithms do.
class CapsuleBoxAlgorithm final : public btActivatingCollisionAlgorithm {
 public:
  CapsuleBoxAlgorithm(btPersistentManifold* manifold, const btCollisionAlgorithmConstructionInfo& info,
                      const btCollisionObjectWrapper* wrap0, const btCollisionObjectWrapper* wrap1, bool swapped,
                      btConvexPenetrationDepthSolver* penetration)
      : btActivatingCollisionAlgorithm(info, wrap0, wrap1),
        manifold_(manifold),
        swapped_(swapped),
        penetration_(penetration) {
    const btCollisionObject* capsule = (swapped ? wrap1 : wrap0)->getCollisionObject();
    const btCollisionObject* box = (swapped ? wrap0 : wrap1)->getCollisionObject();
    if (!manifold_ && m_dispatcher->needsCollision(capsule, box)) {
      manifold_ = m_dispatcher->getNewManifold(capsule, box);
      ownManifold_ = true;
    }
  }

  ~CapsuleBoxAlgorithm() override {
    if (ownManifold_ && manifold_) m_dispatcher->releaseManifold(manifold_);
  }

  void processCollision(const btCollisionObjectWrapper* wrap0, const btCollisionObjectWrapper* wrap1,
                        const btDispatcherInfo& info, btManifoldResult* result) override {
    if (!manifold_) return;
    const btCollisionObjectWrapper* capsuleWrap = swapped_ ? wrap1 : wrap0;
    const btCollisionObjectWrapper* boxWrap = swapped_ ? wrap0 : wrap1;
    const auto& capsule = *static_cast<const btCapsuleShape*>(capsuleWrap->getCollisionShape());
    const auto& box = *static_cast<const btBoxShape*>(boxWrap->getCollisionShape());
    result->setPersistentManifold(manifold_);
    // A manifold shared with a compound's other children may hold the pair the other way round.
    bool capsuleFirst = manifold_->getBody0() == capsuleWrap->getCollisionObject();
    btScalar reach = manifold_->getContactBreakingThreshold() + result->m_closestPointDistanceThreshold;
    std::optional<CapsuleBoxContact> c =
        CapsuleBoxClosest(capsule, capsuleWrap->getWorldTransform(), box, boxWrap->getWorldTransform());
    if (!c) {
      Deep(capsuleWrap, boxWrap, capsuleFirst, reach, info, *result);
    } else if (c->distance < reach) {
      if (capsuleFirst) {
        result->addContactPoint(c->normalOnBox, c->pointOnBox, c->distance);
      } else {
        // The point on the capsule: back across the gap (or the overlap) from the box.
        btVector3 onCapsule = c->pointOnBox + c->normalOnBox * c->distance;
        result->addContactPoint(-c->normalOnBox, onCapsule, c->distance);
      }
    }
    if (ownManifold_) result->refreshContactPoints();
  }

  btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                 btManifoldResult*) override {
    return 1;
  }

  void getAllContactManifolds(btManifoldArray& manifolds) override {
    if (manifold_ && ownManifold_) manifolds.push_back(manifold_);
  }

 private:
  // The library's own search, with its penetration depth for shapes deep in each other.
  void Deep(const btCollisionObjectWrapper* capsuleWrap, const btCollisionObjectWrapper* boxWrap, bool capsuleFirst,
            btScalar reach, const btDispatcherInfo& info, btManifoldResult& result) {
    const btCollisionObjectWrapper* a = capsuleFirst ? capsuleWrap : boxWrap;
    const btCollisionObjectWrapper* b = capsuleFirst ? boxWrap : capsuleWrap;
    const auto* shapeA = static_cast<const btConvexShape*>(a->getCollisionShape());
    const auto* shapeB = static_cast<const btConvexShape*>(b->getCollisionShape());
    btVoronoiSimplexSolver simplex;
    btGjkPairDetector gjk(shapeA, shapeB, &simplex, penetration_);
    btGjkPairDetector::ClosestPointInput input;
    btScalar range = shapeA->getMargin() + shapeB->getMargin() + reach;
    input.m_maximumDistanceSquared = range * range;
    input.m_transformA = a->getWorldTransform();
    input.m_transformB = b->getWorldTransform();
    gjk.getClosestPoints(input, result, info.m_debugDraw);
  }

  btPersistentManifold* manifold_;
  bool ownManifold_ = false;
  bool swapped_;
  btConvexPenetrationDepthSolver* penetration_;
};

// The dispatcher's algorithm pool hands out blocks sized for the library's
// largest convex algorithm; this one must fit.
static_assert(sizeof(CapsuleBoxAlgorithm) <= sizeof(btConvexConvexAlgorithm),
              "the collision algorithm pool's blocks are sized for the library's own algorithms");

}  // namespace

std::optional<CapsuleBoxContact> CapsuleBoxClosest(const btCapsuleShape& capsule, const btTransform& capsuleTransform,
                                                   const btBoxShape& box, const btTransform& boxTransform) {
  btVector3 axis(0, 0, 0);
  axis[capsule.getUpAxis()] = capsule.getHalfHeight();
  // The segment in the box's frame.
  btTransform toBox = boxTransform.inverseTimes(capsuleTransform);
  btVector3 q0 = toBox * -axis;
  btVector3 d = toBox * axis - q0;
  const btVector3& half = box.getHalfExtentsWithoutMargin();
  btVector3 onSegment = q0 + d * ClosestAlong(q0, d, half);
  btVector3 onCore = onSegment;
  onCore.setMax(-half);
  onCore.setMin(half);
  btVector3 gap = onSegment - onCore;
  btScalar length = gap.length();
  if (length < CORE_TOUCH) return std::nullopt;
  btVector3 normal = gap / length;
  CapsuleBoxContact c;
  c.normalOnBox = boxTransform.getBasis() * normal;
  c.pointOnBox = boxTransform * (onCore + normal * box.getMargin());
  c.distance = length - box.getMargin() - capsule.getRadius();
  return c;
}

struct ContactAlgorithms::CapsuleBoxCreate final : btCollisionAlgorithmCreateFunc {
  explicit CapsuleBoxCreate(bool swapped, btConvexPenetrationDepthSolver* solver) : penetration(solver) {
    m_swapped = swapped;
  }
  btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& info,
                                                 const btCollisionObjectWrapper* wrap0,
                                                 const btCollisionObjectWrapper* wrap1) override {
    void* memory = info.m_dispatcher1->allocateCollisionAlgorithm(sizeof(CapsuleBoxAlgorithm));
    return new (memory) CapsuleBoxAlgorithm(info.m_manifold, info, wrap0, wrap1, m_swapped, penetration);
  }
  btConvexPenetrationDepthSolver* penetration;
};

ContactAlgorithms::ContactAlgorithms()
    : capsuleBox_(std::make_unique<CapsuleBoxCreate>(false, &penetration_)),
      boxCapsule_(std::make_unique<CapsuleBoxCreate>(true, &penetration_)) {}

ContactAlgorithms::~ContactAlgorithms() = default;

void ContactAlgorithms::Register(btCollisionDispatcher& dispatcher) {
  dispatcher.registerCollisionCreateFunc(CAPSULE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, capsuleBox_.get());
  dispatcher.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, CAPSULE_SHAPE_PROXYTYPE, boxCapsule_.get());
}

}  // namespace platform
