/*
 * Keeps a two-way adjacency map beside Bullet's hashed pair set, so the pairs of one proxy can be
 * reached without a scan. Single additions and removals go through the base class first, and the
 * map follows when the pair count shows a real change. The per-proxy calls walk that proxy's list:
 * cleaning frees contact algorithms and keeps the pairs, removal drops both.
 */
#include "platform/physics/pair_cache.h"

#include <algorithm>

namespace platform {

btBroadphasePair* PairCache::addOverlappingPair(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) {
  // The broadphase offers pairs it already has every time their bounds move.
  int before = getNumOverlappingPairs();
  btBroadphasePair* pair = btHashedOverlappingPairCache::addOverlappingPair(proxy0, proxy1);
  if (getNumOverlappingPairs() != before) {
    Link(proxy0, proxy1);
    Link(proxy1, proxy0);
  }
  return pair;
}

void* PairCache::removeOverlappingPair(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1, btDispatcher* dispatcher) {
  int before = getNumOverlappingPairs();
  void* info = btHashedOverlappingPairCache::removeOverlappingPair(proxy0, proxy1, dispatcher);
  if (getNumOverlappingPairs() != before) {
    Unlink(proxy0, proxy1);
    Unlink(proxy1, proxy0);
  }
  return info;
}

void PairCache::removeOverlappingPairsContainingProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) {
  auto it = partners_.find(proxy);
  if (it == partners_.end()) return;
  // Removal edits the list being walked.
  std::vector<btBroadphaseProxy*> partners = std::move(it->second);
  // With the proxy's own entry gone, the loop has just the partners' side left to unlink.
  partners_.erase(it);
  for (btBroadphaseProxy* other : partners) {
    int before = getNumOverlappingPairs();
    btHashedOverlappingPairCache::removeOverlappingPair(proxy, other, dispatcher);
    if (getNumOverlappingPairs() != before) Unlink(other, proxy);
  }
}

void PairCache::cleanProxyFromPairs(btBroadphaseProxy* proxy, btDispatcher* dispatcher) {
  auto it = partners_.find(proxy);
  if (it == partners_.end()) return;
  for (btBroadphaseProxy* other : it->second) {
    if (btBroadphasePair* pair = findPair(proxy, other)) cleanOverlappingPair(*pair, dispatcher);
  }
}

// Null when the proxy has no pairs. The pointer lasts until the proxy's last pair goes, as Unlink
// then erases the list.
const std::vector<btBroadphaseProxy*>* PairCache::PartnersOf(const btBroadphaseProxy* proxy) const {
  auto it = partners_.find(proxy);
  return it == partners_.end() ? nullptr : &it->second;
}

void PairCache::Link(btBroadphaseProxy* a, btBroadphaseProxy* b) { partners_[a].push_back(b); }

void PairCache::Unlink(btBroadphaseProxy* a, const btBroadphaseProxy* b) {
  auto it = partners_.find(a);
  if (it == partners_.end()) return;
  std::vector<btBroadphaseProxy*>& list = it->second;
  // Order means nothing here, so the last entry fills the gap: [p, q, r] without p becomes [r, q].
  auto at = std::find(list.begin(), list.end(), b);
  if (at == list.end()) return;
  *at = list.back();
  list.pop_back();
  if (list.empty()) partners_.erase(it);
}

}  // namespace platform
