/*
 * Runs the bot spawner on a simulated clock and checks when bots appear, where they stand, how
 * many are counted at once and when spawning stops. The fixture builds an inactive level with a
 * spawner, its spawn point and a bot template, then activates it. The tests start or end the level
 * through the manager, let time pass in small frames, and read the living bots, the spawner's
 * count and the label. The random generator is seeded first, so the random delays, places and
 * intervals repeat from run to run.
 */
#include "battle/bot_behaviour.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

#include "battle_fixture.h"
#include "support/math_expect.h"

namespace battle_test {
namespace {

// A new bot can be seen only at the end of a frame, so this step sets how finely the tests below
// can measure time.
constexpr float kStep = 0.01f;

class BotBehaviourTest : public BattleTest {
 protected:
  BotBehaviourTest() {
    platform::Random::InitState(7);
    level = &world.CreateObject("Level");
    // Kept inactive until the point and the template are set, so the spawner does not begin its
    // work half configured.
    level->SetActive(false);
    SceneObject& point = level->CreateChild("SpawnPointBot");
    point.GetTransform().SetPosition({0, 0, 15});
    spawner = &level->AddComponent<BotBehaviour>();
    spawner->spawnPointBot = &point;
    spawner->botTemplate = &CharacterTemplate({.bot = true});
    level->SetActive(true);
  }

  int Spawned() const { return static_cast<int>(Characters(true).size()); }
  void Run(float seconds) { Seconds(seconds, kStep); }

  SceneObject* level = nullptr;
  BotBehaviour* spawner = nullptr;
};

TEST_F(BotBehaviourTest, NoBotBeforeTheStartThenBotsAfterADelayOfAtMostOneAndAHalfSeconds) {
  Run(5);
  EXPECT_EQ(Spawned(), 0);
  manager->StartLevel();
  EXPECT_FALSE(spawner->InGame());
  // The longest delay plus one frame, since a delay that runs out between two frames is noticed
  // only on the later one.
  Run(1.5f + kStep);
  EXPECT_TRUE(spawner->InGame());
  Run(5);
  EXPECT_GT(Spawned(), 0);
}

TEST_F(BotBehaviourTest, EveryBotStandsOneAboveTheSpawnPointFacingMinusZAcrossTheTrack) {
  // Still at creation: the copies' characters do not move themselves.
  spawner->botTemplate->GetComponent<CharacterBehaviour>()->SetEnabled(false);
  manager->StartLevel();
  Run(12);
  std::vector<CharacterBehaviour*> bots = Characters(true);
  ASSERT_GE(bots.size(), 5u);
  float lowest = 0, highest = 0;
  for (CharacterBehaviour* b : bots) {
    glm::vec3 p = b->GetTransform().Position();
    EXPECT_NEAR(p.y, 1, 1e-5f);
    EXPECT_NEAR(p.z, 15, 1e-5f);
    EXPECT_LE(std::abs(p.x), 9.5f);
    lowest = std::min(lowest, p.x);
    highest = std::max(highest, p.x);
    EXPECT_TRUE(test_support::SameRotation(b->GetTransform().Rotation(), platform::Transform::FromEuler({0, 180, 0})));
    EXPECT_TRUE(test_support::VecNear(b->GetTransform().Forward(), {0, 0, -1}, 1e-4f));
    EXPECT_EQ(b->Owner().Parent(), level);
  }
  EXPECT_LT(lowest, -3.0f) << "spread across the track";
  EXPECT_GT(highest, 3.0f);
  // The spawn point itself is moved sideways for each bot, so afterwards it shares its x with the
  // newest one.
  EXPECT_NEAR(spawner->spawnPointBot->GetTransform().Position().x, bots.back()->GetTransform().Position().x, 1e-5f)
      << "the spawn point went where the last bot came";
}

TEST_F(BotBehaviourTest, IntervalsAreNeverNegativeAndAverageTheSpawnFrequency) {
  manager->StartLevel();
  Run(1.5f + kStep);
  std::vector<float> times;
  // The bound of 60000 frames is 600 s of game time; it ends the loop if spawning stalls, and the
  // size check below then fails.
  for (int i = 0; i < 60000 && times.size() < 400; ++i) {
    world.Frame(kStep);
    std::vector<CharacterBehaviour*> bots = Characters(true);
    if (bots.empty()) continue;
    times.push_back(platform::Time::Now());
    for (CharacterBehaviour* b : bots) platform::Destroy(b->Owner());  // stay clear of the limit
  }
  ASSERT_EQ(times.size(), 400u);
  std::vector<float> intervals;
  for (std::size_t i = 1; i < times.size(); ++i) intervals.push_back(times[i] - times[i - 1]);
  float mean = std::accumulate(intervals.begin(), intervals.end(), 0.0f) / static_cast<float>(intervals.size());
  EXPECT_NEAR(mean, spawner->spawnFrequency, 0.1f);
  // Arrivals are recorded once a frame, so two of them differ by at least one step; half a step
  // leaves room for float rounding.
  EXPECT_GE(*std::min_element(intervals.begin(), intervals.end()), kStep * 0.5f) << "at least one frame";
  // Intervals spread from zero to twice the frequency, which puts their mean at the frequency; the
  // extra step and a half covers frame rounding.
  EXPECT_LE(*std::max_element(intervals.begin(), intervals.end()), 2 * spawner->spawnFrequency + kStep * 1.5f);
}

TEST_F(BotBehaviourTest, SpawningPausesAtTwentyOneUntilABotDies) {
  manager->StartLevel();
  Run(40);
  // With 20 counted one more bot is still allowed, which makes 21; with 21 counted the spawner
  // waits.
  EXPECT_EQ(Spawned(), 21) << "spawning goes on while 20 or fewer are counted";
  EXPECT_EQ(spawner->Bots(), 21);
  EXPECT_EQ(botsLabel->text, "21");
  platform::Destroy(Characters(true)[0]->Owner());
  world.Frame(kStep);
  EXPECT_EQ(spawner->Bots(), 20);
  Run(3);
  EXPECT_EQ(Spawned(), 21);
  EXPECT_EQ(spawner->Bots(), 21);
}

TEST_F(BotBehaviourTest, NoBotAfterTheEnd) {
  manager->StartLevel();
  Run(5);
  int before = Spawned();
  manager->LoseLevel();
  EXPECT_FALSE(spawner->InGame());
  Run(10);
  EXPECT_EQ(Spawned(), before);
}

TEST_F(BotBehaviourTest, ALevelEndingWithinTheStartDelayNeverStartsSpawning) {
  manager->StartLevel();
  // Ends the level while the start delay is still running, so the pending start must not take
  // effect later.
  manager->WinLevel();
  Run(10);
  EXPECT_FALSE(spawner->InGame());
  EXPECT_EQ(Spawned(), 0);
}

TEST_F(BotBehaviourTest, APlacedBotGetsTheSpawnerAsItsCounter) {
  // Instantiated directly, without the counter that Spawn hands out, so the one found below can
  // only have come from the spawner.
  SceneObject& placed = world.Instantiate(CharacterTemplate({.bot = true}), {0, 1.5f, 10}, glm::quat(1, 0, 0, 0));
  CharacterBehaviour& player = Spawn(CharacterTemplate(), {0, 1.5f, 0});
  world.Frame(kStep);
  world.Frame(kStep);
  EXPECT_EQ(placed.GetComponent<CharacterBehaviour>()->Counter(), spawner);
  EXPECT_EQ(spawner->Bots(), 1);
  EXPECT_EQ(player.Counter(), playerCounter) << "player characters are not the bot spawner's";
}

}  // namespace
}  // namespace battle_test
