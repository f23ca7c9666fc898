/*
 * Subscribes to its own OnBeforeGenerate, so generation from the provider and from a given
 * template both initialise the chain before copying.
 */
#include "generation/generation_manager.h"

void GenerationManager::OnCreated() {
  GenerationManagerBase::OnCreated();
  OnBeforeGenerate().Subscribe(this, &GenerationManager::InitializeIfNeeded);
}

void GenerationManager::InitializeIfNeeded() {
  if (isInitialized) return;
  // Set before the calls, so a generation started inside them does not initialise again.
  isInitialized = true;
  if (provider) provider->Initialize();
  if (generator) generator->Initialize();
}

GenerationManager::SceneObjectHandle GenerationManager::GenerateFinish() {
  platform::Handle<platform::Object> made = Generate(_finishTemplate.Get());
  return SceneObjectHandle(dynamic_cast<platform::SceneObject*>(made.Get()));
}

void GenerationManager::ResetGeneration() {
  // Both provider and generator must be set. Collected pieces stay, and isInitialized is
  // unchanged.
  provider->ResetState();
  generator->ResetPosition();
}

void GenerationManager::Describe(platform::FieldVisitor& visitor) {
  GenerationManagerBase::Describe(visitor);
  platform::VisitField(visitor, "_finishTemplate", _finishTemplate);
}
