/*
 * Checks the frame that obstacles share, using a subclass that records the hooks called instead of
 * moving anything. The level manager supplies the start and end of play, and physics supplies the
 * trigger events as bodies are moved in and out of the zone. Expected results are whole call
 * lists, so an extra, missing or misplaced call fails.
 */
#include "battle/level_obstacle_behaviour.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle_fixture.h"

namespace battle_test {
namespace {

using Calls = std::vector<std::string>;

// Records what the frame asks of its motion.
class RecordingObstacle final : public LevelObstacleBehaviour {
 public:
  Calls calls;
  // Counted apart from calls, which would otherwise fill with one entry a physics step.
  int steps = 0;

 private:
  void StartMotion() override { calls.push_back("start"); }
  void StepMotion() override { ++steps; }
  void StopMotion() override { calls.push_back("stop"); }
  void OnLogEntered(SceneObject& logBody) override { calls.push_back("over:" + logBody.Name()); }
  void OnLogExited(SceneObject& logBody) override { calls.push_back("gone:" + logBody.Name()); }
};

// An obstacle's trigger zone at the origin, with a "Log" body and a crowd
// body (another tag) that the tests move through it.
class LevelObstacleTest : public BattleTest {
 protected:
  LevelObstacleTest() {
    manager->StartLevel();
    SceneObject& o = world.CreateObject("Obstacle");
    auto& zone = o.AddComponent<platform::BoxCollider>();
    zone.SetIsTrigger(true);
    zone.SetSize({10, 2, 3});
    obstacle = &o.AddComponent<RecordingObstacle>();
    logBody = &Body("Log", "Log");
    crowd = &Body("Crowd", PLAYER_TAG);
  }
  SceneObject& Body(const char* name, const char* tag) {
    SceneObject& b = world.CreateObject(name);
    b.SetTag(tag);
    b.GetTransform().SetPosition(AWAY);
    // Without gravity a body stays where a test puts it instead of falling through the zone.
    b.AddComponent<platform::Rigidbody>().SetUseGravity(false);
    b.AddComponent<platform::BoxCollider>().SetSize({1, 1, 1});
    return b;
  }
  void Over(SceneObject& b) {
    b.GetTransform().SetPosition({0, 0, 0});
    // Five physics steps of 0.02 s, time for the trigger to notice the move.
    Seconds(0.1f);
  }
  void Away(SceneObject& b) {
    b.GetTransform().SetPosition(AWAY);
    Seconds(0.1f);
  }

  // The zone reaches only 1.5 units from the origin along z, so a body here is clear of it.
  static constexpr glm::vec3 AWAY{0, 0, -30};
  RecordingObstacle* obstacle = nullptr;
  SceneObject* logBody = nullptr;
  SceneObject* crowd = nullptr;
};

TEST_F(LevelObstacleTest, StartsOnceStepsWhilePlayingAndStopsForGoodAtTheEnd) {
  Seconds(1);
  EXPECT_EQ(obstacle->calls, (Calls{"start"}));
  EXPECT_EQ(obstacle->steps, 50) << "one a physics step of 0.02 s";
  manager->WinLevel();
  EXPECT_FALSE(obstacle->InGame());
  Seconds(1);
  EXPECT_EQ(obstacle->steps, 50);
  EXPECT_EQ(obstacle->calls, (Calls{"start", "stop"}));
}

TEST_F(LevelObstacleTest, HearsTheLogAloneAndOnlyDuringPlay) {
  Seconds(0.1f);
  Over(*crowd);
  Away(*crowd);
  Over(*logBody);
  Away(*logBody);
  EXPECT_EQ(obstacle->calls, (Calls{"start", "over:Log", "gone:Log"}));
  manager->LoseLevel();
  Over(*logBody);
  Away(*logBody);
  EXPECT_EQ(obstacle->calls, (Calls{"start", "over:Log", "gone:Log", "stop"}));
}

TEST_F(LevelObstacleTest, ADisabledObstacleMissesTheEndAndHearsTheNextOnceEnabledAgain) {
  Seconds(0.1f);
  obstacle->SetEnabled(false);
  manager->WinLevel();
  EXPECT_TRUE(obstacle->InGame());
  manager->CompleteLevel();
  manager->StartLevel();
  obstacle->SetEnabled(true);
  // The extra round off and on could leave two subscriptions if disabling did not remove the
  // first, and the stop could then be recorded twice.
  obstacle->SetEnabled(false);
  obstacle->SetEnabled(true);
  manager->LoseLevel();
  EXPECT_FALSE(obstacle->InGame());
  EXPECT_EQ(obstacle->calls, (Calls{"start", "stop"})) << "the end heard once, however often re-enabled";
}

}  // namespace
}  // namespace battle_test
