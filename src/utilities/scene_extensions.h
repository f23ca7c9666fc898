// Searches over the objects of one loaded scene.
#pragma once

#include <vector>

#include "platform/scene/scene.h"
#include "platform/scene/scene_object.h"

namespace Hypercasual::Assistance {

class SceneExtensions {
 public:
  SceneExtensions() = delete;

  // The first component of type T found root by root, in the scene's order:
  // on the root itself (active or not), then on its active descendants,
  // depth first. Null when there is none.
  template <class T>
  static T* FindObjectOfType(const platform::Scene& scene) {
    for (std::size_t i = 0; i < scene.RootCount(); ++i) {
      platform::SceneObject& root = scene.Root(i);
      T* found = root.ActiveInHierarchy() ? root.GetComponentInChildren<T>() : root.GetComponent<T>();
      if (found) return found;
    }
    return nullptr;
  }

  // Every root object of the scene (active or not), then, root by root, the
  // active descendants of each, depth first. Each root is listed once.
  // `list` is cleared first.
  static void GetAllSceneObjects(const platform::Scene& scene, std::vector<platform::SceneObject*>& list) {
    list.clear();
    for (std::size_t i = 0; i < scene.RootCount(); ++i) list.push_back(&scene.Root(i));
    for (std::size_t i = 0; i < scene.RootCount(); ++i) AppendActiveDescendants(scene.Root(i), list);
  }
  static std::vector<platform::SceneObject*> GetAllSceneObjects(const platform::Scene& scene) {
    std::vector<platform::SceneObject*> list;
    GetAllSceneObjects(scene, list);
    return list;
  }

 private:
  static void AppendActiveDescendants(platform::SceneObject& object, std::vector<platform::SceneObject*>& list) {
    for (std::size_t i = 0; i < object.ChildCount(); ++i) {
      platform::SceneObject& child = object.Child(i);
      if (!child.ActiveInHierarchy()) continue;
      list.push_back(&child);
      AppendActiveDescendants(child, list);
    }
  }
};

}  // namespace Hypercasual::Assistance
