// The level chain's manager: one per run (an embedded scene singleton that
// survives scene changes). Its creation seeds the level selector.
#pragma once

#include <optional>
#include <vector>

#include "core/scene_singleton.h"
#include "generation/generation_manager_base.h"
#include "generation/level_generator.h"
#include "generation/level_provider.h"

class LevelGenerationManager final
    : public GenerationManagerBase<LevelGenerationManager, Hypercasual::Core::LevelProvider,
                                   Hypercasual::Core::LevelGenerator, Hypercasual::Core::SceneObjectHandle,
                                   Hypercasual::Core::SceneObjectHandle> {
 public:
  using SceneObjectHandle = Hypercasual::Core::SceneObjectHandle;
  using Singleton = Hypercasual::Core::SceneSingletonEmbedded<LevelGenerationManager>;

  // The embedded singleton the last created manager made; null before any.
  static Singleton* S_Singleton_();
  // The registered manager; null when there is none.
  static LevelGenerationManager* Instance();

  using GenerationManagerBase::Clear;
  using GenerationManagerBase::Generate;

  std::vector<SceneObjectHandle>* GetLevels() { return generator->GetLevels(); }
  std::vector<SceneObjectHandle>* GetLevels(int level) { return generator->GetLevels(level); }
  SceneObjectHandle GetLevel() { return generator->GetLevel(); }
  SceneObjectHandle GetLevel(int level) { return generator->GetLevel(level); }
  template <class T>
  T* GetLevel() {
    return generator->GetLevel<T>();
  }
  template <class T>
  T* GetLevel(int level) {
    return generator->GetLevel<T>(level);
  }

  // The current level's template, without generating.
  SceneObjectHandle GetTemplate() { return provider->Provide(); }
  SceneObjectHandle GetTemplate(int level) { return provider->Provide(level); }

  // Builds the current level, without the generation events (Generate()
  // of the manager interface builds the same with them).
  SceneObjectHandle GenerateLevel();
  // Builds `level` from its template.
  SceneObjectHandle GenerateLevel(int level);

  void Clear(int level) { generator->Clear(level); }
  // After `seconds` of scaled game time.
  void Clear(float seconds, int level);
  void ClearFirst(int level) { generator->ClearFirst(level); }
  void ClearFirst() { generator->ClearFirst(); }
  // After `seconds` of scaled game time, for the level current then.
  void ClearFirst(float seconds);
  void ClearFirst(float seconds, int level);

  // The last generated level while it exists, else the manager itself.
  platform::Transform& EndPoint() override;

 protected:
  // Finds the generator, registers the singleton, then initialises the
  // provider (seeding the level selector) and the generator.
  void OnCreated() override;

 private:
  // Reached through IGenerationManager only: on this manager a number names
  // a level, which is what GenerateLevel(level) builds.
  void Generate(int quantity) override { GenerationManagerBase::Generate(quantity); }
};
