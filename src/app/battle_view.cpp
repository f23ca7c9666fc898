/*
 * Turns the scene objects of the running battle into plain numbers for the built-in player.
 * CurrentLevel picks the battle out of the loaded scenes, LookAtBattle copies positions from it
 * into a BattleView, and HoleOnTheWay answers from those copies alone. A view is a snapshot that
 * does not follow later movement, so Autoplayer takes a new one for each decision.
 */
#include "app/battle_view.h"

#include <algorithm>
#include <cmath>

#include "battle/bot_behaviour.h"
#include "battle/character_behaviour.h"
#include "battle/level_behaviour.h"
#include "battle/log_behaviour.h"
#include "core/level_info.h"
#include "core/level_manager.h"
#include "platform/physics/collider.h"
#include "platform/scene/world.h"

namespace app {
namespace {

// Bots this close to the log along the track count as pressing it.
constexpr float NEAR_LOG = 8.0f;

platform::SceneObject& LevelObjectOf(const LevelBehaviour& level) {
  if (auto* info = level.GetComponentInParent<LevelInfo>(true)) return info->Owner();
  return level.Owner().Root();
}

}  // namespace

bool BattleView::HoleOnTheWay(float x, float margin) const {
  float zLow = std::min(spawnZ, logZ), zHigh = std::max(spawnZ, logZ);
  for (const Hole& hole : holes) {
    // Skips a hole only when it lies wholly outside the stretch: with the spawn point at z 0 and
    // the log at 20, a hole from 22 to 25 is skipped, one from 18 to 22 counts.
    if (hole.maxZ < zLow || hole.minZ > zHigh) continue;
    if (x > hole.minX - margin && x < hole.maxX + margin) return true;
  }
  return false;
}

LevelBehaviour* CurrentLevel() {
  std::vector<LevelBehaviour*> levels;
  for (platform::Scene* scene : platform::World::Current().Scenes()) {
    for (std::size_t i = 0; i < scene->RootCount(); ++i) {
      for (LevelBehaviour* l : scene->Root(i).GetComponentsInChildren<LevelBehaviour>(false)) levels.push_back(l);
    }
  }
  LevelManager* manager = LevelManager::Instance();
  // The last one found stands in when there is no manager or no level's number matches.
  LevelBehaviour* newest = levels.empty() ? nullptr : levels.back();
  if (!manager) return newest;
  for (LevelBehaviour* level : levels) {
    auto* info = level->GetComponentInParent<LevelInfo>(true);
    if (info && info->Level() == manager->Level()) return level;
  }
  return newest;
}

BotBehaviour* BotsOf(const LevelBehaviour& level) {
  return LevelObjectOf(level).GetComponentInChildren<BotBehaviour>(false);
}

BattleView LookAtBattle(const LevelBehaviour& level) {
  BattleView view;
  if (!level.log) return view;
  glm::vec3 log = level.log->GetTransform().Position();
  view.logX = log.x;
  view.logZ = log.z;
  // Without a spawn point the stretch shrinks to the log's own z.
  view.spawnZ = level.spawnPointPlayer ? level.spawnPointPlayer->GetTransform().Position().z : log.z;

  platform::SceneObject& object = LevelObjectOf(level);
  for (CharacterBehaviour* c : object.GetComponentsInChildren<CharacterBehaviour>(false)) {
    if (!c->isBot) continue;
    glm::vec3 p = c->GetTransform().Position();
    if (std::abs(p.z - log.z) < NEAR_LOG) view.botsNearLog.push_back(p.x);
  }
  for (platform::Collider* collider : object.GetComponentsInChildren<platform::Collider>(false)) {
    if (!collider->CompareTag("Hole")) continue;
    auto* box = dynamic_cast<platform::BoxCollider*>(collider);
    glm::vec3 centre = collider->GetTransform().TransformPoint(collider->Center());
    // A box 2 wide at scale 3 reaches 3 each way from its centre; other shapes count as 1.5 each
    // way.
    glm::vec3 half = box ? box->Size() * collider->GetTransform().LossyScale() * 0.5f : glm::vec3(1.5f);
    view.holes.push_back({centre.x - half.x, centre.x + half.x, centre.z - half.z, centre.z + half.z});
  }
  return view;
}

}  // namespace app
