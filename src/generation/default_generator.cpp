/*
 * Builds a chain of pieces by copying templates and joining each copy to the end of the one
 * before. Generate makes the copy, Place positions it and records its interval in
 * lastGeneratedEntity, and Generate then takes the new end point from that record. A spare marker
 * follows the end point, so the chain can go on after the last piece has been destroyed. OnCreated
 * must run first, as it makes that marker and any missing root.
 */
#include "generation/default_generator.h"

#include "platform/log.h"
#include "platform/scene/scene.h"
#include "platform/scene/world.h"

namespace Hypercasual::Core {

namespace {

platform::SceneObject& CreateTopLevel(const platform::Component& owner, std::string name) {
  platform::Scene* scene = owner.Owner().GetScene();
  return scene ? scene->CreateObject(std::move(name)) : platform::World::Current().CreateObject(std::move(name));
}

}  // namespace

glm::vec3 DefaultPositioner::Place(Data data) {
  platform::SceneObject& piece = *data.SceneObject;
  DefaultGenerator& generator = *data.Generator;
  DoublePointInterval interval = IntervalOf(piece);
  // Overwrites the generator's record, which is safe for the anchor below because data carries its
  // own copy of the previous interval.
  generator.lastGeneratedEntity = interval;

  glm::vec3 anchor;
  if (!data.PreviousGeneratedEntity) {
    anchor = generator.GetTransform().Position();
  } else if (!data.PreviousGeneratedEntity->Pivot || !data.PreviousGeneratedEntity->Ending) {
    // The previous piece is gone: continue from the remembered end point.
    DoublePointInterval remembered(generator.EndPoint().Owner());
    // EndPoint falls back to the spare marker here, which Generate left at the last ending
    // position.
    anchor = remembered.Ending->GetTransform().Position();
  } else {
    anchor = data.PreviousGeneratedEntity->Ending->GetTransform().Position();
  }
  // Puts the beginning marker, not the pivot, on the anchor. With the anchor at z = 10 and the
  // pivot 5 past the beginning, the piece is placed at z = 15.
  glm::vec3 placed = anchor + interval.VectorFromBeginningToPivot();
  piece.GetTransform().SetPosition(placed);
  return placed;
}

void DefaultGenerator::OnCreated() {
  if (!_root) {
    platform::SceneObject& root = CreateTopLevel(*this, "[Root] " + Owner().Name());
    root.GetTransform().SetPosition(GetTransform().Position());
    // The flag records ownership: OnDestroyed removes a root made here but leaves an authored one
    // alone.
    _root = &root;
    createdRoot = true;
  }
  _temporaryEndPoint = &CreateTopLevel(*this, "[End Point] " + Owner().Name());
}

void DefaultGenerator::OnDestroyed() {
  if (createdRoot && _root) platform::Destroy(*_root);
  if (_temporaryEndPoint) platform::Destroy(*_temporaryEndPoint);
}

platform::Transform& DefaultGenerator::EndPoint() {
  if (!_endPoint) _endPoint = _temporaryEndPoint;
  // Only if something else destroyed the spare marker.
  if (!_endPoint) return GetTransform();
  return _endPoint->GetTransform();
}

SceneObjectHandle DefaultGenerator::Generate(SceneObjectHandle entity) {
  if (!entity) {
    platform::Log::Error(Owner().Path() + ": DefaultGenerator has no template to copy", this);
    return {};
  }
  platform::SceneObject& copy = platform::World::Current().Instantiate(*entity, _root.Get(), true);
  positioner->Place(DefaultPositioner::Data(this, &copy, lastGeneratedEntity));
  if (collector) collector->Collect(copy);
  // Relies on Place having just stored this copy's interval.
  _endPoint = lastGeneratedEntity->Ending;
  // Without this the spare marker would stay behind, and a chain whose last piece was cleared
  // would resume from an old position.
  if (_temporaryEndPoint) _temporaryEndPoint->GetTransform().SetPosition(_endPoint->GetTransform().Position());
  return SceneObjectHandle(&copy);
}

void DefaultGenerator::ResetPosition() {
  // With no previous interval, Place anchors the next piece at the generator's transform.
  lastGeneratedEntity.reset();
  if (_endPoint) _endPoint->GetTransform().SetPosition(glm::vec3(0.0f));
  if (_temporaryEndPoint) _temporaryEndPoint->GetTransform().SetPosition(glm::vec3(0.0f));
}

void DefaultGenerator::Initialize() {
  // Created ahead of the base Initialize so that the positioner already exists when that runs.
  positioner.Reset(std::make_unique<DefaultPositioner>());
  Generator::Initialize();
}

void DefaultGenerator::Describe(platform::FieldVisitor& visitor) {
  Generator::Describe(visitor);
  platform::VisitField(visitor, "_root", _root);
}

void DefaultPositionerAdapter::Initialize(DefaultGenerator& generator) {
  Positioner.Reset(std::make_unique<DefaultPositioner>());
  Positioner->Initialize(generator);
}

}  // namespace Hypercasual::Core
