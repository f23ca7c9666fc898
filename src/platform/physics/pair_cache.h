// The broadphase's pair cache, with each proxy's pairs listed as well.
//
// The stock hashed cache finds a proxy's pairs by walking every pair in the
// world, twice per body that leaves (once to free its contact algorithms,
// once to drop the pairs). A crowd where characters merge, fall and grow all
// the time makes that quadratic; with the lists a leaving body costs only
// what it touches.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <unordered_map>
#include <vector>

namespace platform {

class PairCache final : public btHashedOverlappingPairCache {
 public:
  btBroadphasePair* addOverlappingPair(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) override;
  void* removeOverlappingPair(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1, btDispatcher* dispatcher) override;
  void removeOverlappingPairsContainingProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
  void cleanProxyFromPairs(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;

  // The proxies `proxy` is paired with (for tests).
  const std::vector<btBroadphaseProxy*>* PartnersOf(const btBroadphaseProxy* proxy) const;

 private:
  void Link(btBroadphaseProxy* a, btBroadphaseProxy* b);
  void Unlink(btBroadphaseProxy* a, const btBroadphaseProxy* b);

  std::unordered_map<const btBroadphaseProxy*, std::vector<btBroadphaseProxy*>> partners_;
};

}  // namespace platform
