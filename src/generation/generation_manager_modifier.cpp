/*
 * Drives the generation manager on the same scene object from level events, frames, destruction or
 * another generation. The base class looks the manager up once at creation, and the policies work
 * through that handle, doing nothing when it is absent. Resetting and finishing pieces need the
 * concrete piece manager, which PieceManager casts to. The object modifiers remember their latest
 * copy so that it can be cleared on its own.
 */
#include "generation/generation_manager_modifier.h"

#include <algorithm>
#include <glm/geometric.hpp>

#include "core/target_manager.h"
#include "generation/generation_manager.h"
#include "platform/log.h"

namespace Hypercasual::Core {

void GenerationManagerModifier::OnCreated() { generationManager = GetComponent<IGenerationManager>(); }

::GenerationManager* GenerationManagerModifier::PieceManager(const char* what) const {
  // A null manager also casts to null, so it takes the same error path as a manager of another
  // kind.
  auto* manager = dynamic_cast<::GenerationManager*>(generationManager.Get());
  if (!manager) {
    platform::Log::Error(Owner().Path() + ": " + TypeName() + " needs a piece GenerationManager to " + what, this);
  }
  return manager;
}

// --- AmountGenerationModifier

void AmountGenerationModifier::OnEnabled() {
  LevelManager* manager = LevelManager::Instance();
  // Without a level manager nothing is subscribed, but OnFirstFrame still generates once.
  if (!manager) return;
  subscriptions_ = {manager->OnLevelInit.Connect(this, &AmountGenerationModifier::OnLevelInit),
                    manager->OnLevelComplete.Connect(this, &AmountGenerationModifier::OnLevelComplete)};
}

void AmountGenerationModifier::OnDisabled() { subscriptions_.Clear(); }

void AmountGenerationModifier::OnLevelInit() {
  // Until the first level completes, OnFirstFrame is what supplies the pieces; generating here as
  // well would lay them twice.
  if (!shouldGenerateOnStart) Generate();
}

void AmountGenerationModifier::OnLevelComplete() {
  shouldGenerateOnStart = false;
  if (!generationManager) return;
  generationManager->Clear();
  // Clearing works for every kind of manager, while numbering and start position exist to be reset
  // on the piece manager.
  if (::GenerationManager* pieces = PieceManager("reset its generation")) pieces->ResetGeneration();
}

void AmountGenerationModifier::Generate() {
  if (!generationManager) return;
  // A count of 3 gives three pieces and then the finish; 0 or less gives the finish alone.
  generationManager->Generate(NumberOfTemplates);
  if (GenerateFinish) {
    if (::GenerationManager* pieces = PieceManager("generate a finishing piece")) pieces->GenerateFinish();
  }
}

void AmountGenerationModifier::Describe(platform::FieldVisitor& visitor) {
  platform::VisitField(visitor, "NumberOfTemplates", NumberOfTemplates);
  platform::VisitField(visitor, "GenerateFinish", GenerateFinish);
}

// --- DestructionGenerationManagerModifier

void DestructionGenerationManagerModifier::OnDestroyed() {
  // The manager may be destroyed before this modifier; its handle then tests absent and the clear
  // is skipped.
  if (_clear && generationManager) generationManager->Clear();
}

void DestructionGenerationManagerModifier::Describe(platform::FieldVisitor& visitor) {
  platform::VisitField(visitor, "_clear", _clear);
}

// --- EndlessGenerationManagerModifier

void EndlessGenerationManagerModifier::SetDistance(float value) {
  // -5 becomes 0 and 20000 becomes 10000. At 0 OnFrame generates nothing, since no distance is
  // below 0.
  _distance = std::clamp(value, 0.0f, _MAX_REASONABLE_DISTANCE);
}

void EndlessGenerationManagerModifier::OnFrame() {
  TargetManager* targets = TargetManager::Instance();
  platform::SceneObject* target = targets ? targets->Target() : nullptr;
  if (!target || !generationManager) return;
  const glm::vec3 aim = target->GetTransform().Position();

  glm::vec3 end = generationManager->EndPoint().Position();
  // With _distance 100, an end point 70 ahead and pieces 20 long, the end moves to 90 and then
  // 110, so two pieces are made.
  for (int made = 0; glm::distance(end, aim) < _distance; ++made) {
    // Checked before generating, so a frame makes at most 256 pieces. Both stall warnings share
    // reportedStall, which is not reset here, so one modifier warns once while still retrying each
    // frame.
    if (made == MAX_GENERATIONS_PER_FRAME) {
      if (!reportedStall) {
        platform::Log::Warning(Owner().Path() + ": endless generation stopped for the frame after " +
                                   std::to_string(MAX_GENERATIONS_PER_FRAME) + " pieces",
                               this);
        reportedStall = true;
      }
      return;
    }
    generationManager->Generate();
    glm::vec3 next = generationManager->EndPoint().Position();
    // The comparison is exact: even a tiny advance counts as movement and leaves the stopping to
    // the cap.
    if (next == end) {
      if (!reportedStall) {
        platform::Log::Warning(Owner().Path() +
                                   ": a generation did not move the end point; endless generation "
                                   "waits for the next frame",
                               this);
        reportedStall = true;
      }
      return;
    }
    end = next;
  }
}

void EndlessGenerationManagerModifier::Describe(platform::FieldVisitor& visitor) {
  platform::VisitField(visitor, "_distance", _distance);
}

// --- ObjectGenerationManagerModifier

void ObjectGenerationManagerModifier::Generate() {
  // The new handle replaces the previous one, so Clear reaches the latest copy only. A template of
  // the wrong kind makes the manager throw.
  if (generationManager) _generatedObject = generationManager->Generate(_template.Get());
}

void ObjectGenerationManagerModifier::Clear() {
  if (generationManager) generationManager->Clear(_generatedObject.Get());
}

void ObjectGenerationManagerModifier::Describe(platform::FieldVisitor& visitor) {
  platform::VisitField(visitor, "_template", _template);
}

// --- StartObjectGenerationManagerModifier

void StartObjectGenerationManagerModifier::OnCreated() {
  // Must run first, because it finds the manager whose event is connected below.
  ObjectGenerationManagerModifier::OnCreated();
  if (_generateAutomatically && generationManager) {
    armed_ = {generationManager->OnBeforeGenerate().Connect(this, &StartObjectGenerationManagerModifier::Generate)};
  }
}

// Disarmed, so the manager never calls a modifier that is gone.
void StartObjectGenerationManagerModifier::OnDestroyed() { armed_.Clear(); }

void StartObjectGenerationManagerModifier::Generate() {
  // Disarming has to come first: Generate(object) raises OnBeforeGenerate itself, so a still
  // connected handler would call itself without end. It also means that a call made by hand before
  // the first generation uses up the automatic one.
  armed_.Clear();
  ObjectGenerationManagerModifier::Generate();
}

void StartObjectGenerationManagerModifier::Describe(platform::FieldVisitor& visitor) {
  ObjectGenerationManagerModifier::Describe(visitor);
  platform::VisitField(visitor, "_generateAutomatically", _generateAutomatically);
}

// --- FinishObjectGenerationManagerModifier

void FinishObjectGenerationManagerModifier::Generate() {
  ObjectGenerationManagerModifier::Generate();
  if (!_stopEndlessGeneration) return;
  // Done after the copy is made. The endless modifier is looked up on this same scene object, and
  // without one there is nothing to stop.
  if (auto* endless = GetComponent<EndlessGenerationManagerModifier>()) endless->SetEnabled(false);
}

void FinishObjectGenerationManagerModifier::Describe(platform::FieldVisitor& visitor) {
  ObjectGenerationManagerModifier::Describe(visitor);
  platform::VisitField(visitor, "_stopEndlessGeneration", _stopEndlessGeneration);
}

}  // namespace Hypercasual::Core
