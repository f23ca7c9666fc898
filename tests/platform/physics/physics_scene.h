// Small physics scenes for the physics tests: a floor, balls, crates and
// trigger zones, each with a component that logs the trigger and collision
// calls its object receives, and stepping by whole physics steps.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/physics/collider.h"
#include "platform/physics/collision.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/time.h"
#include "platform/scene/world.h"

namespace physics_test {

using platform::BoxCollider;
using platform::Collision;
using platform::Component;
using platform::PhysicsWorld;
using platform::Rigidbody;
using platform::SceneObject;
using platform::SphereCollider;

// Counts what its object is told; `inside` is what game code keeps.
class ContactLog final : public Component {
 public:
  int inside = 0;
  int entries = 0;
  int exits = 0;
  std::vector<std::string> calls;  // "+Other", "-Other", "*Other"
  std::vector<Collision> collisions;
  // Run after an entry or an exit is logged.
  std::function<void(SceneObject& other)> onEntered;
  std::function<void(SceneObject& other)> onExited;

 protected:
  void OnTriggerEntered(SceneObject& other) override {
    ++inside;
    ++entries;
    calls.push_back("+" + other.Name());
    if (onEntered) onEntered(other);
  }
  void OnTriggerExited(SceneObject& other) override {
    --inside;
    ++exits;
    calls.push_back("-" + other.Name());
    if (onExited) onExited(other);
  }
  void OnCollisionStarted(const Collision& collision) override {
    calls.push_back("*" + collision.Other().Name());
    collisions.push_back(collision);
  }
};

class PhysicsScene : public ::testing::Test {
 protected:
  // A box whose top face is at y = `top`, centred on x = z = 0.
  SceneObject& Floor(const glm::vec3& size = {40, 1, 40}, float top = 0, std::string name = "Floor") {
    SceneObject& floor = world.CreateObject(std::move(name));
    floor.GetTransform().SetPosition({0, top - size.y / 2, 0});
    floor.AddComponent<BoxCollider>().SetSize(size);
    floor.AddComponent<ContactLog>();
    return floor;
  }

  SceneObject& Ball(const glm::vec3& position, std::string name = "Ball", float radius = 0.5f) {
    SceneObject& ball = world.CreateObject(std::move(name));
    ball.GetTransform().SetPosition(position);
    ball.AddComponent<Rigidbody>();
    ball.AddComponent<SphereCollider>().SetRadius(radius);
    ball.AddComponent<ContactLog>();
    return ball;
  }

  SceneObject& Crate(const glm::vec3& position, const glm::vec3& size = {1, 1, 1}, std::string name = "Crate") {
    SceneObject& crate = world.CreateObject(std::move(name));
    crate.GetTransform().SetPosition(position);
    crate.AddComponent<Rigidbody>();
    crate.AddComponent<BoxCollider>().SetSize(size);
    crate.AddComponent<ContactLog>();
    return crate;
  }

  // A static trigger box centred at `center`.
  SceneObject& Zone(const glm::vec3& center, const glm::vec3& size, std::string name = "Zone") {
    SceneObject& zone = world.CreateObject(std::move(name));
    zone.GetTransform().SetPosition(center);
    auto& box = zone.AddComponent<BoxCollider>();
    box.SetSize(size);
    box.SetIsTrigger(true);
    zone.AddComponent<ContactLog>();
    return zone;
  }

  static ContactLog& Log(SceneObject& object) {
    ContactLog* log = object.GetComponent<ContactLog>();
    return log ? *log : object.AddComponent<ContactLog>();
  }

  // Frames of exactly one physics step each.
  void Steps(int count) {
    for (int i = 0; i < count; ++i) world.Frame(platform::Time::FIXED_DELTA_TIME);
  }
  void Seconds(float seconds) { Steps(static_cast<int>(std::lround(seconds / platform::Time::FIXED_DELTA_TIME))); }

  PhysicsWorld& Physics() { return PhysicsWorld::Of(world); }

  platform::World world;
};

}  // namespace physics_test
