// The pair cache's per-proxy lists against the pairs Bullet really holds,
// through a long run of bodies that move, touch, leave and come back.
#include "platform/physics/pair_cache.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace platform {
namespace {

using ProxyPair = std::pair<const btBroadphaseProxy*, const btBroadphaseProxy*>;

// Both orders of two proxies give the same key, so a pair found from either end lands in one map
// entry.
ProxyPair Ordered(const btBroadphaseProxy* a, const btBroadphaseProxy* b) {
  return a < b ? ProxyPair{a, b} : ProxyPair{b, a};
}

// Every pair in the cache appears once in each of its proxies' lists, and the lists name nothing else.
void ExpectListsMatchPairs(PairCache& cache, const std::vector<btRigidBody*>& bodies, int step) {
  std::map<ProxyPair, int> real;
  btBroadphasePairArray& array = cache.getOverlappingPairArray();
  for (int i = 0; i < array.size(); ++i) real[Ordered(array[i].m_pProxy0, array[i].m_pProxy1)] += 1;
  std::map<ProxyPair, int> listed;
  for (btRigidBody* body : bodies) {
    const btBroadphaseProxy* proxy = body->getBroadphaseHandle();
    // Bullet clears a body's proxy when the body leaves the world, so a null handle means there is
    // no list to read.
    if (!proxy) continue;
    if (const std::vector<btBroadphaseProxy*>* partners = cache.PartnersOf(proxy)) {
      // A pair is counted from both ends: if A and B overlap, A's list adds one and B's list adds
      // one to the same key, which makes 2.
      for (const btBroadphaseProxy* other : *partners) listed[Ordered(proxy, other)] += 1;
    }
  }
  for (auto& [pair, count] : real) {
    ASSERT_EQ(count, 1) << "step " << step;
    // Looking up a pair that no list named inserts it with 0, which fails here. The key added this
    // way is already in `real`, so the loop below is not misled by it.
    ASSERT_EQ(listed[pair], 2) << "a pair missing from a list at step " << step;
  }
  for (auto& [pair, count] : listed)
    ASSERT_TRUE(real.count(pair)) << "a list names a pair that is gone at step " << step;
}

TEST(PairCache, ListsFollowThePairsThroughChurn) {
  PairCache cache;
  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher(&configuration);
  btDbvtBroadphase broadphase(&cache);
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &configuration);
  world.setGravity(btVector3(0, -9.81f, 0));

  btBoxShape floorShape(btVector3(10, 0.5f, 10));
  // Mass 0 makes the body static in Bullet. The box takes half extents, so with its centre at y =
  // -0.5 its top lies at y = 0.
  btRigidBody floor(btRigidBody::btRigidBodyConstructionInfo(0, nullptr, &floorShape));
  floor.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)));
  world.addRigidBody(&floor);

  btSphereShape sphere(0.5f);
  btVector3 inertia(0, 0, 0);
  sphere.calculateLocalInertia(1, inertia);
  std::vector<std::unique_ptr<btRigidBody>> owned;
  std::vector<bool> inWorld;
  std::uint32_t state = 7;
  auto next = [&](int n) {
    // Unsigned arithmetic wraps, and the fixed seed repeats the same churn in each run. The low 8
    // bits are dropped below because they repeat soonest in a generator of this kind.
    state = state * 1664525u + 1013904223u;
    return static_cast<int>((state >> 8) % static_cast<std::uint32_t>(n));
  };
  auto place = [&](btRigidBody& body) {
    // A tight heap of spheres, so most of them touch something.
    btVector3 at(static_cast<float>(next(8)) * 0.8f - 3, 0.5f + static_cast<float>(next(4)),
                 static_cast<float>(next(8)) * 0.8f - 3);
    // Neighbouring places in x and z are 0.8 apart, less than the sphere's diameter of 1, so
    // spheres in adjacent places at one height overlap.
    body.setWorldTransform(btTransform(btQuaternion::getIdentity(), at));
    body.setLinearVelocity(btVector3(0, 0, 0));
  };
  for (int i = 0; i < 120; ++i) {
    owned.push_back(
        std::make_unique<btRigidBody>(btRigidBody::btRigidBodyConstructionInfo(1, nullptr, &sphere, inertia)));
    place(*owned.back());
    world.addRigidBody(owned.back().get());
    inWorld.push_back(true);
  }
  std::vector<btRigidBody*> all{&floor};
  for (auto& b : owned) all.push_back(b.get());

  int maxPairs = 0;
  for (int step = 0; step < 300; ++step) {
    // Some bodies leave, some come back elsewhere, as merged and new characters do.
    for (int k = 0; k < 6; ++k) {
      // The same index can be drawn twice in one step, so a body may leave and return before the
      // simulation runs.
      std::size_t i = static_cast<std::size_t>(next(static_cast<int>(owned.size())));
      if (inWorld[i]) {
        world.removeRigidBody(owned[i].get());
      } else {
        place(*owned[i]);
        world.addRigidBody(owned[i].get());
      }
      inWorld[i] = !inWorld[i];
    }
    // With 0 as the substep limit Bullet takes one step of exactly the given length instead of
    // splitting the time.
    world.stepSimulation(1.0f / 50, 0);
    maxPairs = std::max(maxPairs, cache.getNumOverlappingPairs());
    ExpectListsMatchPairs(cache, all, step);
    // An ASSERT inside the helper leaves only the helper, so the test has to stop itself.
    if (HasFatalFailure()) return;
  }
  EXPECT_GT(maxPairs, 100) << "the heap should keep many pairs alive for the check to mean anything";

  for (std::size_t i = 0; i < owned.size(); ++i) {
    if (inWorld[i]) world.removeRigidBody(owned[i].get());
  }
  world.removeRigidBody(&floor);
  EXPECT_EQ(cache.getNumOverlappingPairs(), 0);
  // Removal has cleared the floor's handle, so this lookup is made with a null proxy and must find
  // no list.
  EXPECT_EQ(cache.PartnersOf(floor.getBroadphaseHandle()), nullptr);
}

}  // namespace
}  // namespace platform
