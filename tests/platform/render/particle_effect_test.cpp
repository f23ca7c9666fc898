/*
 * Drives a particle effect through world frames and checks how many particles live, what colour
 * they have and where they are. The fixture turns the effect into a single burst that starts only
 * on request, and each test then changes the fields it needs before calling Play or Emit. Play
 * runs a timed cycle of stream and bursts, while Emit adds particles at once whether or not a
 * cycle runs. Particles age and move only in frames, so the tests step the world between emitting
 * and checking.
 */
#include "platform/render/particle_effect.h"

#include <gtest/gtest.h>

#include "platform/scene/world.h"
#include "support/math_expect.h"

namespace platform {
namespace {

using test_support::VecNear;

constexpr float kFrame = 1.0f / 60.0f;
const Color kRed{1, 0, 0, 1};

// A split's puff: one burst at the start, no stream.
class ParticleEffectTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SceneObject& object = world.CreateObject("Puff");
    effect = &object.AddComponent<ParticleEffect>();
    // The component is enabled as soon as it is added to an active object, before playOnEnable can
    // be cleared, so any play begun by then is stopped here.
    effect->Stop();
    effect->playOnEnable = false;
    effect->emissionRate = 0;
    // A burst is a time in the cycle and a count: 12 particles at time 0.
    effect->bursts = {{0, 12}};
    effect->duration = 0.5f;
    effect->lifetime = 0.4f;
    effect->startColor = kRed;
  }

  World world;
  ParticleEffect* effect = nullptr;
};

TEST_F(ParticleEffectTest, PlayEmitsTheBurstInTheStartColourAndEndsWhenTheLastParticleDies) {
  effect->Play();
  EXPECT_TRUE(effect->IsPlaying());
  world.Frame(kFrame);
  ASSERT_EQ(effect->ParticleCount(), 12);
  for (const Particle& p : effect->Particles()) EXPECT_EQ(effect->ColorOf(p), kRed);

  // The start colour is stored in a particle when it is emitted. The 12 red ones therefore stay
  // red at the front, and the 3 white ones are added at the back.
  effect->startColor = Color::White();
  effect->Emit(3);
  EXPECT_EQ(effect->ParticleCount(), 15);
  EXPECT_EQ(effect->ColorOf(effect->Particles().back()), Color::White()) << "new particles take the new colour";
  EXPECT_EQ(effect->ColorOf(effect->Particles().front()), kRed) << "emitted ones keep theirs";

  // Half a second on top of the frame already run outlasts both the 0.5 s cycle and the 0.4 s
  // lifetime, so emission has ended and the last particle has died.
  world.RunFor(0.5f, kFrame);
  EXPECT_EQ(effect->ParticleCount(), 0);
  EXPECT_FALSE(effect->IsEmitting());
  EXPECT_FALSE(effect->IsPlaying()) << "cycle over and no particle left";

  effect->Play();
  world.Frame(kFrame);
  EXPECT_EQ(effect->ParticleCount(), 12) << "played again, it bursts again";
}

TEST_F(ParticleEffectTest, EmitWorksWithoutPlayingAndStopClearsOnlyWhenAsked) {
  effect->Emit(5);
  EXPECT_FALSE(effect->IsPlaying());
  world.Frame(kFrame);
  EXPECT_EQ(effect->ParticleCount(), 5) << "emitted particles live while the effect is not playing";
  effect->Stop();
  EXPECT_EQ(effect->ParticleCount(), 5);
  effect->Stop(true);
  EXPECT_EQ(effect->ParticleCount(), 0);

  // The limit caps a request instead of refusing it: of the 20 asked for, 8 are made.
  effect->particleLimit = 8;
  effect->Emit(20);
  EXPECT_EQ(effect->ParticleCount(), 8);
}

TEST_F(ParticleEffectTest, RateEmitsOverTheCycleAndLoopingRepeatsIt) {
  effect->bursts.clear();
  effect->emissionRate = 20;
  effect->duration = 1;
  // With a lifetime far longer than the test no particle dies, so the live count equals the number
  // emitted.
  effect->lifetime = 100;
  effect->Play();
  world.RunFor(1.5f, 0.05f);
  EXPECT_NEAR(effect->ParticleCount(), 20, 1) << "one second of emission";
  EXPECT_FALSE(effect->IsEmitting());
  EXPECT_TRUE(effect->IsPlaying()) << "its particles still live";

  effect->Stop(true);
  effect->looping = true;
  effect->bursts = {{0.5f, 4}};
  effect->Play();
  // The cycle lasts 1 s, so the bursts fall at 0.5, 1.5 and 2.5 s. The stream adds 2.75 * 20 = 55
  // and the bursts 3 * 4 = 12, about 67 in all.
  world.RunFor(2.75f, 0.05f);
  EXPECT_TRUE(effect->IsEmitting());
  EXPECT_NEAR(effect->ParticleCount(), 2.75 * 20 + 3 * 4, 1.5) << "the stream plus a burst in each of three cycles";
}

TEST_F(ParticleEffectTest, ColourOverLifetimeAndBySpeedMultiplyTheStartColour) {
  effect->startColor = {1, 1, 1, 0.8f};
  effect->speed = 5;
  effect->colorOverLifetimeEnabled = true;
  effect->colorOverLifetime = Gradient({{Color::White(), 0}, {Color::Black(), 1}}, {{1, 0}, {1, 1}});
  effect->colorBySpeedEnabled = true;
  effect->colorBySpeedRange = {0, 10};
  effect->colorBySpeed = Gradient({{{1, 0, 0, 1}, 0}, {{1, 0, 0, 1}, 1}}, {{0, 0}, {1, 1}});
  effect->Emit(1);
  // A copy of the particle is aged by hand, so no frame has to run and the speed stays exactly 5.
  Particle p = effect->Particles().front();
  p.age = p.lifetime / 2;
  Color c = effect->ColorOf(p);
  // Halfway through its life white to black gives 0.5, and red by speed leaves r at 0.5 and takes
  // g to 0. Alpha is 0.8 * 1 * 0.5 = 0.4.
  EXPECT_NEAR(c.r, 0.5f, 1e-5f);
  EXPECT_NEAR(c.g, 0, 1e-5f);
  EXPECT_NEAR(c.a, 0.8f * 0.5f, 1e-5f) << "speed 5 of 0..10 is half of the alpha ramp";

  effect->colorOverLifetimeEnabled = false;
  effect->colorBySpeedEnabled = false;
  EXPECT_EQ(effect->ColorOf(p), effect->startColor) << "switched-off modules leave the colour alone";
}

TEST_F(ParticleEffectTest, ParticlesFlyForwardAndFollowTheObjectOnlyInLocalSpace) {
  SceneObject& object = effect->Owner();
  object.GetTransform().SetPosition({10, 0, 0});
  object.GetTransform().SetEulerAngles({0, 90, 0});  // forward is world +x
  effect->spreadAngle = 0;
  effect->speed = 6;
  effect->Emit(1);
  world.Frame(0.1f);
  const Particle& local = effect->Particles().front();
  // Speed 6 for 0.1 s is 0.6 units along world +x, from 10 to 10.6.
  EXPECT_TRUE(VecNear(effect->WorldPosition(local), {10.6f, 0, 0}));

  // No frame runs after this move, so the change in world position comes from the transform alone.
  object.GetTransform().SetPosition({0, 5, 0});
  EXPECT_TRUE(VecNear(effect->WorldPosition(local), {0.6f, 5, 0})) << "local particles move with the object";

  effect->Stop(true);
  effect->space = ParticleSpace::World;
  effect->Emit(1);
  // The object moves after emission but before the frame. The particle still flies its 0.6 units
  // from (0, 5, 0), where it was emitted.
  object.GetTransform().SetPosition({-3, 0, 0});
  world.Frame(0.1f);
  EXPECT_TRUE(VecNear(effect->WorldPosition(effect->Particles().front()), {0.6f, 5, 0}))
      << "world particles stay where they were emitted";
}

TEST_F(ParticleEffectTest, PlaysWhenEnabledAndRestsWhileItsObjectIsInactive) {
  effect->playOnEnable = true;
  // The component was enabled back in SetUp, so the object has to go off and on again for
  // playOnEnable to take effect.
  effect->Owner().SetActive(false);
  effect->Owner().SetActive(true);
  EXPECT_TRUE(effect->IsPlaying());
  world.Frame(kFrame);
  EXPECT_EQ(effect->ParticleCount(), 12);
  effect->Owner().SetActive(false);
  world.RunFor(1.0f, kFrame);
  EXPECT_EQ(effect->ParticleCount(), 12) << "no simulation on an inactive object";
}

TEST_F(ParticleEffectTest, TheSameSeedGivesTheSameParticles) {
  effect->spreadAngle = 60;
  effect->emitRadius = 1;
  // The twin is made before either effect emits, so both start their random sequence from the same
  // point.
  SceneObject& twin = world.Instantiate(effect->Owner());
  auto* other = twin.GetComponent<ParticleEffect>();
  effect->Emit(4);
  other->Emit(4);
  for (int i = 0; i < 4; ++i) {
    EXPECT_TRUE(VecNear(effect->Particles()[i].velocity, other->Particles()[i].velocity));
    EXPECT_TRUE(VecNear(effect->Particles()[i].position, other->Particles()[i].position));
  }
  // Two particles of one effect must differ, otherwise the matches above would also hold with no
  // randomness at all.
  EXPECT_FALSE(VecNear(effect->Particles()[0].velocity, effect->Particles()[1].velocity));
}

}  // namespace
}  // namespace platform
