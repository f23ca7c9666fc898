/*
 * Turns a template into a placed level and keeps the books on what was built. Generate copies the
 * template, tags the copy, lets the positioner move it, prunes dead entries, then files the copy
 * under its level number and hands it to the collector. The positioner keeps its chain state in
 * the generator: the last interval and the last ending position, written by one build and read by
 * the next. The Clear methods touch only the per-level lists, so the chain carries on across them.
 */
#include "generation/level_generator.h"

#include <algorithm>
#include <iterator>

#include "core/level_info.h"
#include "generation/current_level.h"
#include "platform/log.h"
#include "platform/not_implemented.h"
#include "platform/scene/world.h"

namespace Hypercasual::Core {

glm::vec3 LevelPositioner::Place(Data data) {
  platform::SceneObject& object = *data.SceneObject;
  DoublePointInterval interval = IntervalOf(object);
  LevelGenerator& generator = *data.Generator;
  // Overwriting this here does not lose the previous interval, because data holds its own copy,
  // taken before Place was called.
  generator.lastGeneratedEntity = interval;

  glm::vec3 placed(0.0f);
  // With no previous level the object stays where it was instantiated, and the zero vector
  // returned is not its position; Generate ignores the result.
  if (data.PreviousGeneratedEntity) {
    const DoublePointInterval& previous = *data.PreviousGeneratedEntity;
    // The previous level is normally still there: it is cleared in the same
    // frame as this one is built, and destruction waits for the frame's end.
    glm::vec3 anchor = previous.Ending ? previous.Ending->GetTransform().Position()
                                       : generator.lastEndingPosition.value_or(glm::vec3(0.0f));
    // With the previous ending at z = 40 and a pivot 3 units past the new beginning marker, the
    // pivot goes to z = 43 and the two markers meet at 40.
    placed = anchor + interval.VectorFromBeginningToPivot();
    object.GetTransform().SetPosition(placed);
  }
  // Read after the move, so that the next level chains to the marker's final position. The level
  // must have an ending marker.
  generator.lastEndingPosition = interval.Ending->GetTransform().Position();
  return placed;
}

SceneObjectHandle LevelGenerator::Generate(SceneObjectHandle entity, int level) {
  if (!entity) {
    platform::Log::Error(Owner().Path() + ": LevelGenerator has no template to build level " + std::to_string(level),
                         this);
    return {};
  }
  platform::SceneObject& copy = platform::World::Current().Instantiate(*entity);
  copy.AddComponent<LevelInfo>().SetLevel(level);
  positioner->Place(LevelPositioner::Data(this, &copy, lastGeneratedEntity));
  // Levels whose objects have all been destroyed are forgotten: a long game
  // would otherwise keep an entry for every level ever built.
  for (auto it = level_generatedEntity_relations.begin(); it != level_generatedEntity_relations.end();) {
    const auto& list = it->second;
    // none_of is true for an empty list, so the emptiness test is what keeps an entry that
    // ClearFirst has emptied. A list with one live object among dead ones stays whole.
    bool gone =
        !list.empty() && std::none_of(list.begin(), list.end(), [](const SceneObjectHandle& h) { return bool(h); });
    // erase returns the following iterator; advancing the erased one would be undefined.
    it = gone ? level_generatedEntity_relations.erase(it) : std::next(it);
  }
  level_generatedEntity_relations[level].emplace_back(&copy);
  if (collector) collector->Collect(copy);
  return SceneObjectHandle(&copy);
}

SceneObjectHandle LevelGenerator::Generate(SceneObjectHandle entity) {
  return Generate(std::move(entity), CurrentLevelNumber());
}

std::vector<SceneObjectHandle>* LevelGenerator::GetLevels(int level) {
  auto found = level_generatedEntity_relations.find(level);
  // The pointer leads into the map: it survives the adding of other levels, but not the erasing of
  // this entry by Clear or by the pruning in Generate.
  return found == level_generatedEntity_relations.end() ? nullptr : &found->second;
}

std::vector<SceneObjectHandle>* LevelGenerator::GetLevels() { return GetLevels(CurrentLevelNumber()); }

SceneObjectHandle LevelGenerator::GetLevel(int level) {
  std::vector<SceneObjectHandle>* list = GetLevels(level);
  return list && !list->empty() ? list->front() : SceneObjectHandle();
}

SceneObjectHandle LevelGenerator::GetLevel() { return GetLevel(CurrentLevelNumber()); }

void LevelGenerator::Clear() {
  for (auto& [level, list] : level_generatedEntity_relations) {
    for (const SceneObjectHandle& entry : list) {
      if (platform::SceneObject* object = entry.Get()) platform::Destroy(*object);
    }
  }
  level_generatedEntity_relations.clear();
}

void LevelGenerator::Clear(int level) {
  auto found = level_generatedEntity_relations.find(level);
  if (found == level_generatedEntity_relations.end()) return;
  for (const SceneObjectHandle& entry : found->second) {
    if (platform::SceneObject* object = entry.Get()) platform::Destroy(*object);
  }
  level_generatedEntity_relations.erase(found);
}

bool LevelGenerator::ClearFirst(int level) {
  std::vector<SceneObjectHandle>* list = GetLevels(level);
  if (!list || list->empty()) return false;
  // The handle is copied out because the erase would end the life of the list's own element. An
  // entry whose object is already gone is still removed and still gives true.
  SceneObjectHandle first = list->front();
  list->erase(list->begin());
  if (platform::SceneObject* object = first.Get()) platform::Destroy(*object);
  return true;
}

bool LevelGenerator::ClearFirst() { return ClearFirst(CurrentLevelNumber()); }

void LevelGenerator::ResetPosition() { throw platform::NotImplementedError(); }

void LevelGenerator::Initialize() {
  // A new positioner does not break the level chain, since the positioner itself stores nothing.
  positioner.Reset(std::make_unique<LevelPositioner>());
  Generator::Initialize();
}

int LevelGenerator::CurrentLevelNumber() { return CurrentLevel(); }

}  // namespace Hypercasual::Core
