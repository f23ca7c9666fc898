/*
 * Checks that an impulse shakes the drawn picture through a view offset and leaves the camera's
 * transform alone, and that the signal behind it is bounded and repeatable. A source on one object
 * starts an impulse, and a listener beside the camera applies the live impulses to the camera's
 * offset as frames pass. The fixture steps the world and reads the offset back, while
 * CameraImpulses tells how many impulses are still running. The signal tests need no world: they
 * sample a shape directly at chosen times.
 */
#include "platform/render/camera_impulse.h"

#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/constants.hpp>

#include "platform/render/camera.h"
#include "platform/scene/world.h"

namespace {

using platform::CameraImpulses;
using platform::ImpulseShape;

constexpr float kFrame = 1.0f / 60.0f;

// A camera under a rig that code moves every frame, as a camera follow does.
class CameraImpulseTest : public ::testing::Test {
 protected:
  // The camera is a child of the rig at (0, 5, -10), and the rig is never turned, so its base
  // position is the rig's position plus that vector. The source holds a pointer to the fixture's
  // signal, which lets a test take it away and put it back.
  CameraImpulseTest() {
    rig = &world.CreateObject("Rig");
    platform::SceneObject& cameraObject = rig->CreateChild("Camera");
    cameraObject.GetTransform().SetLocalPosition({0, 5, -10});
    camera = &cameraObject.AddComponent<platform::Camera>();
    listener = &cameraObject.AddComponent<platform::CameraImpulseListener>();
    source = &world.CreateObject("Source").AddComponent<platform::CameraImpulseSource>();
    signal.duration = 0.5f;
    signal.positionAmplitude = {1, 1, 0};
    signal.rotationAmplitude = {2, 2, 2};
    source->signal = &signal;
  }
  // One frame in which the rig moves on by one unit along z.
  void Frame() {
    // The rig moves before the world steps, so the frame works on the new base pose.
    rig->GetTransform().SetPosition(rig->GetTransform().Position() + glm::vec3(0, 0, 1));
    world.Frame(kFrame);
  }
  // Zero only when there is no offset at all. The rotation part uses |w|, which is 1 for no turn
  // whichever sign the quaternion has. The sum mixes units, so it serves to tell whether the view
  // is offset, not how far.
  float OffsetSize() const {
    return glm::length(camera->ViewOffsetPosition()) + std::abs(1 - std::abs(camera->ViewOffsetRotation().w));
  }

  platform::World world;
  platform::SceneObject* rig = nullptr;
  platform::Camera* camera = nullptr;
  platform::CameraImpulseListener* listener = nullptr;
  platform::CameraImpulseSource* source = nullptr;
  platform::ImpulseSignal signal;
};

TEST_F(CameraImpulseTest, ShakesOnTopOfTheFollowAndNeverMovesTheTransform) {
  Frame();
  source->GenerateImpulse();
  float largest = 0;
  // 20 frames are about 0.33 s, inside the signal's 0.5 s; the 30 frames after the loop bring the
  // total to about 0.83 s, past its end.
  for (int i = 0; i < 20; ++i) {
    Frame();
    glm::vec3 base = rig->GetTransform().Position() + glm::vec3(0, 5, -10);
    EXPECT_EQ(camera->GetTransform().Position(), base) << "the transform stays where the follow put it";
    // What is drawn moves; the conversions for gameplay keep the base pose.
    EXPECT_NEAR(glm::distance(camera->ViewPosition(), base), glm::length(camera->ViewOffsetPosition()), 1e-4f);
    // The signal may pass through zero in a single frame, so the largest offset is what counts.
    largest = std::max(largest, OffsetSize());
  }
  EXPECT_GT(largest, 0.05f) << "the picture shook";
  for (int i = 0; i < 30; ++i) Frame();
  EXPECT_EQ(OffsetSize(), 0) << "gone once the impulse has decayed";
  EXPECT_EQ(CameraImpulses::LiveCount(), 0u);
  EXPECT_EQ(camera->ViewPosition(), camera->GetTransform().Position());
}

TEST_F(CameraImpulseTest, ImpulsesAddUpAndEachEndsOnItsOwn) {
  auto run = [this](float seconds) {
    // Steps of 0.1 s. The small margin keeps rounding in t from adding a step: 0.3 s gives exactly
    // three.
    for (float t = 0; t < seconds - 1e-4f; t += 0.1f) world.Frame(0.1f);
  };
  // The first impulse is 0.3 s old when the second starts. After the next run they are 0.6 s and
  // 0.3 s old, and after the last one the second has reached 0.6 s too.
  source->GenerateImpulse();
  run(0.3f);
  source->GenerateImpulse();
  EXPECT_EQ(CameraImpulses::LiveCount(), 2u);
  run(0.3f);
  EXPECT_EQ(CameraImpulses::LiveCount(), 1u) << "the first is over at 0.5 s";
  run(0.3f);
  EXPECT_EQ(CameraImpulses::LiveCount(), 0u);
}

TEST_F(CameraImpulseTest, NoSignalNoImpulseAndADisabledListenerLeavesThePictureAlone) {
  source->signal = nullptr;
  source->GenerateImpulse();
  EXPECT_EQ(CameraImpulses::LiveCount(), 0u);
  source->signal = &signal;
  source->GenerateImpulse();
  Frame();
  EXPECT_GT(OffsetSize(), 0);
  // No frame runs before the next check, so disabling must clear the offset by itself. The frame
  // after it shows that the impulse, still within its 0.5 s, does not bring it back.
  listener->SetEnabled(false);
  EXPECT_EQ(OffsetSize(), 0);
  Frame();
  EXPECT_EQ(OffsetSize(), 0);
}

TEST(ImpulseSignalTest, SineFollowsItsEnvelopeAndIsZeroOutsideItsDuration) {
  platform::ImpulseSignalShape sine;
  sine.shape = ImpulseShape::Sine;
  sine.duration = 1;
  sine.frequency = 2;
  sine.positionAmplitude = {0, 3, 0};
  sine.rotationAmplitude = {0, 0, 0};
  sine.envelope = platform::AnimationCurve::Linear(0, 1, 1, 0);
  EXPECT_NEAR(sine.Sample(0, 1).position.y, 0, 1e-5f) << "a sine starts at rest";
  // At 0.125 s: sin(2 pi 2 0.125) = 1, envelope 0.875.
  EXPECT_NEAR(sine.Sample(0.125f, 1).position.y, 3 * 0.875f, 1e-4f);
  EXPECT_EQ(sine.Sample(1.5f, 1).position, glm::vec3(0));
  // The bare sine at -0.1 s would be about -0.95, so the zero does not come from its phase.
  EXPECT_EQ(sine.Sample(-0.1f, 1).position, glm::vec3(0));
}

TEST(ImpulseSignalTest, NoiseStaysWithinItsAmplitudesAndDiffersBetweenImpulses) {
  platform::ImpulseSignalShape noise;
  noise.envelope = platform::AnimationCurve({{0, 1}});
  bool differ = false;
  for (float t = 0; t <= noise.duration; t += 0.01f) {
    // The second argument tells impulses apart: same shape and same time, but another stream of
    // noise.
    platform::ImpulseOffset a = noise.Sample(t, 1), b = noise.Sample(t, 2);
    for (int axis = 0; axis < 3; ++axis) {
      EXPECT_LE(std::abs(a.position[axis]), noise.positionAmplitude[axis] + 1e-6f);
      EXPECT_LE(std::abs(a.rotation[axis]), noise.rotationAmplitude[axis] + 1e-6f);
    }
    // One differing sample is enough, as two noises may well meet at some instant.
    differ = differ || a.position != b.position;
    EXPECT_EQ(a.rotation, noise.Sample(t, 1).rotation) << "the same impulse samples the same";
  }
  EXPECT_TRUE(differ);
}

}  // namespace
