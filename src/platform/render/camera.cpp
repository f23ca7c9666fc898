/*
 * Turns a camera's authored lens and its object's pose into matrices for drawing and into
 * conversions between pixels and world points. Two poses are kept apart: ViewMatrix includes the
 * view offset, while the point and ray conversions use the bare transform, so a shake does not
 * move what a touch hits. Lens values are corrected at the point of use and the authored fields
 * stay as they were. Enabled cameras register themselves in EnabledList, which Main searches.
 */
#include "platform/render/camera.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/device/screen.h"
#include "platform/render/enabled_list.h"
#include "platform/scene/transform.h"

namespace platform {

// Names and values are matched by position, so both lists must keep the same order and length.
const EnumNames PROJECTION_NAMES{{"Perspective", "Orthographic"}, {0, 1}};

namespace {

constexpr float MIN_CLIP = 1e-4f;

struct Clip {
  float nearPlane;
  float farPlane;
};

// Authored values kept within what a projection can use.
Clip SaneClip(float nearClip, float farClip) {
  // Near is raised first because far is derived from it. Near 0.3 with far 0.1 gives far 0.3 *
  // 1.001 + 0.0001 = 0.3004, so the depth range cannot become empty or inverted.
  float n = std::max(nearClip, MIN_CLIP);
  float f = std::max(farClip, n * 1.001f + MIN_CLIP);
  return {n, f};
}

// At least one pixel each way, since the callers divide by both sizes.
glm::vec2 ScreenSize() {
  return {static_cast<float>(std::max(Screen::Width(), 1)), static_cast<float>(std::max(Screen::Height(), 1))};
}

}  // namespace

// The listing flag and view offset are left at their defaults. A copied true flag would claim a
// place in the list that the copy does not have.
Camera::Camera(const Camera& other)
    : Component(other),
      projection(other.projection),
      fieldOfView(other.fieldOfView),
      orthographicHalfHeight(other.orthographicHalfHeight),
      nearClip(other.nearClip),
      farClip(other.farClip),
      backgroundColor(other.backgroundColor) {}

Camera::~Camera() {
  // Covers a camera destroyed while still enabled; otherwise the list would keep a dangling
  // pointer.
  if (listed_) EnabledList<Camera>::Remove(this);
}

Camera* Camera::Main() {
  for (Camera* camera : EnabledList<Camera>::Items()) {
    if (camera->IsActiveAndEnabled() && camera->CompareTag(MAIN_CAMERA_TAG)) return camera;
  }
  return nullptr;
}

const std::vector<Camera*>& Camera::AllEnabled() { return EnabledList<Camera>::Items(); }

float Camera::Aspect() {
  glm::vec2 size = ScreenSize();
  return size.x / size.y;
}

void Camera::SetViewOffset(const glm::vec3& localPosition, const glm::quat& localRotation) {
  viewOffsetPosition_ = localPosition;
  viewOffsetRotation_ = glm::normalize(localRotation);
}

glm::vec3 Camera::ViewPosition() const {
  const Transform& t = GetTransform();
  // The offset is turned by the object's rotation first, so a shift along x follows the camera's
  // right rather than the world's x axis.
  return t.Position() + t.Rotation() * viewOffsetPosition_;
}

glm::quat Camera::ViewRotation() const { return GetTransform().Rotation() * viewOffsetRotation_; }

glm::mat4 Camera::ViewMatrix() const {
  // Built from position and rotation alone, which keeps the object's scale out of the view. The
  // inverse puts a point 5 units ahead at z = 5, and the mirror below makes that -5.
  glm::mat4 cameraToWorld = glm::translate(glm::mat4(1.0f), ViewPosition()) * glm::mat4_cast(ViewRotation());
  // Our forward is +z; the view space of the projection looks down -z.
  return glm::scale(glm::mat4(1.0f), glm::vec3(1, 1, -1)) * glm::inverse(cameraToWorld);
}

glm::mat4 Camera::ProjectionMatrix() const {
  Clip clip = SaneClip(nearClip, farClip);
  float aspect = Aspect();
  if (projection == Projection::Orthographic) {
    float h = orthographicHalfHeight > 0 ? orthographicHalfHeight : MIN_CLIP;
    return glm::ortho(-h * aspect, h * aspect, -h, h, clip.nearPlane, clip.farPlane);
  }
  // Near 180 degrees the tangent of the half angle grows without bound, and at 0 the picture has
  // no height. HalfExtentAt uses the same limits, so that drawing and picking agree.
  float fov = std::clamp(fieldOfView, 1.0f, 179.0f);
  return glm::perspective(glm::radians(fov), aspect, clip.nearPlane, clip.farPlane);
}

// The conversions below work in the camera's own axes rather than through
// the projection matrix: no precision is lost to the depth mapping.

glm::vec2 Camera::HalfExtentAt(float distance) const {
  if (projection == Projection::Orthographic) {
    float h = orthographicHalfHeight > 0 ? orthographicHalfHeight : MIN_CLIP;
    return {h * Aspect(), h};
  }
  float fov = std::clamp(fieldOfView, 1.0f, 179.0f);
  // With a field of view of 60 and distance 10, the half height is tan(30 degrees) * 10, about
  // 5.77 units; the width follows from the aspect.
  float h = std::tan(glm::radians(fov) * 0.5f) * distance;
  return {h * Aspect(), h};
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
  const Transform& t = GetTransform();
  glm::vec3 local = glm::inverse(t.Rotation()) * (world - t.Position());
  // Perspective divides by the distance; a point on the camera plane gets a
  // tiny one instead of a division by zero.
  float depth = projection == Projection::Orthographic ? 1.0f : (std::abs(local.z) > 1e-12f ? local.z : 1e-12f);
  glm::vec2 half = HalfExtentAt(depth);
  glm::vec2 ndc(local.x / half.x, local.y / half.y);
  glm::vec2 size = ScreenSize();
  // Maps -1..1 to pixels: an ndc.y of 0.5 on a screen 1080 high gives 1.5 * 0.5 * 1080 = 810.
  // Points outside the view are not clamped and land beyond the screen edges.
  return {(ndc.x + 1) * 0.5f * size.x, (ndc.y + 1) * 0.5f * size.y, local.z};
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const {
  const Transform& t = GetTransform();
  glm::vec2 ndc = ToNdc(glm::vec2(screen));
  // Undoes WorldToScreenPoint. In perspective the extent grows with screen.z, so a z of 0 gives
  // the camera's own position for every pixel.
  glm::vec2 half = HalfExtentAt(projection == Projection::Orthographic ? 1.0f : screen.z);
  return t.Position() + t.Rotation() * glm::vec3(ndc.x * half.x, ndc.y * half.y, screen.z);
}

Ray Camera::ScreenPointToRay(glm::vec2 pixel) const {
  const Transform& t = GetTransform();
  glm::quat rotation = t.Rotation();
  glm::vec2 ndc = ToNdc(pixel);
  float nearPlane = SaneClip(nearClip, farClip).nearPlane;
  if (projection == Projection::Orthographic) {
    glm::vec2 half = HalfExtentAt(1.0f);
    // Orthographic rays are parallel: the pixel shifts the origin and leaves the direction alone.
    return {t.Position() + rotation * glm::vec3(ndc.x * half.x, ndc.y * half.y, nearPlane), t.Forward()};
  }
  glm::vec2 half = HalfExtentAt(1.0f);
  glm::vec3 direction = glm::normalize(glm::vec3(ndc.x * half.x, ndc.y * half.y, 1.0f));
  glm::vec3 worldDirection = glm::normalize(rotation * direction);
  // direction.z is the cosine of the angle to the forward axis, so dividing by it reaches the near
  // plane rather than a sphere around the camera. Near 0.3 with direction.z 0.6 starts the ray 0.5
  // units along it.
  return {t.Position() + worldDirection * (nearPlane / direction.z), worldDirection};
}

glm::vec2 Camera::ToNdc(glm::vec2 pixel) {
  glm::vec2 size = ScreenSize();
  return {pixel.x / size.x * 2 - 1, pixel.y / size.y * 2 - 1};
}

void Camera::Describe(FieldVisitor& v) {
  VisitEnumField(v, "projection", projection, PROJECTION_NAMES);
  VisitField(v, "fieldOfView", fieldOfView);
  VisitField(v, "orthographicHalfHeight", orthographicHalfHeight);
  VisitField(v, "nearClip", nearClip);
  VisitField(v, "farClip", farClip);
  VisitField(v, "backgroundColor", backgroundColor);
}

void Camera::OnEnabled() {
  // Appending here is what gives Main its order: a camera disabled and enabled again queues behind
  // the others.
  EnabledList<Camera>::Add(this);
  listed_ = true;
}

void Camera::OnDisabled() {
  EnabledList<Camera>::Remove(this);
  listed_ = false;
}

}  // namespace platform
