/*
 * Owns a scene's top-level objects and looks them up by path.
 */
#include "platform/scene/scene.h"

#include "platform/scene/world.h"

namespace platform {

Scene::~Scene() { roots_.clear(); }

SceneObject& Scene::CreateObject(std::string name) {
  auto object = SceneObject::CreateTemplate(std::move(name));
  SceneObject& ref = *object;
  object->scene_ = this;
  roots_.push_back(std::move(object));
  if (loaded_) world_->OnActiveChanged(ref, false);
  return ref;
}

// Only the first root with a matching name is searched, with no fallback to a later namesake.
// "Track/" yields Track itself, because the remaining path is empty.
SceneObject* Scene::Find(std::string_view path) const {
  std::size_t slash = path.find('/');
  std::string_view first = path.substr(0, slash);
  for (const auto& root : roots_) {
    if (root->Name() == first) {
      return slash == std::string_view::npos ? root.get() : root->Find(path.substr(slash + 1));
    }
  }
  return nullptr;
}

}  // namespace platform
