/*
 * Runs a particle emitter: each Simulate step ages particles, drops the expired, moves the rest,
 * then emits new ones from bursts and a steady rate along a repeating or single cycle. Play and
 * Stop only switch flags and counters in `runtime_`, which Simulate reads, so particles already
 * alive keep moving after a plain Stop. Positions and velocities are held in the object's space or
 * the world's, depending on `space`; WorldPosition and ColorOf turn a stored particle into what is
 * drawn.
 */
#include "platform/render/particle_effect.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/render/enabled_list.h"
#include "platform/scene/time.h"
#include "platform/scene/transform.h"

namespace platform {

const EnumNames PARTICLE_SPACE_NAMES{{"Local", "World"}, {0, 1}};

namespace {

Color Multiply(const Color& a, const Color& b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

}  // namespace

void ParticleBurst::Describe(FieldVisitor& v) {
  VisitField(v, "time", time);
  VisitField(v, "count", count);
}

ParticleEffect::~ParticleEffect() {
  // Destruction while still listed would otherwise leave a dangling pointer in the shared list.
  if (runtime_.listed) EnabledList<ParticleEffect>::Remove(this);
}

const std::vector<ParticleEffect*>& ParticleEffect::AllEnabled() { return EnabledList<ParticleEffect>::Items(); }

void ParticleEffect::Play() {
  // A one-shot effect counts as playing until its last particle dies, so a call before then does
  // not restart the cycle.
  if (runtime_.playing) return;
  runtime_.playing = true;
  runtime_.emitting = true;
  runtime_.cycleTime = 0;
  runtime_.rateCarry = 0;
}

void ParticleEffect::Stop(bool clear) {
  runtime_.playing = false;
  runtime_.emitting = false;
  if (clear) Clear();
}

void ParticleEffect::Emit(int count) {
  for (int i = 0; i < count; ++i) EmitOne();
}

void ParticleEffect::EmitOne() {
  // Tested for each particle, so a burst can be cut short: with a limit of 100 and 95 alive, a
  // burst of 10 adds 5.
  if (static_cast<int>(runtime_.particles.size()) >= particleLimit) return;
  // Seeding waits for the first particle, so a `randomSeed` loaded or set before then counts. Play
  // does not reseed; a replay continues the sequence.
  if (!runtime_.seeded) {
    runtime_.random = RandomGenerator(static_cast<std::uint32_t>(randomSeed));
    runtime_.seeded = true;
  }
  RandomGenerator& random = runtime_.random;
  // A direction within the cone: cos of the angle from forward uniform in
  // [cos(spreadAngle), 1] spreads particles evenly over the cone's cap.
  float maxAngle = glm::radians(std::clamp(spreadAngle, 0.0f, 180.0f));
  float cosTheta = random.Range(std::cos(maxAngle), 1.0f);
  // Rounding could push the difference just below zero, and its root would be NaN.
  float sinTheta = std::sqrt(std::max(0.0f, 1 - cosTheta * cosTheta));
  float phi = random.Range(0.0f, glm::two_pi<float>());
  glm::vec3 direction(sinTheta * std::cos(phi), sinTheta * std::sin(phi), cosTheta);
  // The start point: uniform over a disc across the forward axis.
  float r = emitRadius * std::sqrt(random.Value());
  // The square root in `r` evens out the density: a draw of 0.25 gives half the radius, a circle
  // holding a quarter of the disc's area.
  float psi = random.Range(0.0f, glm::two_pi<float>());
  glm::vec3 offset(r * std::cos(psi), r * std::sin(psi), 0);

  Particle p;
  p.age = 0;
  // A positive lifetime keeps the division by it in ColorOf valid.
  p.lifetime = lifetime > 0 ? lifetime : 1e-3f;
  p.size = size;
  p.startColor = startColor;
  if (space == ParticleSpace::Local) {
    p.position = offset;
    p.velocity = direction * speed;
  } else {
    // World particles take the object's position and rotation once, here; moving the object later
    // does not carry them along.
    const Transform& t = GetTransform();
    glm::quat rotation = t.Rotation();
    p.position = t.Position() + rotation * offset;
    p.velocity = rotation * direction * speed;
  }
  runtime_.particles.push_back(p);
}

void ParticleEffect::FireBursts(float from, float to) {
  for (const auto& burst : bursts) {
    // Half-open, so a burst falling on the boundary between two steps fires in the later one only,
    // not twice.
    if (burst.time >= from && burst.time < to) Emit(burst.count);
  }
}

void ParticleEffect::Simulate(float dt) {
  if (dt < 0) dt = 0;
  auto& particles = runtime_.particles;
  for (auto& p : particles) p.age += dt;
  particles.erase(
      std::remove_if(particles.begin(), particles.end(), [](const Particle& p) { return p.age >= p.lifetime; }),
      particles.end());
  glm::vec3 gravity(0, -GRAVITY * gravityScale, 0);
  if (space == ParticleSpace::Local && gravityScale != 0) {
    // Local velocities are in the object's axes, so world-down gravity is turned into them and
    // particles still fall downwards when the object is tilted.
    gravity = glm::inverse(GetTransform().Rotation()) * gravity;
  }
  for (auto& p : particles) {
    // Velocity is updated first and the move uses the new value: from rest, an acceleration of -10
    // over 0.1 s gives velocity -1 and a move of -0.1.
    p.velocity += gravity * dt;
    p.position += p.velocity * dt;
  }

  // Emission after the move: new particles start where the object is now.
  float cycle = std::max(duration, MIN_DURATION);
  float remaining = dt;
  while (runtime_.emitting && remaining > 0) {
    // A step stops at the end of the cycle so that bursts fire in every cycle a long frame covers.
    // With a cycle of 1, a cycle time of 0.9 and dt 0.3, the steps are 0.1 and then 0.2 from time
    // 0.
    float step = std::min(remaining, cycle - runtime_.cycleTime);
    float from = runtime_.cycleTime;
    float to = from + step;
    FireBursts(from, to);
    // Fractions of a particle carry over between steps: at 50 per second and steps of 0.016 s, the
    // first gives 0.8 and emits none, the second reaches 1.6, emits one and keeps 0.6.
    runtime_.rateCarry += std::max(emissionRate, 0.0f) * step;
    int due = static_cast<int>(runtime_.rateCarry);
    runtime_.rateCarry -= static_cast<float>(due);
    Emit(due);
    runtime_.cycleTime = to;
    remaining -= step;
    if (runtime_.cycleTime >= cycle) {
      runtime_.cycleTime = 0;
      if (!looping) runtime_.emitting = false;
    }
  }
  // Emission over and nothing left alive: only now can Play start the effect again.
  if (runtime_.playing && !runtime_.emitting && particles.empty()) runtime_.playing = false;
}

glm::vec3 ParticleEffect::WorldPosition(const Particle& particle) const {
  if (space == ParticleSpace::World) return particle.position;
  return GetTransform().TransformPoint(particle.position);
}

Color ParticleEffect::ColorOf(const Particle& particle) const {
  Color c = particle.startColor;
  if (colorOverLifetimeEnabled) c = Multiply(c, colorOverLifetime.Evaluate(particle.age / particle.lifetime));
  if (colorBySpeedEnabled) {
    float span = colorBySpeedRange.y - colorBySpeedRange.x;
    float particleSpeed = glm::length(particle.velocity);
    // For a range of 2 to 6, speed 3 gives 0.25. Speeds outside the range take the gradient's end
    // colours, as Evaluate clamps; a zero span reads its start.
    float t = span != 0 ? (particleSpeed - colorBySpeedRange.x) / span : 0.0f;
    c = Multiply(c, colorBySpeed.Evaluate(t));
  }
  return c;
}

// Only authored settings are visited; `runtime_` stays out of the data.
void ParticleEffect::Describe(FieldVisitor& v) {
  VisitField(v, "duration", duration);
  VisitField(v, "looping", looping);
  VisitField(v, "playOnEnable", playOnEnable);
  VisitField(v, "lifetime", lifetime);
  VisitField(v, "speed", speed);
  VisitField(v, "size", size);
  VisitField(v, "startColor", startColor);
  VisitField(v, "gravityScale", gravityScale);
  VisitEnumField(v, "space", space, PARTICLE_SPACE_NAMES);
  VisitField(v, "particleLimit", particleLimit);
  VisitField(v, "emissionRate", emissionRate);
  VisitField(v, "bursts", bursts);
  VisitField(v, "spreadAngle", spreadAngle);
  VisitField(v, "emitRadius", emitRadius);
  VisitField(v, "colorOverLifetimeEnabled", colorOverLifetimeEnabled);
  VisitField(v, "colorOverLifetime", colorOverLifetime);
  VisitField(v, "colorBySpeedEnabled", colorBySpeedEnabled);
  VisitField(v, "colorBySpeed", colorBySpeed);
  VisitField(v, "colorBySpeedRange", colorBySpeedRange);
  VisitField(v, "randomSeed", randomSeed);
}

void ParticleEffect::OnEnabled() {
  EnabledList<ParticleEffect>::Add(this);
  runtime_.listed = true;
  // Disabling leaves the playing flag alone, so an effect disabled in mid-play resumes its cycle
  // here instead of restarting.
  if (playOnEnable) Play();
}

void ParticleEffect::OnDisabled() {
  EnabledList<ParticleEffect>::Remove(this);
  runtime_.listed = false;
}

void ParticleEffect::OnAfterFrame() { Simulate(Time::DeltaTime()); }

}  // namespace platform
