// The piece chain's manager. It initialises its provider and generator
// lazily, inside its first OnBeforeGenerate, so that a manager inside a
// generated level finds the LevelInfo added to the level after its copy.
#pragma once

#include <vector>

#include "generation/default_generator.h"
#include "generation/default_provider.h"
#include "generation/generation_manager_base.h"

class GenerationManager final
    : public GenerationManagerBase<GenerationManager, Hypercasual::Core::SceneObjectProvider,
                                   Hypercasual::Core::DefaultGenerator, Hypercasual::Core::SceneObjectHandle,
                                   Hypercasual::Core::SceneObjectHandle> {
 public:
  using SceneObjectHandle = Hypercasual::Core::SceneObjectHandle;

  GenerationManager() = default;
  GenerationManager(const GenerationManager& other)
      : GenerationManagerBase(other), _finishTemplate(other._finishTemplate) {}

  platform::Transform& EndPoint() override { return generator->EndPoint(); }
  platform::SceneObject* Root() const { return generator->Root(); }
  // The collector's list itself.
  std::vector<SceneObjectHandle>& GetGeneratedObjects() { return generator->BaseCollector()->Collection(); }
  void ClearFirst() { generator->BaseCollector()->ClearFirst(); }
  void ClearLast() { generator->BaseCollector()->ClearLast(); }

  // The finishing piece, with the generation events, bypassing the provider.
  SceneObjectHandle GenerateFinish();
  // Piece numbers start again at 1 and the next piece at the generator's position.
  void ResetGeneration();

  bool IsInitialized() const { return isInitialized; }
  platform::SceneObject* FinishTemplate() const { return _finishTemplate.Get(); }
  void SetFinishTemplate(platform::SceneObject* value) { _finishTemplate = value; }

  void Describe(platform::FieldVisitor& visitor) override;

 protected:
  void OnCreated() override;

 private:
  void InitializeIfNeeded();

  bool isInitialized = false;
  // The finishing piece's template; set in the authoring tools.
  SceneObjectHandle _finishTemplate;
};
