// Small components placed next to a generation manager that decide when it
// generates and clears. Each covers one policy; they combine freely.
#pragma once

#include "core/level_manager.h"
#include "generation/generation_interfaces.h"
#include "platform/event.h"
#include "platform/scene/component.h"

class GenerationManager;

namespace Hypercasual::Core {

class GenerationManagerModifier : public platform::Component {
 protected:
  // Finds the manager on its own scene object.
  void OnCreated() override;
  // The piece generation manager, for the policies that need one; null,
  // with an error naming `what`, when the manager is of another kind.
  ::GenerationManager* PieceManager(const char* what) const;

  platform::Handle<IGenerationManager> generationManager;
};

// A fixed number of pieces and a finishing piece per level: the first
// level's on the first frame, every later level's on its level init.
class AmountGenerationModifier : public GenerationManagerModifier {
 public:
  int NumberOfTemplates = 1;  // pieces per level, before the finishing piece
  bool GenerateFinish = true;

  // NumberOfTemplates generations, then the finishing piece if asked for.
  void Generate();

  void Describe(platform::FieldVisitor& visitor) override;

 protected:
  void OnEnabled() override;
  void OnDisabled() override;
  void OnFirstFrame() override { Generate(); }

 private:
  void OnLevelInit();
  void OnLevelComplete();

  // True until the first level complete.
  bool shouldGenerateOnStart = true;
  platform::Subscriptions subscriptions_;  // while enabled
};

// Clears everything the manager generated when it goes away.
class DestructionGenerationManagerModifier : public GenerationManagerModifier {
 public:
  void Describe(platform::FieldVisitor& visitor) override;

 protected:
  void OnDestroyed() override;

 private:
  bool _clear = true;
};

// Keeps the manager's end point at least Distance ahead of the followed target.
class EndlessGenerationManagerModifier : public GenerationManagerModifier {
 public:
  static constexpr float _MAX_REASONABLE_DISTANCE = 10000.0f;
  // A frame's generations stop here, and when one leaves the end point
  // where it was, so a set-up that cannot advance does not hang the frame.
  static constexpr int MAX_GENERATIONS_PER_FRAME = 256;

  float Distance() const { return _distance; }
  // Clamped to 0..10000.
  void SetDistance(float value);

  void Describe(platform::FieldVisitor& visitor) override;

 protected:
  void OnFrame() override;

 private:
  float _distance = 100;  // world units ahead of the target
  bool reportedStall = false;
};

// Generates one copy of its template, bypassing the provider.
class ObjectGenerationManagerModifier : public GenerationManagerModifier, public IGenerator<> {
 public:
  void Generate() override;
  virtual void Clear();

  platform::Object* GeneratedObject() const { return _generatedObject.Get(); }
  void SetTemplate(platform::SceneObject* value) { _template = value; }

  void Describe(platform::FieldVisitor& visitor) override;

 protected:
  SceneObjectHandle _template;  // set in the authoring tools
  platform::Handle<platform::Object> _generatedObject;
};

// The first object of the track: generated inside the first generation's
// OnBeforeGenerate, ahead of the pieces.
class StartObjectGenerationManagerModifier : public ObjectGenerationManagerModifier {
 public:
  void Generate() override;

  void Describe(platform::FieldVisitor& visitor) override;

 protected:
  void OnCreated() override;
  void OnDestroyed() override;

 private:
  bool _generateAutomatically = true;
  // On the manager's OnBeforeGenerate from creation to the first generation.
  platform::Subscriptions armed_;
};

// The last object of the track; stops the endless modifier beside it for good.
class FinishObjectGenerationManagerModifier : public ObjectGenerationManagerModifier {
 public:
  void Generate() override;

  void Describe(platform::FieldVisitor& visitor) override;

 private:
  bool _stopEndlessGeneration = true;
};

}  // namespace Hypercasual::Core
