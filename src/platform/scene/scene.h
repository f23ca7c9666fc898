// A scene: the root objects of one loaded level of content.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/scene/scene_object.h"

namespace platform {

class World;

class Scene {
 public:
  Scene(World& world, std::string name) : world_(&world), name_(std::move(name)) {}
  Scene(const Scene&) = delete;
  ~Scene();

  const std::string& Name() const { return name_; }
  World& GetWorld() const { return *world_; }
  // False while the scene is being built: nothing in it gets calls yet.
  bool IsLoaded() const { return loaded_; }

  std::size_t RootCount() const { return roots_.size(); }
  SceneObject& Root(std::size_t index) const { return *roots_[index]; }
  // A new active top-level object.
  SceneObject& CreateObject(std::string name);
  // A top-level object or a descendant by path ("Track/Log"); null when missing.
  SceneObject* Find(std::string_view path) const;

 private:
  World* world_;
  std::string name_;
  bool loaded_ = false;
  std::vector<std::unique_ptr<SceneObject>> roots_;

  friend class World;
  friend class SceneObject;
};

}  // namespace platform
