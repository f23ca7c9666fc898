// Collectors keep generated objects in the order they were generated and are
// the ones that destroy them.
#pragma once

#include <vector>

#include "generation/generation_interfaces.h"
#include "platform/scene/component.h"

namespace Hypercasual::Core {

class Collector : public platform::Component {
 public:
  // The list itself, not a copy. Entries destroyed by anything else stay
  // in it, testing absent, until they are cleared.
  virtual std::vector<SceneObjectHandle>& Collection() = 0;
  virtual void Collect(platform::SceneObject& object) = 0;
  virtual void Clear() = 0;
  // `object` must be a scene object (anything else throws
  // std::invalid_argument); one that is not collected is left alone.
  virtual void Clear(platform::Object* object) = 0;
  virtual void ClearFirst() = 0;
  virtual void ClearLast() = 0;
  // None when nothing is collected.
  virtual SceneObjectHandle FirstCollectedEntity() const = 0;
  virtual SceneObjectHandle LastCollectedEntity() const = 0;
};

class DefaultCollector : public Collector {
 public:
  std::vector<SceneObjectHandle>& Collection() override { return collection; }
  // The same object may be collected twice.
  void Collect(platform::SceneObject& object) override;
  // Destroys every entry, first to last, then empties the list.
  void Clear() override;
  // Removes the first entry of `object` and destroys it, if it was listed.
  void Clear(platform::Object* object) override;
  void ClearFirst() override;
  void ClearLast() override;
  SceneObjectHandle FirstCollectedEntity() const override;
  SceneObjectHandle LastCollectedEntity() const override;

  void Describe(platform::FieldVisitor& visitor) override;

 private:
  // Hidden in the authoring tools.
  std::vector<SceneObjectHandle> collection;
};

}  // namespace Hypercasual::Core
