// Cameras: the view the renderer draws, and the conversions between world
// points and screen pixels that game code uses (pop-ups over world points,
// rays from the finger into the scene).
//
// A camera looks along its object's forward axis (+z), with +x to the right
// of the picture and +y up; position and rotation come from the object, its
// scale is ignored. Screen pixels count from the bottom-left corner of the
// screen (platform::Screen), x to the right and y up, as input reports them.
#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <vector>

#include "platform/color.h"
#include "platform/ray.h"
#include "platform/scene/component.h"

namespace platform {

enum class Projection { Perspective = 0, Orthographic = 1 };
extern const EnumNames PROJECTION_NAMES;

class Camera : public Component {
 public:
  // Tag of the object whose camera Main() answers.
  static constexpr const char* MAIN_CAMERA_TAG = "MainCamera";

  Projection projection = Projection::Perspective;
  float fieldOfView = 60;                        // vertical, degrees, 1..179 (perspective)
  float orthographicHalfHeight = 5;              // half the picture's height, world units (orthographic)
  float nearClip = 0.3f;                         // world units in front of the camera, > 0
  float farClip = 1000;                          // world units, > nearClip
  Color backgroundColor{0.19f, 0.3f, 0.47f, 1};  // the picture where nothing is drawn

  Camera() = default;
  // A copy has the authored values and is listed when it is enabled.
  Camera(const Camera& other);
  ~Camera() override;

  // The first enabled camera on an active object tagged MAIN_CAMERA_TAG, in
  // the order cameras were enabled; null when there is none.
  static Camera* Main();
  // Every enabled camera on an active object, in the order they were enabled.
  static const std::vector<Camera*>& AllEnabled();

  // Screen width over height.
  static float Aspect();
  // A displacement of the picture on top of the object's pose, in the
  // camera's own axes (camera shakes). It moves only what is drawn: the
  // object's transform, and so the conversions below, keep the base pose.
  void SetViewOffset(const glm::vec3& localPosition, const glm::quat& localRotation);
  glm::vec3 ViewOffsetPosition() const { return viewOffsetPosition_; }
  glm::quat ViewOffsetRotation() const { return viewOffsetRotation_; }
  // The pose the picture is drawn from: the object's pose with the view offset.
  glm::vec3 ViewPosition() const;
  glm::quat ViewRotation() const;

  // World space to the camera's view space (right-handed, looking down -z),
  // from the drawn pose.
  glm::mat4 ViewMatrix() const;
  // View space to clip space for the current screen.
  glm::mat4 ProjectionMatrix() const;

  // (pixel x, pixel y, distance in front of the camera along its forward
  // axis). A point behind the camera has a negative distance; its x and y
  // are then meaningless.
  glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
  // The world point at pixel (x, y) and `screen.z` world units in front of the camera.
  glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;
  // The ray from the near plane through `pixel` into the scene.
  Ray ScreenPointToRay(glm::vec2 pixel) const;

  void Describe(FieldVisitor& v) override;

 protected:
  void OnEnabled() override;
  void OnDisabled() override;

 private:
  // Half the width and height of the picture, in world units, `distance`
  // in front of the camera (any distance for orthographic).
  glm::vec2 HalfExtentAt(float distance) const;
  // A pixel in normalised device coordinates, -1..1 across the screen.
  static glm::vec2 ToNdc(glm::vec2 pixel);

  bool listed_ = false;
  glm::vec3 viewOffsetPosition_{0, 0, 0};
  glm::quat viewOffsetRotation_{1, 0, 0, 0};
};

}  // namespace platform
