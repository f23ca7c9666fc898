// Scene objects: a name, tag, layer and active flag, a transform, children
// and components. An object owns its children and its components.
//
// An object that belongs to no scene is a template: its components get no
// engine calls, and copies of it are made with World::Instantiate.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/object.h"
#include "platform/scene/transform.h"

namespace platform {

class Scene;
class World;

class SceneObject final : public Object {
 public:
  static constexpr const char* DEFAULT_TAG = "Untagged";

  // A template object, outside every scene.
  static std::unique_ptr<SceneObject> CreateTemplate(std::string name);

  ~SceneObject() override;
  SceneObject(const SceneObject&) = delete;

  const std::string& Tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  // 0..31.
  int Layer() const { return layer_; }
  void SetLayer(int layer);

  bool ActiveSelf() const { return activeSelf_; }
  // Active itself and all its ancestors, in a loaded scene.
  bool ActiveInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  Transform& GetTransform() { return transform_; }
  const Transform& GetTransform() const { return transform_; }

  // The scene it belongs to; null for templates.
  Scene* GetScene() const { return scene_; }
  bool IsTemplate() const { return scene_ == nullptr; }
  // Whether its components receive engine calls.
  bool IsLive() const;

  SceneObject* Parent() const { return parent_; }
  SceneObject& Root();
  // Moves the object under `parent` (null: top level of its scene). With
  // `worldPositionStays` the world position, rotation and scale are kept.
  void SetParent(SceneObject* parent, bool worldPositionStays = true);
  std::size_t ChildCount() const { return children_.size(); }
  SceneObject& Child(std::size_t index) const { return *children_[index]; }
  int SiblingIndex() const;
  // A new child, active, with an identity local transform.
  SceneObject& CreateChild(std::string name);
  // A descendant by path of names from this object ("Track/Log"); null when missing.
  SceneObject* Find(std::string_view path) const;
  bool IsChildOf(const SceneObject& ancestor) const;

  template <class T, class... Args>
  T& AddComponent(Args&&... args);

  const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }
  // Changes whenever a component is added to or removed from this object,
  // and no two objects ever share a value: what is cached about an object's
  // components, keyed on it, cannot be taken for another object's.
  std::uint64_t ComponentsVersion() const { return componentsVersion_; }

  template <class T>
  T* GetComponent() const;
  template <class T>
  std::vector<T*> GetComponents() const;
  // On this object or its ancestors, nearest first; by default only on active objects.
  template <class T>
  T* GetComponentInParent(bool includeInactive = false) const;
  // On this object or its descendants, depth first; by default only on active objects.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

  std::string DebugName() const override;
  // "Root/Child/Name".
  std::string Path() const;

 private:
  explicit SceneObject(std::string name);

  Component& Attach(std::unique_ptr<Component> component);
  void ComponentsChanged();
  template <class T, class F>
  static bool VisitDepthFirst(const SceneObject& object, bool includeInactive, F&& visit);

  std::string tag_ = DEFAULT_TAG;
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool destroyRequested_ = false;
  Transform transform_{*this};
  Scene* scene_ = nullptr;
  SceneObject* parent_ = nullptr;
  std::vector<std::unique_ptr<SceneObject>> children_;
  std::vector<std::unique_ptr<Component>> components_;
  std::uint64_t componentsVersion_ = 0;

  friend class World;
  friend class Scene;
  friend class Component;
};

template <class T, class... Args>
T& SceneObject::AddComponent(Args&&... args) {
  static_assert(std::is_base_of_v<Component, T>, "components derive from platform::Component");
  auto component = std::make_unique<T>(std::forward<Args>(args)...);
  component->template BindType<T>();
  return static_cast<T&>(Attach(std::move(component)));
}

template <class T>
T* SceneObject::GetComponent() const {
  for (const auto& c : components_) {
    if (c->Alive()) {
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    }
  }
  return nullptr;
}

template <class T>
std::vector<T*> SceneObject::GetComponents() const {
  std::vector<T*> found;
  for (const auto& c : components_) {
    if (auto* t = dynamic_cast<T*>(c.get())) found.push_back(t);
  }
  return found;
}

template <class T>
T* SceneObject::GetComponentInParent(bool includeInactive) const {
  for (const SceneObject* o = this; o; o = o->parent_) {
    if (!includeInactive && !o->activeInHierarchy_) continue;
    if (T* t = o->GetComponent<T>()) return t;
  }
  return nullptr;
}

template <class T, class F>
bool SceneObject::VisitDepthFirst(const SceneObject& object, bool includeInactive, F&& visit) {
  if (!includeInactive && !object.activeInHierarchy_) return false;
  for (const auto& c : object.components_) {
    if (auto* t = dynamic_cast<T*>(c.get())) {
      if (visit(t)) return true;
    }
  }
  for (const auto& child : object.children_) {
    if (VisitDepthFirst<T>(*child, includeInactive, visit)) return true;
  }
  return false;
}

template <class T>
T* SceneObject::GetComponentInChildren(bool includeInactive) const {
  T* found = nullptr;
  VisitDepthFirst<T>(*this, includeInactive, [&](T* t) {
    found = t;
    return true;
  });
  return found;
}

template <class T>
std::vector<T*> SceneObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> found;
  VisitDepthFirst<T>(*this, includeInactive, [&](T* t) {
    found.push_back(t);
    return false;
  });
  return found;
}

template <class T>
T* Component::GetComponent() const {
  return Owner().GetComponent<T>();
}
template <class T>
T* Component::GetComponentInParent(bool includeInactive) const {
  return Owner().GetComponentInParent<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return Owner().GetComponentInChildren<T>(includeInactive);
}

}  // namespace platform
