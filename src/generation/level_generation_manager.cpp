/*
 * Connects a provider, which picks a level's template, to a generator, which builds and places it:
 * GenerateLevel passes the first one's result straight to the second. The singleton record sits in
 * the current world's Statics instead of a plain global. OnCreated has to run with both parts set
 * before levels are built, because GenerateLevel relies on them.
 */
#include "generation/level_generation_manager.h"

#include "core/coroutine_processors_collection.h"
#include "platform/log.h"
#include "platform/scene/world.h"

namespace {

struct Statics {
  std::optional<LevelGenerationManager::Singleton> singleton;
};

Statics& St() { return platform::World::Current().Statics<Statics>(); }

using Hypercasual::Core::CoroutineProcessorsCollection;

}  // namespace

LevelGenerationManager::Singleton* LevelGenerationManager::S_Singleton_() {
  Statics& st = St();
  return st.singleton ? &*st.singleton : nullptr;
}

LevelGenerationManager* LevelGenerationManager::Instance() { return Singleton::S_Instance_(); }

void LevelGenerationManager::OnCreated() {
  GenerationManagerBase::OnCreated();
  // emplace discards the record an earlier manager left, so Instance() is asked afterwards to
  // learn which manager is the registered one.
  St().singleton.emplace(this);
  // A later manager is on its way out; initialising it would re-point a
  // selector asset it shares with the registered one at its own provider.
  if (Instance() != this) return;
  if (!provider || !generator) {
    platform::Log::Error(Owner().Path() + ": LevelGenerationManager needs a LevelProvider and a LevelGenerator", this);
    return;
  }
  provider->Initialize();
  generator->Initialize();
}

LevelGenerationManager::SceneObjectHandle LevelGenerationManager::GenerateLevel() {
  // Provider and generator each look up the current level for themselves, so it must not change
  // between the two calls.
  return generator->Generate(provider->Provide());
}

LevelGenerationManager::SceneObjectHandle LevelGenerationManager::GenerateLevel(int level) {
  return generator->Generate(provider->Provide(level), level);
}

void LevelGenerationManager::Clear(float seconds, int level) {
  StartRoutine(CoroutineProcessorsCollection::InvokeAfter(seconds, [this, level] { Clear(level); }));
}

// The argument's type picks the overload: ClearFirst(2) acts on level 2 at once, while
// ClearFirst(2.0f) waits two seconds.
void LevelGenerationManager::ClearFirst(float seconds) {
  StartRoutine(CoroutineProcessorsCollection::InvokeAfter(seconds, [this] { ClearFirst(); }));
}

void LevelGenerationManager::ClearFirst(float seconds, int level) {
  StartRoutine(CoroutineProcessorsCollection::InvokeAfter(seconds, [this, level] { ClearFirst(level); }));
}

platform::Transform& LevelGenerationManager::EndPoint() {
  Hypercasual::Core::Collector* collector = generator ? generator->BaseCollector() : nullptr;
  platform::SceneObject* last = collector ? collector->LastCollectedEntity().Get() : nullptr;
  return last ? last->GetTransform() : GetTransform();
}
