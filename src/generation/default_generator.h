// The piece chain's generator: copies a piece under its root and places it
// so that its beginning marker lies on the previous piece's ending marker.
#pragma once

#include <optional>

#include "generation/collector.h"
#include "generation/double_point_interval.h"
#include "generation/generator.h"

namespace Hypercasual::Core {

class DefaultGenerator;

// DefaultGenerator::DefaultPositioner::Data.
struct DefaultPositionerData {
  DefaultGenerator* Generator = nullptr;
  platform::SceneObject* SceneObject = nullptr;
  // None for the first piece after creation or a reset.
  std::optional<DoublePointInterval> PreviousGeneratedEntity;

  DefaultPositionerData(DefaultGenerator* generator, platform::SceneObject* sceneObject,
                        std::optional<DoublePointInterval> previous)
      : Generator(generator), SceneObject(sceneObject), PreviousGeneratedEntity(std::move(previous)) {}
};

// DefaultGenerator::DefaultPositioner.
class DefaultPositioner final : public IPositioner<DefaultPositionerData, DefaultGenerator> {
 public:
  using Data = DefaultPositionerData;

  glm::vec3 Place(Data data) override;
  void Initialize(DefaultGenerator& generator) override { (void)generator; }
};

class DefaultGenerator final : public Generator<DefaultGenerator, DefaultCollector, DefaultPositioner,
                                                DefaultPositioner::Data, SceneObjectHandle> {
 public:
  using DefaultPositioner = Hypercasual::Core::DefaultPositioner;

  DefaultGenerator() = default;
  // Keeps the authored root only; a copy makes its own root and markers.
  DefaultGenerator(const DefaultGenerator& other)
      : Generator(other), _root(other.createdRoot ? nullptr : other._root) {}

  // The current end point: the last piece's ending marker, or the spare
  // marker once that is gone.
  platform::Transform& EndPoint();
  platform::SceneObject* Root() const { return _root.Get(); }

  // None (with an error logged) when there is no template.
  SceneObjectHandle Generate(SceneObjectHandle entity) override;
  // The next piece starts again at the generator's own position.
  void ResetPosition() override;
  void Initialize() override;

  const std::optional<DoublePointInterval>& LastGeneratedEntity() const { return lastGeneratedEntity; }
  // The spare end marker.
  platform::SceneObject* TemporaryEndPoint() const { return _temporaryEndPoint.Get(); }

  void Describe(platform::FieldVisitor& visitor) override;

 protected:
  // Makes the root (when none is set) and the spare end marker.
  void OnCreated() override;
  // The root and spare marker it made go with it, and with the root the
  // pieces under it, rather than staying behind in the scene.
  void OnDestroyed() override;

 private:
  std::optional<DoublePointInterval> lastGeneratedEntity;
  SceneObjectHandle _temporaryEndPoint;
  SceneObjectHandle _endPoint;
  // Parent of every piece; set in the authoring tools, or made at creation.
  SceneObjectHandle _root;
  bool createdRoot = false;

  friend class Hypercasual::Core::DefaultPositioner;
};

// An asset that places for a default generator. Nothing in the game uses it.
class DefaultPositionerAdapter final
    : public PositionerAdapter<DefaultPositioner, DefaultPositioner::Data, DefaultGenerator> {
 public:
  // A fresh positioner, then handed the generator.
  void Initialize(DefaultGenerator& generator) override;
};

}  // namespace Hypercasual::Core
