// The counters the game's sounds follow: a character starting to push the
// log, and a running character struck by a moving bar (not by a wall).
#include "battle/battle_stats.h"

#include <gtest/gtest.h>

#include "battle/rotation_log_behaviour.h"
#include "battle_fixture.h"

namespace battle_test {
namespace {

class BattleStatsTest : public BattleTest {
 protected:
  // A box in the way at z = 2, under an object with `Behaviour` when given.
  template <class Behaviour = void>
  void BoxAhead(float x) {
    SceneObject& holder = world.CreateObject("Holder");
    if constexpr (!std::is_void_v<Behaviour>) {
      holder.SetActive(false);
      holder.AddComponent<Behaviour>();
    }
    SceneObject& bar = holder.CreateChild("Bar");
    bar.GetTransform().SetPosition({x, 1, 2});
    bar.AddComponent<platform::BoxCollider>().SetSize({2, 2, 0.5f});
    holder.SetActive(true);
  }
};

TEST_F(BattleStatsTest, ARunningCharacterStruckByABarCountsAWallDoesNot) {
  Floor();
  BoxAhead<RotationLogBehaviour>(-3);
  BoxAhead(3);
  manager->StartLevel();
  Spawn(CharacterTemplate({.physics = true, .force = 4}), {-3, 0.5f, 0});
  Spawn(CharacterTemplate({.physics = true, .force = 4}), {3, 0.5f, 0});
  Seconds(1.5f);
  EXPECT_EQ(BattleStats::Current().obstacleHits, 1);
}

TEST_F(BattleStatsTest, OnlyTheFirstPushOfACharacterCounts) {
  CharacterBehaviour& c = Spawn(CharacterTemplate(), {0, 0.5f, 0});
  c.PushLog();
  c.PushLog();
  EXPECT_EQ(BattleStats::Current().logPushes, 1);
}

}  // namespace
}  // namespace battle_test
