// The physics of one World: rigid bodies, colliders and triggers simulated in
// fixed steps of 0.02 s of game time, at the frame loop's physics moment.
//
// One step (FramePhase::PhysicsStep, after every component's OnPhysicsStep):
//   1. transforms changed by code are pushed to the simulation (static and
//      kinematic colliders, teleported bodies, new scales and layers);
//   2. the simulation advances one step;
//   3. dynamic bodies write their pose to their transforms;
//   4. trigger exits, then trigger entries, then collision starts are
//      delivered, each to both objects, in a fixed order, so a run with the
//      same inputs gives the same calls and the same poses, step for step.
//
// Created on first use by a collider or rigid body, one per World, and
// destroyed with it.
#pragma once

#include <cstdint>
#include <glm/vec3.hpp>
#include <limits>
#include <memory>
#include <optional>

#include "platform/ray.h"
#include "platform/scene/world.h"

namespace platform {

class Collider;
class Rigidbody;
struct PhysicsWorldImpl;

// Whether ray tests see triggers.
enum class TriggerQuery { Ignore, Collide };

struct RaycastHit {
  glm::vec3 point{0, 0, 0};   // world
  glm::vec3 normal{0, 1, 0};  // unit, the surface's outward normal at the point
  float distance = 0;         // world units from the ray's origin
  Collider* collider = nullptr;
  Rigidbody* rigidbody = nullptr;  // null for a collider without a rigid body
  SceneObject* object = nullptr;
};

class PhysicsWorld final : public FrameSystem {
 public:
  static constexpr int LAYER_COUNT = 32;
  static constexpr std::uint32_t ALL_LAYERS = 0xffffffffu;

  // Made by World::Statics for the current world; adds itself to its frame loop.
  PhysicsWorld();
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  static PhysicsWorld& Of(World& world) { return world.Statics<PhysicsWorld>(); }
  static PhysicsWorld& Current() { return Of(World::Current()); }

  // World units/s². Default (0, -9.81, 0).
  glm::vec3 Gravity() const;
  void SetGravity(const glm::vec3& gravity);

  // The layer collision matrix: whether colliders on layers `a` and `b`
  // (0..31) meet at all (contacts, triggers). Default: every pair does.
  bool LayersCollide(int a, int b) const;
  void SetLayersCollide(int a, int b, bool collide);
  // Bit i set: `layer` meets layer i.
  std::uint32_t CollisionMask(int layer) const;

  // The nearest collider the ray meets within `maxDistance` on a layer of
  // `layerMask` (bit i: layer i); triggers are skipped unless asked for.
  // Transforms changed since the last step are taken into account.
  std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance = std::numeric_limits<float>::infinity(),
                                    std::uint32_t layerMask = ALL_LAYERS, TriggerQuery triggers = TriggerQuery::Ignore);

  // Simulated bodies (a rigid body with its colliders counts once).
  int BodyCount() const;

  // For profiling: steps taken, and wall seconds spent inside the physics
  // library's own step (collision detection, solver, integration), which the
  // rest of a frame's physics work (syncing transforms, contact calls) is not.
  struct StepTimes {
    long long steps = 0;
    double simulationSeconds = 0;
    int pairs = 0;  // pairs of bodies whose bounds overlapped after the last step
  };
  const StepTimes& Times() const;

  void OnPhase(FramePhase phase, float dt) override;

 private:
  World* world_;
  std::unique_ptr<PhysicsWorldImpl> impl_;

  friend struct PhysicsWorldImpl;
  friend class Rigidbody;
  friend class Collider;
};

}  // namespace platform
