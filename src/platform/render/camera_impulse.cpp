/*
 * Produces camera shakes by sampling a signal over time and summing the impulses still running. A
 * source passes its signal to CameraImpulses::Emit, which stores a copy with its start time and
 * seed in the current world. After each frame a listener asks Current for the sum, scales it and
 * writes it as its camera's view offset. Ended impulses are removed during that query, so no
 * separate update step is needed.
 */
#include "platform/render/camera_impulse.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>

#include "platform/render/camera.h"
#include "platform/scene/world.h"

namespace platform {

const EnumNames IMPULSE_SHAPE_NAMES{{"Noise", "Sine"}, {0, 1}};

namespace {

// Scrambles the bits so that neighbouring inputs give unrelated outputs. It is deterministic, and
// the unsigned multiplications wrap by definition.
std::uint32_t Hash(std::uint32_t x) {
  x ^= x >> 16;
  x *= 0x7feb352dU;
  x ^= x >> 15;
  x *= 0x846ca68bU;
  x ^= x >> 16;
  return x;
}

// -1..1 at each whole number of `x`, blended smoothly between them.
float SmoothNoise(float x, std::uint32_t seed) {
  float cell = std::floor(x);
  float f = x - cell;
  auto lattice = [seed](std::int64_t i) {
    std::uint32_t h = Hash(seed ^ Hash(static_cast<std::uint32_t>(i)));
    return static_cast<float>(h) / 4294967295.0f * 2.0f - 1.0f;
  };
  auto i = static_cast<std::int64_t>(cell);
  // The curve is flat at both ends, so the noise has no kink where cells meet. At f = 0.25 it
  // gives 0.0625 * 2.5 = 0.156, and at 0.5 exactly 0.5.
  float u = f * f * (3 - 2 * f);
  return lattice(i) + (lattice(i + 1) - lattice(i)) * u;
}

}  // namespace

ImpulseOffset ImpulseSignalShape::Sample(float time, std::uint32_t seed) const {
  ImpulseOffset out;
  // Written as !(time >= 0) so that NaN is rejected too. The duration test must come before the
  // division below.
  if (!(time >= 0) || time > duration || duration <= 0) return out;
  float weight = envelope.Evaluate(time / duration);
  float phase = time * frequency;
  if (shape == ImpulseShape::Sine) {
    float s = std::sin(phase * glm::two_pi<float>()) * weight;
    out.position = positionAmplitude * s;
    out.rotation = rotationAmplitude * s;
    return out;
  }
  for (int axis = 0; axis < 3; ++axis) {
    // Each impulse takes six consecutive noise seeds, three for position and three for rotation:
    // seed 1 uses 6 to 11 and seed 2 uses 12 to 17, so axes and impulses do not move in step.
    out.position[axis] = positionAmplitude[axis] * weight * SmoothNoise(phase, Hash(seed * 6 + axis));
    out.rotation[axis] = rotationAmplitude[axis] * weight * SmoothNoise(phase, Hash(seed * 6 + 3 + axis));
  }
  return out;
}

void ImpulseSignal::Describe(FieldVisitor& v) {
  VisitEnumField(v, "shape", shape, IMPULSE_SHAPE_NAMES);
  VisitField(v, "duration", duration);
  VisitField(v, "frequency", frequency);
  VisitField(v, "positionAmplitude", positionAmplitude);
  VisitField(v, "rotationAmplitude", rotationAmplitude);
  VisitField(v, "envelope", envelope);
}

void CameraImpulseSource::GenerateImpulse() {
  // Emit takes the shape part of the asset, so its amplitudes are read at this moment.
  if (const ImpulseSignal* s = signal.Get()) CameraImpulses::Emit(*s, gain);
}

void CameraImpulseSource::Describe(FieldVisitor& v) {
  VisitField(v, "signal", signal);
  VisitField(v, "gain", gain);
}

CameraImpulses::State& CameraImpulses::Get() { return World::Current().Statics<State>(); }

void CameraImpulses::Emit(const ImpulseSignalShape& shape, float gain) {
  State& state = Get();
  Impulse impulse;
  // A copy, so later edits to the signal leave impulses already running unchanged.
  impulse.shape = shape;
  impulse.gain = std::max(0.0f, gain);
  impulse.startTime = World::Current().GameTime();
  // Counting up gives successive impulses different noise; the first one gets seed 1.
  impulse.seed = ++state.emitted;
  state.impulses.push_back(std::move(impulse));
}

ImpulseOffset CameraImpulses::Current() {
  State& state = Get();
  double now = World::Current().GameTime();
  // An impulse exactly at its duration is kept, matching the limit in Sample.
  auto ended = [now](const Impulse& i) { return now - i.startTime > static_cast<double>(i.shape.duration); };
  state.impulses.erase(std::remove_if(state.impulses.begin(), state.impulses.end(), ended), state.impulses.end());
  ImpulseOffset sum;
  for (const Impulse& i : state.impulses) {
    // Subtracted in double before narrowing, so a long game time does not cost precision in the
    // short elapsed time.
    ImpulseOffset o = i.shape.Sample(static_cast<float>(now - i.startTime), i.seed);
    sum.position += o.position * i.gain;
    sum.rotation += o.rotation * i.gain;
  }
  return sum;
}

std::size_t CameraImpulses::LiveCount() {
  // Called for its side effect of removing ended impulses before the count.
  Current();
  return Get().impulses.size();
}

void CameraImpulseListener::Describe(FieldVisitor& v) { VisitField(v, "gain", gain); }

void CameraImpulseListener::OnAfterFrame() {
  Camera* camera = GetComponent<Camera>();
  if (!camera) return;
  ImpulseOffset o = CameraImpulses::Current();
  float g = std::max(0.0f, gain);
  glm::vec3 degrees = o.rotation * g;
  // Pitch about x, yaw about y, roll about z, in the camera's own axes.
  glm::quat turn = glm::quat(glm::radians(degrees));
  // Replaces the offset rather than adding to it, so nothing accumulates; with no live impulses
  // this writes zero and no turn.
  camera->SetViewOffset(o.position * g, turn);
}

void CameraImpulseListener::OnDisabled() {
  // A disabled listener stops writing, so without this the camera would stay at its last
  // displacement.
  if (Camera* camera = GetComponent<Camera>()) camera->SetViewOffset({0, 0, 0}, {1, 0, 0, 0});
}

}  // namespace platform
