#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "physics_scene.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/random.h"
#include "platform/scene/time.h"
#include "platform/scene/world.h"

namespace physics_test {
namespace {

using platform::CapsuleCollider;
using platform::Random;
using platform::World;
using platform::WorldSettings;

// Writes a velocity every step, like a crowd character running.
class Runner final : public Component {
 public:
  explicit Runner(float phase = 0) : phase_(phase) {}

 protected:
  // The angle comes from a step count, not a clock, so it depends only on how many steps have run.
  // It grows by 0.05 rad a step, a full circle in about 126 steps, at a horizontal speed of 2. The
  // y velocity is read back and rewritten so that falling goes on. The object must already have a
  // Rigidbody.
  void OnPhysicsStep() override {
    Rigidbody* rb = GetComponent<Rigidbody>();
    float t = phase_ + 0.05f * static_cast<float>(steps_++);
    rb->SetVelocity({2 * std::cos(t), rb->Velocity().y, 2 * std::sin(t)});
  }

 private:
  float phase_;
  int steps_ = 0;
};

struct Counts {
  int entries = 0;
  int exits = 0;
  int collisions = 0;
};

// Counts the trigger and collision calls, so the record covers them too.
class CallCount final : public Component {
 public:
  // Must be set before the first call arrives. RunScene does so right after adding the component,
  // and every instance shares one Counts.
  Counts* counts = nullptr;

 protected:
  void OnTriggerEntered(SceneObject&) override { ++counts->entries; }
  void OnTriggerExited(SceneObject&) override { ++counts->exits; }
  void OnCollisionStarted(const Collision&) override { ++counts->collisions; }
};

struct Record {
  // Seven floats a body: x, y, z, then w, x, y, z of the rotation. With 60 bodies that is 420
  // floats a step.
  std::vector<float> poses;  // every body's position and rotation after every step
  std::vector<int> calls;    // entries, exits and collision starts so far, after every step
};

// `raysBetweenSteps`: ray tests cast in each gap between two steps, as a
// game casts its finger's ray once a frame, while code moves a post there.
Record RunScene(std::uint32_t seed, int steps, int raysBetweenSteps = 0) {
  Record record;
  Counts counts;
  WorldSettings settings;
  settings.seed = seed;
  World world(settings);
  auto listen = [&](SceneObject& o) { o.AddComponent<CallCount>().counts = &counts; };

  SceneObject& floor = world.CreateObject("Floor");
  floor.GetTransform().SetPosition({0, -0.5f, 0});
  floor.AddComponent<BoxCollider>().SetSize({30, 1, 30});
  SceneObject& zone = world.CreateObject("Zone");
  zone.GetTransform().SetPosition({0, 1, 0});
  auto& zoneBox = zone.AddComponent<BoxCollider>();
  zoneBox.SetSize({4, 2, 4});
  zoneBox.SetIsTrigger(true);
  listen(zone);
  SceneObject& sweeper = world.CreateObject("Sweeper");
  sweeper.AddComponent<Rigidbody>().SetIsKinematic(true);
  sweeper.AddComponent<BoxCollider>().SetSize({8, 1, 0.5f});
  // A static collider code moves between steps, in two moves each time.
  SceneObject& post = world.CreateObject("Post");
  post.AddComponent<BoxCollider>().SetSize({0.6f, 3, 0.6f});

  SceneObject& crowd = world.CreateObject("Crowd");
  std::vector<SceneObject*> bodies;
  for (int i = 0; i < 60; ++i) {
    SceneObject& o = crowd.CreateChild("Body" + std::to_string(i));
    o.GetTransform().SetPosition({Random::Range(-6.0f, 6.0f), Random::Range(0.5f, 8.0f), Random::Range(-6.0f, 6.0f)});
    o.GetTransform().SetEulerAngles({0, Random::Range(0.0f, 360.0f), 0});
    o.AddComponent<Rigidbody>().SetMass(Random::Range(0.5f, 2.0f));
    switch (i % 3) {
      case 0:
        o.AddComponent<SphereCollider>().SetRadius(0.4f);
        break;
      case 1:
        o.AddComponent<BoxCollider>().SetSize({0.8f, 0.6f, 0.8f});
        break;
      case 2:
        o.AddComponent<CapsuleCollider>().SetHeight(1.2f);
        break;
    }
    if (i % 2 == 0) o.AddComponent<Runner>(Random::Range(0.0f, 6.0f));
    listen(o);
    bodies.push_back(&o);
  }

  PhysicsWorld& physics = PhysicsWorld::Of(world);
  for (int step = 0; step < steps; ++step) {
    float t = static_cast<float>(step) * platform::Time::FIXED_DELTA_TIME;
    sweeper.GetComponent<Rigidbody>()->MovePosition({0, 0.5f, 8 * std::sin(t)});
    for (float part : {0.5f, 1.0f}) {
      post.GetTransform().SetPosition({6 * std::cos(3 * (t + part * 0.02f)), 1.5f, 6 * std::sin(2 * t)});
      if (step % 7 == 3 && part == 1.0f && !bodies.empty()) {
        // A body put somewhere by code.
        bodies[static_cast<std::size_t>(step) % bodies.size()]->GetTransform().SetPosition({0, 6, 0});
      }
      for (int r = 0; r < raysBetweenSteps; ++r) {
        float x = -6 + 12 * static_cast<float>(r) / static_cast<float>(raysBetweenSteps);
        physics.Raycast({{x, 20, 0.5f * x}, {0, -1, 0}});
      }
    }
    world.Frame(platform::Time::FIXED_DELTA_TIME);
    for (SceneObject* o : bodies) {
      glm::vec3 p = o->GetTransform().Position();
      glm::quat q = o->GetTransform().Rotation();
      record.poses.insert(record.poses.end(), {p.x, p.y, p.z, q.w, q.x, q.y, q.z});
    }
    record.calls.insert(record.calls.end(), {counts.entries, counts.exits, counts.collisions});
  }
  return record;
}

void ExpectSameRuns(const Record& first, const Record& second, int steps) {
  ASSERT_EQ(first.poses.size(), second.poses.size());
  std::size_t perStep = first.poses.size() / static_cast<std::size_t>(steps);
  for (int step = 0; step < steps; ++step) {
    const float* a = first.poses.data() + static_cast<std::size_t>(step) * perStep;
    const float* b = second.poses.data() + static_cast<std::size_t>(step) * perStep;
    ASSERT_EQ(std::memcmp(a, b, perStep * sizeof(float)), 0) << "poses differ at step " << step;
    for (std::size_t k = 0; k < 3; ++k) {
      std::size_t at = static_cast<std::size_t>(step) * 3 + k;
      ASSERT_EQ(first.calls[at], second.calls[at]) << "calls differ at step " << step;
    }
  }
}

TEST(PhysicsDeterminismTest, SameSeedGivesTheSameRunStepForStep) {
  constexpr int kSteps = 500;
  Record first = RunScene(7, kSteps);
  Record second = RunScene(7, kSteps);
  ExpectSameRuns(first, second, kSteps);
  std::size_t perStep = first.poses.size() / kSteps;
  // The run did something worth comparing: bodies fell, touched and crossed the zone.
  EXPECT_NE(std::memcmp(first.poses.data(), first.poses.data() + (kSteps - 1) * perStep, perStep * sizeof(float)), 0);
  const int* last = first.calls.data() + first.calls.size() - 3;
  EXPECT_GT(last[0], 0) << "entries";
  EXPECT_GT(last[1], 0) << "exits";
  EXPECT_GT(last[2], 60) << "collision starts";

  Record other = RunScene(8, kSteps);
  EXPECT_NE(std::memcmp(first.poses.data(), other.poses.data(), perStep * sizeof(float)), 0)
      << "another seed places the bodies elsewhere";
}

// What a ray test sees must not change what the broadphase keeps: with rays
// cast between the steps (however many) the run is the run without them.
TEST(PhysicsDeterminismTest, RayTestsBetweenStepsLeaveTheRunAsItWas) {
  constexpr int kSteps = 400;
  Record without = RunScene(11, kSteps, 0);
  ExpectSameRuns(RunScene(11, kSteps, 1), without, kSteps);
  ExpectSameRuns(RunScene(11, kSteps, 4), without, kSteps);
}

}  // namespace
}  // namespace physics_test
