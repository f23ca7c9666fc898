// A rigid body: makes the colliders on its own object one simulated body.
//
// Dynamic bodies are moved by the simulation, which writes their pose to the
// transform after every physics step; writing the transform's own position or
// rotation from code puts the body there (a teleport, velocity kept). A body
// follows its own transform only: moving a parent does not drag it along.
// Kinematic bodies are moved by code (MovePosition, or the transform) and
// push dynamic bodies without being pushed.
//
// A body with no enabled collider on its object is not simulated. The
// simulated state (velocity, forces) lives in the physics world while the
// component is enabled on an active object; before that, writes are kept and
// applied when the body enters the simulation.
#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/scene/component.h"

namespace platform {

struct PhysicsBody;
struct PhysicsWorldImpl;

enum class ForceMode {
  Force = 0,           // mass x units/s², spread over the next physics step
  Acceleration = 1,    // units/s², whatever the mass, over the next physics step
  Impulse = 2,         // mass x units/s, at once
  VelocityChange = 3,  // units/s, whatever the mass, at once
};
extern const EnumNames FORCE_MODE_NAMES;

// Axes the simulation may not move or turn the body along (world axes).
enum class RigidbodyConstraints : int {
  None = 0,
  FreezePositionX = 1 << 0,
  FreezePositionY = 1 << 1,
  FreezePositionZ = 1 << 2,
  FreezeRotationX = 1 << 3,
  FreezeRotationY = 1 << 4,
  FreezeRotationZ = 1 << 5,
  FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,
  FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
  FreezeAll = FreezePosition | FreezeRotation,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
  return static_cast<RigidbodyConstraints>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr bool HasConstraint(RigidbodyConstraints set, RigidbodyConstraints c) {
  return (static_cast<int>(set) & static_cast<int>(c)) == static_cast<int>(c);
}

class Rigidbody final : public Component {
 public:
  Rigidbody() = default;
  // A copy has the authored values and none of the simulated state.
  Rigidbody(const Rigidbody& other);
  ~Rigidbody() override;

  // kg, > 0. Default 1.
  float Mass() const { return mass_; }
  void SetMass(float mass);
  // 1/s, >= 0: each physics step divides the velocity by (1 + drag x step). Default 0.
  float Drag() const { return drag_; }
  void SetDrag(float drag);
  // 1/s, >= 0, the same for the angular velocity. Default 0.05.
  float AngularDrag() const { return angularDrag_; }
  void SetAngularDrag(float drag);
  // Default true.
  bool UseGravity() const { return useGravity_; }
  void SetUseGravity(bool use);
  // Default false.
  bool IsKinematic() const { return isKinematic_; }
  void SetIsKinematic(bool kinematic);
  // Default None.
  RigidbodyConstraints Constraints() const { return constraints_; }
  void SetConstraints(RigidbodyConstraints constraints);

  // World units per second. Components along frozen axes are dropped;
  // writing to a kinematic body does nothing (it moves by code).
  glm::vec3 Velocity() const;
  void SetVelocity(const glm::vec3& velocity);
  // World axes, radians per second.
  glm::vec3 AngularVelocity() const;
  void SetAngularVelocity(const glm::vec3& velocity);

  // Forces on dynamic bodies only; a force is applied over the next physics
  // step and then forgotten.
  void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
  void AddTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);
  // A force at a world point, which also turns the body.
  void AddForceAtPosition(const glm::vec3& force, const glm::vec3& point, ForceMode mode = ForceMode::Force);

  // Moves the body to the object position `position` during the next physics
  // step; a kinematic body gets the velocity that takes it there, so it
  // pushes what is in the way. A dynamic body is put there.
  void MovePosition(const glm::vec3& position);
  void MoveRotation(const glm::quat& rotation);

  // The object's pose as the simulation has it.
  glm::vec3 Position() const;
  glm::quat Rotation() const;

  // A resting body sleeps until something touches it or code moves it.
  bool IsSleeping() const;
  void WakeUp();
  void Sleep();

  void Describe(FieldVisitor& visitor) override;

 protected:
  void OnEnabled() override;
  void OnDisabled() override;

 private:
  float mass_ = 1;
  float drag_ = 0;
  float angularDrag_ = 0.05f;
  bool useGravity_ = true;
  bool isKinematic_ = false;
  RigidbodyConstraints constraints_ = RigidbodyConstraints::None;

  // Writes kept while the body is out of the simulation.
  glm::vec3 velocity_{0, 0, 0};
  glm::vec3 angularVelocity_{0, 0, 0};
  // A MovePosition / MoveRotation waiting for the next step.
  glm::vec3 movePosition_{0, 0, 0};
  glm::quat moveRotation_{1, 0, 0, 0};
  bool hasMovePosition_ = false;
  bool hasMoveRotation_ = false;
  bool moveQueued_ = false;

  PhysicsBody* body_ = nullptr;  // while enabled on an active object

  friend struct PhysicsWorldImpl;
};

}  // namespace platform
