/*
 * Holds generated objects as handles in a list, oldest at the front, and destroys them when they
 * are cleared. Collect appends, and the clearing methods take entries from the front, the back, by
 * identity or all together. Handles whose object has already gone are dropped without a second
 * destroy.
 */
#include "generation/collector.h"

#include <algorithm>
#include <stdexcept>

#include "platform/scene/world.h"

namespace Hypercasual::Core {

namespace {

void DestroyIfPresent(const SceneObjectHandle& entry) {
  if (platform::SceneObject* object = entry.Get()) platform::Destroy(*object);
}

}  // namespace

void DefaultCollector::Collect(platform::SceneObject& object) { collection.emplace_back(&object); }

void DefaultCollector::Clear() {
  for (const SceneObjectHandle& entry : collection) DestroyIfPresent(entry);
  collection.clear();
}

void DefaultCollector::Clear(platform::Object* object) {
  if (!object) return;
  auto* sceneObject = dynamic_cast<platform::SceneObject*>(object);
  if (!sceneObject) {
    // A wrong type is a caller's mistake and throws, while null or an unlisted object is quietly
    // ignored.
    throw std::invalid_argument("DefaultCollector.Clear: " + object->DebugName() + " is not a scene object");
  }
  // Absent entries read as null, so only a live entry can match.
  auto it = std::find_if(collection.begin(), collection.end(),
                         [sceneObject](const SceneObjectHandle& entry) { return entry.Get() == sceneObject; });
  if (it == collection.end()) return;
  // Just the first match goes: if the object was collected twice, the later entry stays in the
  // list.
  collection.erase(it);
  platform::Destroy(*sceneObject);
}

void DefaultCollector::ClearFirst() {
  if (collection.empty()) return;
  // The handle is copied because erasing the entry would leave a reference to it dangling.
  SceneObjectHandle first = collection.front();
  collection.erase(collection.begin());
  DestroyIfPresent(first);
}

void DefaultCollector::ClearLast() {
  if (collection.empty()) return;
  SceneObjectHandle last = collection.back();
  collection.pop_back();
  DestroyIfPresent(last);
}

SceneObjectHandle DefaultCollector::FirstCollectedEntity() const {
  // Calling front() on an empty vector is undefined, hence the empty handle.
  return collection.empty() ? SceneObjectHandle() : collection.front();
}

SceneObjectHandle DefaultCollector::LastCollectedEntity() const {
  return collection.empty() ? SceneObjectHandle() : collection.back();
}

void DefaultCollector::Describe(platform::FieldVisitor& visitor) {
  platform::VisitField(visitor, "collection", collection);
}

}  // namespace Hypercasual::Core
