/*
 * Checks that a camera's conversions between world and screen agree with each other, with its
 * matrices and with its transform, and that the list of enabled cameras picks the right main one.
 * The parameterized tests run over several poses in both projections: they send pixels out as
 * rays, bring the hit points back to pixels, and compare those with what the matrices give. Single
 * tests then fix the direction of the screen axes and the meaning of the field of view. The last
 * test follows the camera list as cameras are disabled, deactivated and destroyed.
 */
#include "platform/render/camera.h"

#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/constants.hpp>
#include <vector>

#include "platform/device/screen.h"
#include "platform/scene/world.h"
#include "support/math_expect.h"

namespace platform {
namespace {

using test_support::VecNear;

struct Pose {
  // Becomes part of the test's name, so it must stay unique after its spaces are replaced.
  const char* name;
  Projection projection;
  glm::vec3 position;
  glm::vec3 euler;  // degrees
};

// Cameras as a game places them: behind and above a track, looking down at
// it, one turned sideways as well; both projections.
const Pose kPoses[] = {
    {"perspective behind and above", Projection::Perspective, {0, 12, -14}, {40, 0, 0}},
    {"perspective turned and rolled", Projection::Perspective, {3, 8, -6}, {55, 30, 10}},
    {"orthographic behind and above", Projection::Orthographic, {0, 12, -14}, {40, 0, 0}},
    {"orthographic turned", Projection::Orthographic, {-4, 20, 5}, {70, -120, 0}},
};

class CameraTest : public ::testing::TestWithParam<Pose> {
 protected:
  // Sets both the field of view and the orthographic half height, so one helper serves both
  // projections. The camera lives in the fixture's world.
  Camera& MakeCamera(const Pose& pose) {
    SceneObject& object = world.CreateObject("Camera");
    object.GetTransform().SetPosition(pose.position);
    object.GetTransform().SetEulerAngles(pose.euler);
    Camera& camera = object.AddComponent<Camera>();
    camera.projection = pose.projection;
    camera.fieldOfView = 50;
    camera.orthographicHalfHeight = 9;
    return camera;
  }

  World world;
  // Read from the screen, so the tested pixels follow whatever size it has.
  float width = static_cast<float>(Screen::Width());
  float height = static_cast<float>(Screen::Height());
};

TEST_P(CameraTest, CentrePixelRayRunsAlongForwardFromTheNearPlane) {
  Camera& camera = MakeCamera(GetParam());
  Ray ray = camera.ScreenPointToRay({width / 2, height / 2});
  const Transform& t = camera.GetTransform();
  EXPECT_TRUE(VecNear(ray.direction, t.Forward()));
  // The ray starts on the near plane and not at the camera's position. For the centre pixel this
  // holds in both projections.
  EXPECT_TRUE(VecNear(ray.origin, t.Position() + t.Forward() * camera.nearClip));
}

TEST_P(CameraTest, RayThroughAPixelHitsTheGroundWhereTheGroundPointShowsAtThatPixel) {
  Camera& camera = MakeCamera(GetParam());
  const std::vector<glm::vec2> pixels = {{width / 2, height / 2},
                                         {10, 10},
                                         {width - 20, 40},
                                         {width * 0.3f, height * 0.25f},
                                         {width * 0.8f, height * 0.4f}};
  for (glm::vec2 pixel : pixels) {
    SCOPED_TRACE(test_support::ToText(glm::vec3(pixel, 0)));
    Ray ray = camera.ScreenPointToRay(pixel);
    // Without this, the division below could be by zero or give a point behind the ray's start.
    ASSERT_LT(ray.direction.y, 0) << "the pose must look down at every tested pixel";
    // The ground is the plane y = 0, so the distance solves origin.y + s * direction.y = 0. From a
    // height of 12 with direction.y = -0.6 that is s = 20.
    glm::vec3 ground = ray.GetPoint(-ray.origin.y / ray.direction.y);
    EXPECT_NEAR(ground.y, 0, 1e-4f);
    glm::vec3 screen = camera.WorldToScreenPoint(ground);
    EXPECT_NEAR(screen.x, pixel.x, 0.01f);
    EXPECT_NEAR(screen.y, pixel.y, 0.01f);
    // Screen z is the depth along the camera's forward axis, measured from its position. It is
    // neither the length of the ray nor a distance from the near plane.
    float depth = glm::dot(ground - camera.GetTransform().Position(), camera.GetTransform().Forward());
    EXPECT_NEAR(screen.z, depth, 1e-3f);
    // And back from the screen point to the same world point.
    EXPECT_TRUE(VecNear(camera.ScreenToWorldPoint(screen), ground, 1e-3f));
  }
}

// The renderer draws through the matrices; taps go through the conversions.
// They must agree or a tap would land beside what it touched.
TEST_P(CameraTest, MatricesPlacePointsAtTheSamePixelsAsTheConversions) {
  Camera& camera = MakeCamera(GetParam());
  const glm::mat4 viewProjection = camera.ProjectionMatrix() * camera.ViewMatrix();
  for (glm::vec3 point : {glm::vec3(0, 0, 0), glm::vec3(4, 0, 10), glm::vec3(-6, 1, 3), glm::vec3(2, -1, 25)}) {
    SCOPED_TRACE(test_support::ToText(point));
    glm::vec4 clip = viewProjection * glm::vec4(point, 1);
    // In perspective w is the depth in front of the camera, so a point behind it would come out
    // mirrored after the division. In orthographic projection w is 1.
    ASSERT_GT(clip.w, 0);
    glm::vec3 ndc = glm::vec3(clip) / clip.w;
    EXPECT_GT(ndc.z, -1) << "inside the clip range";
    EXPECT_LT(ndc.z, 1);
    glm::vec3 screen = camera.WorldToScreenPoint(point);
    // Maps -1..1 to 0..width, so 0 falls on the middle column. The y below is not flipped, as
    // screen y grows upwards.
    EXPECT_NEAR((ndc.x + 1) / 2 * width, screen.x, 0.01f);
    EXPECT_NEAR((ndc.y + 1) / 2 * height, screen.y, 0.01f);
  }
}

INSTANTIATE_TEST_SUITE_P(CameraPoses, CameraTest, ::testing::ValuesIn(kPoses),
                         [](const ::testing::TestParamInfo<Pose>& param) {
                           std::string name = param.param.name;
                           for (char& c : name) {
                             // gtest allows only letters, digits and underscores in parameter
                             // names, and the pose names contain spaces.
                             if (c == ' ') c = '_';
                           }
                           return name;
                         });

// The picture is not mirrored and the field of view is vertical: a point
// on the upper edge of the view cone lands on the top pixel row, one to the
// camera's right lands right of the centre.
TEST(CameraProjectionTest, ScreenAxesAndFieldOfViewMatchTheCameraAxes) {
  World world;
  SceneObject& object = world.CreateObject("Camera");
  object.GetTransform().SetEulerAngles({0, 90, 0});  // looking along world +x; right is world -z
  Camera& camera = object.AddComponent<Camera>();
  camera.fieldOfView = 60;
  const float w = static_cast<float>(Screen::Width());
  const float h = static_cast<float>(Screen::Height());
  const float d = 10;
  // Half the height seen at distance d: a field of view of 60 degrees has 30 above the axis, so it
  // is 10 * tan(30°), about 5.77.
  const float halfHeight = d * std::tan(glm::radians(30.0f));

  glm::vec3 top = camera.WorldToScreenPoint({d, halfHeight, 0});
  EXPECT_NEAR(top.x, w / 2, 0.01f);
  EXPECT_NEAR(top.y, h, 0.01f);
  EXPECT_NEAR(top.z, d, 1e-4f);

  // The half width is the half height times the aspect ratio, so this point must land exactly on
  // the right edge. It lies towards -z, which is the camera's right here.
  glm::vec3 right = camera.WorldToScreenPoint({d, 0, -halfHeight * camera.Aspect()});
  EXPECT_NEAR(right.x, w, 0.01f);
  EXPECT_NEAR(right.y, h / 2, 0.01f);

  EXPECT_LT(camera.WorldToScreenPoint({-d, 0, 0}).z, 0) << "a point behind the camera";

  camera.projection = Projection::Orthographic;
  camera.orthographicHalfHeight = 4;
  // In perspective with the 60 degree view, the half height at distance 50 would be about 28.9 and
  // this point would show just above the middle; here it is on the top edge.
  glm::vec3 orthoTop = camera.WorldToScreenPoint({50, 4, 0});
  EXPECT_NEAR(orthoTop.y, h, 0.01f) << "orthographic size is half the picture's height at any distance";
  EXPECT_NEAR(orthoTop.z, 50, 1e-4f);
}

TEST(CameraListTest, MainIsTheFirstEnabledTaggedCameraOnAnActiveObject) {
  World world;
  EXPECT_EQ(Camera::Main(), nullptr);

  SceneObject& untagged = world.CreateObject("Untagged");
  // Enabled before the tagged ones, so it heads the list. Main must pass over it because of the
  // missing tag.
  Camera& other = untagged.AddComponent<Camera>();
  SceneObject& first = world.CreateObject("First");
  first.SetTag(Camera::MAIN_CAMERA_TAG);
  Camera& main = first.AddComponent<Camera>();
  SceneObject& second = world.CreateObject("Second");
  second.SetTag(Camera::MAIN_CAMERA_TAG);
  Camera& spare = second.AddComponent<Camera>();

  EXPECT_EQ(Camera::Main(), &main);
  // The list holds enabled cameras with and without the tag, in the order they were enabled.
  EXPECT_EQ(Camera::AllEnabled(), (std::vector<Camera*>{&other, &main, &spare}));

  main.SetEnabled(false);
  EXPECT_EQ(Camera::Main(), &spare);
  // Disabling took the camera out of the list and enabling appends it, so the order is now other,
  // main's spare, then main.
  main.SetEnabled(true);
  EXPECT_EQ(Camera::Main(), &spare) << "re-enabled, it queues behind the camera that stayed enabled";

  // Deactivating the object takes its camera out just as disabling the component does, which
  // leaves main as the only tagged one.
  second.SetActive(false);
  EXPECT_EQ(Camera::Main(), &main);
  world.Destroy(first);
  // Destroy takes effect during the frame, so the list is checked only after it.
  world.Frame(1.0f / 60);
  EXPECT_EQ(Camera::Main(), nullptr);
  // The second object is still inactive and the first is gone. Only the untagged camera is left,
  // which is why there is no main one.
  EXPECT_EQ(Camera::AllEnabled(), (std::vector<Camera*>{&other}));
}

}  // namespace
}  // namespace platform
