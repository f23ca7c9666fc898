// Position, rotation and scale of a scene object, local to its parent.
// Euler angles are degrees, applied as roll (z), then pitch (x), then yaw (y).
#pragma once

#include <cstddef>
#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace platform {

class SceneObject;

enum class Space { World = 0, Self = 1 };

class Transform {
 public:
  explicit Transform(SceneObject& owner) : owner_(&owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  SceneObject& Owner() const { return *owner_; }

  const glm::vec3& LocalPosition() const { return localPosition_; }
  void SetLocalPosition(const glm::vec3& p) {
    localPosition_ = p;
    ++version_;
  }
  const glm::quat& LocalRotation() const { return localRotation_; }
  void SetLocalRotation(const glm::quat& q) {
    localRotation_ = glm::normalize(q);
    ++version_;
  }
  const glm::vec3& LocalScale() const { return localScale_; }
  void SetLocalScale(const glm::vec3& s) {
    localScale_ = s;
    ++version_;
  }

  glm::vec3 Position() const;
  void SetPosition(const glm::vec3& p);
  glm::quat Rotation() const;
  void SetRotation(const glm::quat& q);
  // Scale in world space, ignoring any skew from rotated parents.
  glm::vec3 LossyScale() const;

  glm::vec3 LocalEulerAngles() const;
  void SetLocalEulerAngles(const glm::vec3& degrees);
  glm::vec3 EulerAngles() const;
  void SetEulerAngles(const glm::vec3& degrees);

  // Unit axes in world space: +z forward, +x right, +y up.
  glm::vec3 Forward() const;
  glm::vec3 Right() const;
  glm::vec3 Up() const;

  glm::mat4 LocalMatrix() const;
  // The parent's LocalToWorld times LocalMatrix, kept until this transform
  // or one above it changes: characters ask for their place many times a step.
  glm::mat4 LocalToWorld() const;
  glm::mat4 WorldToLocal() const;
  glm::vec3 TransformPoint(const glm::vec3& p) const;
  glm::vec3 InverseTransformPoint(const glm::vec3& p) const;
  glm::vec3 TransformDirection(const glm::vec3& d) const;
  glm::vec3 InverseTransformDirection(const glm::vec3& d) const;

  void Translate(const glm::vec3& offset, Space space = Space::Self);
  // Turns by Euler angles (degrees) about the object's own axes or the world's.
  void Rotate(const glm::vec3& eulerDegrees, Space space = Space::Self);
  void LookAt(const glm::vec3& target, const glm::vec3& up = {0, 1, 0});

  Transform* Parent() const;
  void SetParent(Transform* parent, bool worldPositionStays = true);
  std::size_t ChildCount() const;
  Transform& Child(std::size_t index) const;

  static glm::quat FromEuler(const glm::vec3& degrees);
  static glm::vec3 ToEuler(const glm::quat& q);

 private:
  // Brings the kept world matrix up to date; returns the key it is kept under,
  // a new one each time it is worked out again.
  std::uint64_t WorldKey() const;

  SceneObject* owner_;
  glm::vec3 localPosition_{0, 0, 0};
  glm::quat localRotation_{1, 0, 0, 0};
  glm::vec3 localScale_{1, 1, 1};
  std::uint64_t version_ = 0;  // counts changes of the three above

  // The world matrix, the local values (by version) and the parent's matrix (by key) it came from.
  struct Kept {
    glm::mat4 matrix{1.0f};
    std::uint64_t key = 0;  // 0: never worked out
    std::uint64_t version = 0;
    const Transform* parent = nullptr;
    std::uint64_t parentKey = 0;
  };
  mutable Kept world_;

  friend class SceneObject;
};

}  // namespace platform
