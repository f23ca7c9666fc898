// Particle effects: bursts and streams of small coloured dots (a split's
// puff, the win confetti), simulated on the CPU after every frame and drawn
// by the ParticleRenderer on the same object.
//
// Playing runs emission cycles of `duration` seconds: each cycle emits
// `emissionRate` particles a second plus the `bursts` at their times; a
// looping effect starts the next cycle, another stops emitting and stops
// playing once its last particle has died. Particles leave the object's
// position within `emitRadius`, in directions within `spreadAngle` of its
// forward axis, at `speed`, and live `lifetime` seconds.
//
// A particle's colour is its start colour (taken from `startColor` when it
// was emitted), times `colorOverLifetime` at its age over its lifetime when
// that is enabled, times `colorBySpeed` at its speed within
// `colorBySpeedRange` when that is enabled.
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <vector>

#include "platform/random.h"
#include "platform/render/gradient.h"
#include "platform/scene/component.h"

namespace platform {

enum class ParticleSpace { Local = 0, World = 1 };
extern const EnumNames PARTICLE_SPACE_NAMES;

struct ParticleBurst final : Serializable {
  float time = 0;  // seconds into the cycle, 0..duration
  int count = 30;  // particles emitted at once

  ParticleBurst() = default;
  ParticleBurst(float burstTime, int burstCount) : time(burstTime), count(burstCount) {}
  void Describe(FieldVisitor& v) override;
};

struct Particle {
  glm::vec3 position;  // in the effect's simulation space
  glm::vec3 velocity;  // units per second, same space
  float age = 0;       // seconds
  float lifetime = 1;  // seconds
  float size = 1;      // world units across
  Color startColor;
};

class ParticleEffect : public Component {
 public:
  // Gravity that `gravityScale` scales, world units per second squared.
  static constexpr float GRAVITY = 9.81f;
  // Shortest cycle; shorter authored durations are taken as this.
  static constexpr float MIN_DURATION = 0.05f;

  float duration = 1;  // seconds of one emission cycle
  bool looping = false;
  bool playOnEnable = true;  // Play() each time the component is enabled
  float lifetime = 1;        // seconds, > 0
  float speed = 5;           // world units per second
  float size = 0.2f;         // world units
  Color startColor = Color::White();
  float gravityScale = 0;                      // 1: falls like a dropped body
  ParticleSpace space = ParticleSpace::Local;  // Local: particles move with the object
  int particleLimit = 1000;                    // alive at once; emission beyond is dropped
  float emissionRate = 10;                     // particles a second while emitting
  std::vector<ParticleBurst> bursts;
  float spreadAngle = 25;  // degrees from forward, 0..180 (180: every direction)
  float emitRadius = 0;    // world units around the object's position
  bool colorOverLifetimeEnabled = false;
  Gradient colorOverLifetime;
  bool colorBySpeedEnabled = false;
  Gradient colorBySpeed;
  glm::vec2 colorBySpeedRange{0, 1};  // speeds (world units a second) mapped to 0 and 1
  int randomSeed = 0;                 // the effect's own random sequence

  // Starts emitting from the beginning of a cycle; nothing when already playing.
  void Play();
  // Stops emitting; living particles play out unless `clear`.
  void Stop(bool clear = false);
  void Clear() { runtime_.particles.clear(); }
  // Emits `count` particles now, playing or not.
  void Emit(int count);
  bool IsPlaying() const { return runtime_.playing; }
  bool IsEmitting() const { return runtime_.emitting; }
  int ParticleCount() const { return static_cast<int>(runtime_.particles.size()); }
  const std::vector<Particle>& Particles() const { return runtime_.particles; }

  glm::vec3 WorldPosition(const Particle& particle) const;
  Color ColorOf(const Particle& particle) const;

  // Advances the particles and the emission by `dt` game seconds. The
  // engine does this after every frame while the object is active.
  void Simulate(float dt);

  // Every enabled effect on an active object, in the order they were enabled.
  static const std::vector<ParticleEffect*>& AllEnabled();

  ParticleEffect() = default;
  ParticleEffect(const ParticleEffect& other) = default;
  ~ParticleEffect() override;

  void Describe(FieldVisitor& v) override;

 protected:
  void OnEnabled() override;
  void OnDisabled() override;
  void OnAfterFrame() override;

 private:
  // Engine state; a copy of the component starts without any.
  struct Runtime {
    std::vector<Particle> particles;
    bool playing = false;
    bool emitting = false;
    bool listed = false;
    bool seeded = false;
    float cycleTime = 0;
    float rateCarry = 0;
    RandomGenerator random;

    Runtime() = default;
    Runtime(const Runtime&) {}
    Runtime& operator=(const Runtime&) { return *this; }
  };

  void EmitOne();
  void FireBursts(float from, float to);

  Runtime runtime_;
};

}  // namespace platform
