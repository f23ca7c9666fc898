// Builds a level object from its template, tags it with its level number,
// files it under that number and places it so that it begins where the
// previous level ended.
#pragma once

#include <glm/vec3.hpp>
#include <map>
#include <optional>
#include <vector>

#include "generation/collector.h"
#include "generation/double_point_interval.h"
#include "generation/generator.h"

namespace Hypercasual::Core {

class LevelGenerator;

// LevelGenerator::LevelPositioner::Data.
struct LevelPositionerData {
  LevelGenerator* Generator = nullptr;
  platform::SceneObject* SceneObject = nullptr;
  // None for the first level of a run.
  std::optional<DoublePointInterval> PreviousGeneratedEntity;

  LevelPositionerData(LevelGenerator* generator, platform::SceneObject* sceneObject,
                      std::optional<DoublePointInterval> previous)
      : Generator(generator), SceneObject(sceneObject), PreviousGeneratedEntity(std::move(previous)) {}
};

// LevelGenerator::LevelPositioner: puts the new level's beginning marker on
// the previous level's ending marker. Only the position changes.
class LevelPositioner final : public IPositioner<LevelPositionerData, LevelGenerator> {
 public:
  using Data = LevelPositionerData;

  glm::vec3 Place(Data data) override;
  void Initialize(LevelGenerator& generator) override { (void)generator; }
};

class LevelGenerator final
    : public Generator<LevelGenerator, DefaultCollector, LevelPositioner, LevelPositioner::Data, SceneObjectHandle> {
 public:
  using LevelPositioner = Hypercasual::Core::LevelPositioner;
  using Generator::Clear;

  LevelGenerator() = default;
  // A copy keeps the authored collector and none of the levels built.
  LevelGenerator(const LevelGenerator& other) : Generator(other) {}

  // A copy of `entity` at the scene's top level, at the template's stored
  // position, with a LevelInfo of `level`, placed after the previous level.
  // None (with an error logged) when there is no template.
  SceneObjectHandle Generate(SceneObjectHandle entity, int level);
  // For the current level.
  SceneObjectHandle Generate(SceneObjectHandle entity) override;

  // The objects generated for `level`, in order; null when it has none.
  std::vector<SceneObjectHandle>* GetLevels(int level);
  std::vector<SceneObjectHandle>* GetLevels();
  // The first object of `level`; none when the level has no objects.
  SceneObjectHandle GetLevel(int level);
  SceneObjectHandle GetLevel();
  template <class T>
  T* GetLevel(int level) {
    platform::SceneObject* first = GetLevel(level).Get();
    return first ? first->GetComponent<T>() : nullptr;
  }
  template <class T>
  T* GetLevel() {
    return GetLevel<T>(CurrentLevelNumber());
  }

  // Destroys every level's objects and forgets them. The collector and the
  // last interval stay: the next level still chains to the last one.
  void Clear() override;
  virtual void Clear(int level);
  // Destroys the first object of `level`; false when it has none. The
  // level's entry stays, even when emptied.
  bool ClearFirst(int level);
  bool ClearFirst();

  // The level chain is never reset: throws platform::NotImplementedError.
  void ResetPosition() override;
  void Initialize() override;

  // The interval of the last generated level; none before the first.
  const std::optional<DoublePointInterval>& LastGeneratedEntity() const { return lastGeneratedEntity; }

 private:
  static int CurrentLevelNumber();

  std::map<int, std::vector<SceneObjectHandle>> level_generatedEntity_relations;
  std::optional<DoublePointInterval> lastGeneratedEntity;
  // Where the last level's ending marker was when it was placed: the anchor
  // when that marker no longer exists.
  std::optional<glm::vec3> lastEndingPosition;

  friend class Hypercasual::Core::LevelPositioner;
};

}  // namespace Hypercasual::Core
