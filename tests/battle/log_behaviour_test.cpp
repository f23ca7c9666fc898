/*
 * Pushes a log along a track in the physics world and checks that LogBehaviour limits its speed,
 * holds it still when its trigger zone is empty, sets entering characters pushing and ends the
 * level at a flag. The fixture starts the level, builds the log with a solid box and a larger
 * trigger box, and counts the manager's win and loss events. Movement comes from spheres or from a
 * Driver on the log itself. Distances are worked out from the number of physics steps, so frame
 * length matters throughout.
 */
#include "battle/log_behaviour.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "battle_fixture.h"

namespace battle_test {
namespace {

// One frame of this length is one physics step, so Steps(n) advances the physics by n steps.
constexpr float kStepFrame = platform::Time::FIXED_DELTA_TIME;

// Sets its body's velocity along z before every physics step.
class Driver final : public platform::Component {
 public:
  float speed = 0;

 protected:
  // Only z is replaced, so gravity and sideways contacts still act. Whatever a collision took from
  // z is restored before the next step, which makes the push a lasting one.
  void OnPhysicsStep() override {
    auto* body = GetComponent<platform::Rigidbody>();
    glm::vec3 v = body->Velocity();
    v.z = speed;
    body->SetVelocity(v);
  }
};

class LogBehaviourTest : public BattleTest {
 protected:
  LogBehaviourTest() {
    Floor();
    manager->StartLevel();
    SceneObject& o = world.CreateObject("Log");
    o.SetTag("Log");
    // Half the box's height of 1, so the log rests on the floor with its faces at z -0.5 and 0.5.
    o.GetTransform().SetPosition({0, 0.5f, 0});
    auto& body = o.AddComponent<platform::Rigidbody>();
    body.SetMass(200);
    body.SetConstraints(platform::RigidbodyConstraints::FreezeRotation);
    o.AddComponent<platform::BoxCollider>().SetSize({8, 1, 1});
    // The zone reaches a unit ahead and behind, and stays clear of the floor.
    auto& zone = o.AddComponent<platform::BoxCollider>();
    zone.SetIsTrigger(true);
    zone.SetSize({8.4f, 1.4f, 3});
    // With the log's centre at 0.5 the zone spans heights 0.55 to 1.95. A pusher of radius 0.3 on
    // the floor reaches 0.6, just enough to count as inside.
    zone.SetCenter({0, 0.75f, 0});
    log = &o.AddComponent<LogBehaviour>();
    SceneObject& particle = o.CreateChild("Confetti");
    log->winParticle = &particle.AddComponent<platform::ParticleEffect>();
    log->winParticle->Stop(true);  // it played on being added
    // Counting the events tells one win from two, which the level state alone could not show.
    manager->OnLevelWin.Subscribe([this] { ++wins; });
    manager->OnLevelLose.Subscribe([this] { ++losses; });
  }

  // A flat static trigger through the zone's upper half along the whole
  // track: the zone always holds something, so the log may move.
  void KeepZoneOccupied() { Zone("Keeper", {0, 1.6f, 0}, {40, 0.2f, 200}); }

  SceneObject& Ball(const glm::vec3& at) {
    SceneObject& ball = world.CreateObject("Ball");
    ball.GetTransform().SetPosition(at);
    // Without gravity a ball stays at the height it is given and keeps touching the zone.
    ball.AddComponent<platform::Rigidbody>().SetUseGravity(false);
    ball.AddComponent<platform::SphereCollider>().SetRadius(0.3f);
    return ball;
  }

  // `count` balls of 1 kg in a row behind the log, driven at `speed`.
  std::vector<SceneObject*> Pushers(int count, float speed) {
    std::vector<SceneObject*> made;
    for (int i = 0; i < count; ++i) {
      SceneObject& p = world.CreateObject("Pusher");
      // Twelve balls run from x -3.3 to 3.3, side by side at 0.6 apart and within the log's width
      // of 8. Their fronts start at z -0.55, just short of its back face at -0.5.
      p.GetTransform().SetPosition({-3.3f + 0.6f * static_cast<float>(i), 0.3f, -0.85f});
      auto& body = p.AddComponent<platform::Rigidbody>();
      body.SetConstraints(platform::RigidbodyConstraints::FreezeRotation);
      p.AddComponent<platform::SphereCollider>().SetRadius(0.3f);
      p.AddComponent<Driver>().speed = speed;
      made.push_back(&p);
    }
    return made;
  }

  float LogZ() const { return log->GetTransform().Position().z; }
  void Steps(int n) {
    for (int i = 0; i < n; ++i) world.Frame(kStepFrame);
  }

  LogBehaviour* log = nullptr;
  int wins = 0;
  int losses = 0;
};

// Twelve pushers of 1 kg driven at 10 units a second into a log of 200 kg:
// with only the velocity clamped before each step, the contacts solved in
// the step carry it along at about 2.4.
TEST_F(LogBehaviourTest, NeverFasterThanTwoUnitsASecondAlongTheTrackHoweverHardItIsPushed) {
  std::vector<SceneObject*> pushers = Pushers(12, 10);
  float start = LogZ();
  float previous = start;
  float fastest = 0;
  for (int i = 0; i < 150; ++i) {
    world.Frame(kStepFrame);
    // Speed is taken from the distance moved in the step, not from the body's velocity, so
    // movement added by the contacts is measured too.
    fastest = std::max(fastest, std::abs(LogZ() - previous) / kStepFrame);
    previous = LogZ();
  }
  EXPECT_LE(fastest, LogBehaviour::ZONE_SPEED + 1e-3f);
  // 150 steps last 3 seconds, in which the limit of 2 allows 6 units at most.
  EXPECT_GT(LogZ() - start, 5.0f) << "pushed along at about the limit for 3 s";
  for (SceneObject* p : pushers) {
    // The pusher's front less the log's back face: a positive value is how far the ball has sunk
    // in.
    float depth = p->GetTransform().Position().z + 0.3f - (LogZ() - 0.5f);
    EXPECT_LT(depth, 0.1f) << "held back, the log is not pushed into";
  }
}

TEST_F(LogBehaviourTest, LongFramesOfSeveralStepsKeepTheLimitToo) {
  Pushers(12, 10);
  float previous = LogZ();
  for (int i = 0; i < 30; ++i) {
    world.Frame(0.1f);  // five steps a frame
    EXPECT_LE(std::abs(LogZ() - previous), LogBehaviour::ZONE_SPEED * 0.1f + 1e-3f);
    previous = LogZ();
  }
  EXPECT_GT(previous, 5.0f);
}

TEST_F(LogBehaviourTest, WithTheZoneEmptyTheLogDoesNotMoveAlongTheTrack) {
  // The ball spans z -1.5 to -0.9, inside the zone's reach but clear of the log, so it is counted
  // without touching the log.
  SceneObject& ball = Ball({0, 1, -1.2f});
  Steps(1);
  ASSERT_EQ(log->charactersInTriggerZone, 1);
  ball.GetTransform().SetPosition({0, 1, -10});
  Steps(2);
  ASSERT_EQ(log->charactersInTriggerZone, 0);
  EXPECT_EQ(log->MaxVelocity(), 0);
  float z = LogZ();
  float x = log->GetTransform().Position().x;
  auto* body = log->GetComponent<platform::Rigidbody>();
  body->SetVelocity({1, 0, 6});
  // The impulse of 200 on a mass of 200 adds 1 unit a second to the 6 already set. Both must be
  // cancelled along z, while the 1 along x remains.
  body->AddForce({0, 0, 200}, platform::ForceMode::Impulse);
  Steps(25);
  EXPECT_NEAR(LogZ(), z, 1e-4f);
  EXPECT_GT(log->GetTransform().Position().x - x, 0.1f) << "across the track the physics is left alone";
  ball.GetTransform().SetPosition({0, 1, -1.2f});
  Steps(1);
  EXPECT_EQ(log->MaxVelocity(), LogBehaviour::ZONE_SPEED) << "something entered: it may move again";
}

TEST_F(LogBehaviourTest, ACharacterEnteringTheZonePushesAndABigOnePutsItsHandsOnTheLog) {
  CharacterBehaviour& small = Spawn(CharacterTemplate({.physics = true}), {-2, 0.5f, -1.2f});
  CharacterBehaviour& big = Spawn(CharacterTemplate({.physics = true, .scale = 1.6f}), {2, 0.8f, -1.4f});
  Steps(2);
  EXPECT_EQ(log->charactersInTriggerZone, 2);
  for (CharacterBehaviour* c : {&small, &big}) {
    EXPECT_TRUE(c->IsPush());
    EXPECT_EQ(c->character->CurrentStateName(), "Push");
  }
  // Both characters push, but only the big one, at scale 1.6, has its inverse kinematics turned
  // on, which gives its hands and gaze full weight.
  EXPECT_FALSE(small.ikController->IKActive());
  EXPECT_TRUE(big.ikController->IKActive());
  EXPECT_EQ(big.character->HandGoalWeight(platform::HandGoal::Left), 1);
  EXPECT_EQ(big.character->HandGoalWeight(platform::HandGoal::Right), 1);
  EXPECT_EQ(big.character->LookAtWeight(), 1);
}

TEST_F(LogBehaviourTest, StrikingTheBotsFlagWinsOnceAndLaterStrikesOnlyReplayTheParticle) {
  KeepZoneOccupied();
  SceneObject& botsFlag = world.CreateObject("BotsFlag");
  botsFlag.SetTag("FinishFlagBot");
  botsFlag.GetTransform().SetPosition({0, 1, 3});
  botsFlag.AddComponent<platform::BoxCollider>().SetSize({10, 2, 1});
  SceneObject& playerFlag = world.CreateObject("PlayerFlag");
  playerFlag.SetTag("FinishFlagPlayer");
  playerFlag.GetTransform().SetPosition({0, 1, -3});
  playerFlag.AddComponent<platform::BoxCollider>().SetSize({10, 2, 1});
  Driver& drive = log->Owner().AddComponent<Driver>();

  // This equals the speed limit. The flag's near face is at z 2.5 and the log's front starts at
  // 0.5, so 2 units are needed and 75 steps allow 3.
  drive.speed = 2;
  Steps(75);
  EXPECT_EQ(wins, 1);
  EXPECT_EQ(manager->LevelState(), LevelManager::LevelStateType::Won);
  EXPECT_TRUE(log->winParticle->IsPlaying());
  // Stopped by hand, so that if it plays later the second strike must have started it.
  log->winParticle->Stop(true);

  drive.speed = -2;
  // Backs off about 1 unit in half a second. The 50 steps forward then cover up to 2, enough to
  // strike again.
  Steps(25);
  drive.speed = 2;
  Steps(50);
  EXPECT_TRUE(log->winParticle->IsPlaying()) << "a second strike plays the particle again";
  EXPECT_EQ(wins, 1) << "but raises no second win";

  drive.speed = -2;
  // From z 2 to contact with the player's flag at about -2 is 4 units, and 3 seconds allow 6. The
  // level is already won, so no loss may follow.
  Steps(150);
  EXPECT_LT(LogZ(), -1.4f) << "reached the player's flag";
  EXPECT_EQ(losses, 0);
  EXPECT_EQ(manager->LevelState(), LevelManager::LevelStateType::Won);
}

TEST_F(LogBehaviourTest, StrikingThePlayersFlagLoses) {
  KeepZoneOccupied();
  SceneObject& playerFlag = world.CreateObject("PlayerFlag");
  playerFlag.SetTag("FinishFlagPlayer");
  playerFlag.GetTransform().SetPosition({0, 1, -3});
  playerFlag.AddComponent<platform::BoxCollider>().SetSize({10, 2, 1});
  log->Owner().AddComponent<Driver>().speed = -2;
  Steps(75);
  EXPECT_EQ(losses, 1);
  EXPECT_EQ(wins, 0);
  // The particle belongs to the win, so a loss must leave it stopped.
  EXPECT_FALSE(log->winParticle->IsPlaying());
}

}  // namespace
}  // namespace battle_test
