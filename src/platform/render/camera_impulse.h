// Camera impulses: short shakes of the picture.
//
// A CameraImpulseSource emits impulses of the signal it holds; the signal
// (ImpulseSignal, a data asset) says the shape: decaying noise or a sine, its
// frequency, its amplitudes in position and rotation and the envelope that
// fades it over its duration. Emitted impulses belong to the world; every
// CameraImpulseListener (on a camera's object) adds the sum of the live ones
// to its camera's view offset each frame, on top of whatever moves the
// camera's object, and clears the offset when they have decayed. The
// camera's transform is never touched. Impulses run in game time.
#pragma once

#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/data_asset.h"
#include "platform/tween/animation_curve.h"

namespace platform {

enum class ImpulseShape {
  Noise = 0,  // smooth random wobble on every axis, its own for each impulse
  Sine = 1,   // one sine along the amplitude vectors, starting at 0
};
extern const EnumNames IMPULSE_SHAPE_NAMES;

// The displacement of a camera, in its own axes.
struct ImpulseOffset {
  glm::vec3 position{0, 0, 0};  // world units along the camera's right, up and forward
  glm::vec3 rotation{0, 0, 0};  // degrees about the camera's right (pitch), up (yaw) and forward (roll)
};

// The values of a signal, copied into each impulse it emits.
struct ImpulseSignalShape {
  ImpulseShape shape = ImpulseShape::Noise;
  float duration = 0.3f;                          // seconds, >= 0
  float frequency = 18;                           // oscillations per second
  glm::vec3 positionAmplitude{0.12f, 0.12f, 0};   // world units
  glm::vec3 rotationAmplitude{0.4f, 0.4f, 0.6f};  // degrees
  // The share of the amplitudes over the impulse, read at 0 (start) .. 1 (end).
  AnimationCurve envelope = AnimationCurve::EaseInOut(0, 1, 1, 0);

  // The displacement `time` seconds after emission; zero outside 0..duration.
  // `seed` picks the noise.
  ImpulseOffset Sample(float time, std::uint32_t seed) const;
};

class ImpulseSignal final : public DataAsset, public ImpulseSignalShape {
 public:
  void Describe(FieldVisitor& v) override;
};

class CameraImpulseSource : public Component {
 public:
  Handle<ImpulseSignal> signal;  // the shape of the next impulses; none: no impulse
  float gain = 1;                // scales the signal's amplitudes, >= 0

  // One impulse of the current signal, starting now.
  void GenerateImpulse();

  void Describe(FieldVisitor& v) override;
};

// The world's live impulses.
class CameraImpulses {
 public:
  struct Impulse {
    ImpulseSignalShape shape;
    float gain = 1;
    double startTime = 0;  // game seconds
    std::uint32_t seed = 0;
  };

  static void Emit(const ImpulseSignalShape& shape, float gain);
  // The sum of the impulses live at the current game time; drops the ended ones.
  static ImpulseOffset Current();
  static std::size_t LiveCount();

 private:
  struct State {
    std::vector<Impulse> impulses;
    std::uint32_t emitted = 0;
  };
  static State& Get();
};

class CameraImpulseListener : public Component {
 public:
  float gain = 1;  // scales every impulse this camera feels, >= 0

  void Describe(FieldVisitor& v) override;

 protected:
  // After the frame's updates, so that the offset rides on where camera
  // follows put the object this frame.
  void OnAfterFrame() override;
  void OnDisabled() override;
};

}  // namespace platform
