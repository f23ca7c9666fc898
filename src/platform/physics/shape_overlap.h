// Whether two simple shapes overlap, without contact points: what a
// trigger zone needs to know, answered in closed form instead of by the
// physics library's general convex solver (which, for a body deep inside a
// zone, also runs its penetration search every step).
#pragma once

#include <btBulletDynamicsCommon.h>

#include <optional>

namespace platform {

// For boxes, spheres and capsules: true when the shapes of `a` and `b`, at
// their world transforms, share interior points (touching does not count).
// Nothing for any other pair of shapes; those go to the library.
std::optional<bool> SimpleShapesOverlap(const btCollisionObject& a, const btCollisionObject& b);

}  // namespace platform
