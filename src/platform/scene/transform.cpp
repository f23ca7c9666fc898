/*
 * Works out a scene object's place in the world from its local position, rotation and scale and
 * those of its parents. The world matrix is cached, and WorldKey checks that cache on each read,
 * so a setter only raises version_ and has no need to reach the children. Rotation and LossyScale
 * don't use the matrix but multiply up the parent chain at each call. The tree itself belongs to
 * SceneObject; parents and children are looked up through owner_.
 */
#include "platform/scene/transform.h"

#include <atomic>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/scene/scene_object.h"

namespace platform {

// The rightmost factor acts first. For example, (0, 90, 0) turns +z onto +x. ToEuler relies on
// this order, so the two must change together.
glm::quat Transform::FromEuler(const glm::vec3& degrees) {
  glm::vec3 r = glm::radians(degrees);
  glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
  glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
  glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
  return qy * qx * qz;
}

glm::vec3 Transform::ToEuler(const glm::quat& q) {
  // Inverse of FromEuler (y * x * z): read pitch from the rotated forward axis.
  glm::mat3 m = glm::mat3_cast(q);
  // m[2] is where +z ends up; its y is minus the sine of the pitch. A pitch of 30 gives y = -0.5,
  // so sinPitch = 0.5.
  float sinPitch = -m[2][1];
  // Rounding can push the value just past 1, where asin returns NaN.
  sinPitch = sinPitch > 1.0f ? 1.0f : (sinPitch < -1.0f ? -1.0f : sinPitch);
  float pitch = std::asin(sinPitch);
  float yaw, roll;
  // Within about a degree of straight up or down, yaw and roll turn about the same axis and can't
  // be told apart; the whole turn then goes to yaw.
  if (std::abs(sinPitch) < 0.9999f) {
    yaw = std::atan2(m[2][0], m[2][2]);
    roll = std::atan2(m[0][1], m[1][1]);
  } else {
    yaw = std::atan2(-m[0][2], m[0][0]);
    roll = 0.0f;
  }
  glm::vec3 deg = glm::degrees(glm::vec3(pitch, yaw, roll));
  for (int i = 0; i < 3; ++i) {
    // For example, -90 becomes 270.
    if (deg[i] < 0) deg[i] += 360.0f;
    // A tiny negative angle rounds to 360 when wrapped; keep the range [0, 360).
    if (deg[i] >= 360.0f) deg[i] = 0.0f;
  }
  return deg;
}

// A point is scaled first, then rotated, then moved.
glm::mat4 Transform::LocalMatrix() const {
  glm::mat4 m = glm::translate(glm::mat4(1.0f), localPosition_);
  m *= glm::mat4_cast(localRotation_);
  return glm::scale(m, localScale_);
}

// Checks the whole chain up to the root. A recomputed parent gets a new key, which no longer
// equals the child's parentKey, so the child recomputes too. Keys come from one process-wide
// counter starting at 1, so 0 can stand for "no parent" or "never computed".
std::uint64_t Transform::WorldKey() const {
  static std::atomic<std::uint64_t> nextKey{1};
  const Transform* parent = Parent();
  const std::uint64_t parentKey = parent ? parent->WorldKey() : 0;
  Kept& w = world_;
  if (w.key != 0 && w.version == version_ && w.parent == parent && w.parentKey == parentKey) return w.key;
  // Reads the parent's cache directly, which is current only because parent->WorldKey() ran above.
  w.matrix = parent ? parent->world_.matrix * LocalMatrix() : LocalMatrix();
  w.key = nextKey.fetch_add(1, std::memory_order_relaxed);
  w.version = version_;
  w.parent = parent;
  w.parentKey = parentKey;
  return w.key;
}

glm::mat4 Transform::LocalToWorld() const {
  WorldKey();
  return world_.matrix;
}

glm::mat4 Transform::WorldToLocal() const { return glm::inverse(LocalToWorld()); }

glm::vec3 Transform::Position() const {
  Transform* parent = Parent();
  return parent ? parent->TransformPoint(localPosition_) : localPosition_;
}

// With an unrotated, unscaled parent at (10, 0, 0), a world position of (12, 0, 0) is stored as
// (2, 0, 0).
void Transform::SetPosition(const glm::vec3& p) {
  Transform* parent = Parent();
  localPosition_ = parent ? parent->InverseTransformPoint(p) : p;
  ++version_;
}

glm::quat Transform::Rotation() const {
  Transform* parent = Parent();
  return parent ? parent->Rotation() * localRotation_ : localRotation_;
}

void Transform::SetRotation(const glm::quat& q) {
  Transform* parent = Parent();
  // World rotation is parent times local, so the parent's inverse goes on the left.
  localRotation_ = glm::normalize(parent ? glm::inverse(parent->Rotation()) * q : q);
  ++version_;
}

glm::vec3 Transform::LossyScale() const {
  Transform* parent = Parent();
  return parent ? parent->LossyScale() * localScale_ : localScale_;
}

glm::vec3 Transform::LocalEulerAngles() const { return ToEuler(localRotation_); }
void Transform::SetLocalEulerAngles(const glm::vec3& degrees) {
  localRotation_ = FromEuler(degrees);
  ++version_;
}
glm::vec3 Transform::EulerAngles() const { return ToEuler(Rotation()); }
void Transform::SetEulerAngles(const glm::vec3& degrees) { SetRotation(FromEuler(degrees)); }

glm::vec3 Transform::Forward() const { return Rotation() * glm::vec3(0, 0, 1); }
glm::vec3 Transform::Right() const { return Rotation() * glm::vec3(1, 0, 0); }
glm::vec3 Transform::Up() const { return Rotation() * glm::vec3(0, 1, 0); }

glm::vec3 Transform::TransformPoint(const glm::vec3& p) const { return glm::vec3(LocalToWorld() * glm::vec4(p, 1.0f)); }
glm::vec3 Transform::InverseTransformPoint(const glm::vec3& p) const {
  return glm::vec3(WorldToLocal() * glm::vec4(p, 1.0f));
}
// Uses rotation alone, so a direction keeps its length whatever the scale.
glm::vec3 Transform::TransformDirection(const glm::vec3& d) const { return Rotation() * d; }
glm::vec3 Transform::InverseTransformDirection(const glm::vec3& d) const { return glm::inverse(Rotation()) * d; }

void Transform::Translate(const glm::vec3& offset, Space space) {
  SetPosition(Position() + (space == Space::Self ? TransformDirection(offset) : offset));
}

void Transform::Rotate(const glm::vec3& eulerDegrees, Space space) {
  glm::quat delta = FromEuler(eulerDegrees);
  if (space == Space::Self) {
    // A delta on the right turns about the object's own axes; on the left, as below, about the
    // world's.
    localRotation_ = glm::normalize(localRotation_ * delta);
    ++version_;
  } else {
    SetRotation(delta * Rotation());
  }
}

void Transform::LookAt(const glm::vec3& target, const glm::vec3& up) {
  glm::vec3 dir = target - Position();
  // A target closer than about a millionth of a unit gives no direction, so the rotation stays as
  // it is.
  if (glm::dot(dir, dir) < 1e-12f) return;
  dir = glm::normalize(dir);
  // An up vector along the view direction leaves no sideways axis to build from, so +z replaces
  // it.
  glm::vec3 upAxis = std::abs(glm::dot(dir, glm::normalize(up))) > 0.9999f ? glm::vec3(0, 0, 1) : up;
  // quatLookAtLH points +z at the target, matching Forward().
  SetRotation(glm::quatLookAtLH(dir, upAxis));
}

Transform* Transform::Parent() const {
  SceneObject* p = owner_->Parent();
  return p ? &p->GetTransform() : nullptr;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  owner_->SetParent(parent ? &parent->Owner() : nullptr, worldPositionStays);
}

std::size_t Transform::ChildCount() const { return owner_->ChildCount(); }
Transform& Transform::Child(std::size_t index) const { return owner_->Child(index).GetTransform(); }

}  // namespace platform
