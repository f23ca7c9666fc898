/*
 * Builds and edits the tree of scene objects, in which an object sits in one owning list: its
 * parent's children or its scene's roots; a template's top object belongs to its holder instead.
 * Edits put the links, owner and scene pointer in place first and tell the world last, so the
 * world sees a finished tree. In a template or a scene still loading, the same edits change data
 * only.
 */
#include "platform/scene/scene_object.h"

#include <atomic>
#include <cassert>

#include "platform/log.h"
#include "platform/scene/scene.h"
#include "platform/scene/world.h"

namespace platform {

SceneObject::SceneObject(std::string name) : Object(std::move(name)) { ComponentsChanged(); }

SceneObject::~SceneObject() {
  // Children first, then components: a component's destructor may still look at its object.
  children_.clear();
  components_.clear();
}

std::unique_ptr<SceneObject> SceneObject::CreateTemplate(std::string name) {
  return std::unique_ptr<SceneObject>(new SceneObject(std::move(name)));
}

void SceneObject::SetLayer(int layer) {
  assert(layer >= 0 && layer < 32);
  layer_ = layer;
}

bool SceneObject::IsLive() const { return scene_ && scene_->IsLoaded(); }

void SceneObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  // activeInHierarchy_ is not recomputed here, so the world receives the value from before the
  // change.
  if (IsLive()) scene_->GetWorld().OnActiveChanged(*this, activeInHierarchy_);
}

SceneObject& SceneObject::Root() {
  SceneObject* o = this;
  while (o->parent_) o = o->parent_;
  return *o;
}

int SceneObject::SiblingIndex() const {
  // A template's top object has no sibling list; its own children stand in, it is not found among
  // them, and the result is 0.
  const auto& siblings = parent_ ? parent_->children_ : (scene_ ? scene_->roots_ : children_);
  for (std::size_t i = 0; i < siblings.size(); ++i) {
    if (siblings[i].get() == this) return static_cast<int>(i);
  }
  return 0;
}

// The walk starts at the parent, so an object is not its own child; SetParent therefore tests that
// case separately.
bool SceneObject::IsChildOf(const SceneObject& ancestor) const {
  for (const SceneObject* o = parent_; o; o = o->parent_) {
    if (o == &ancestor) return true;
  }
  return false;
}

namespace {

void SetSceneOfTree(SceneObject& object, Scene* scene, void (*set)(SceneObject&, Scene*)) {
  set(object, scene);
  for (std::size_t i = 0; i < object.ChildCount(); ++i) SetSceneOfTree(object.Child(i), scene, set);
}

}  // namespace

void SceneObject::SetParent(SceneObject* parent, bool worldPositionStays) {
  if (parent == parent_) return;
  assert(parent != this && !(parent && parent->IsChildOf(*this)) && "an object cannot be its own ancestor");
  if (parent == nullptr && scene_ == nullptr) {
    assert(false && "a template's child has no scene to become top level in");
    return;
  }
  // World values depend on the parent chain, so they are read before the object is relinked.
  glm::vec3 position = transform_.Position();
  glm::quat rotation = transform_.Rotation();
  glm::vec3 scale = transform_.LossyScale();
  bool wasLive = IsLive();

  std::unique_ptr<SceneObject> self;
  auto take = [&](std::vector<std::unique_ptr<SceneObject>>& from) {
    for (auto it = from.begin(); it != from.end(); ++it) {
      if (it->get() == this) {
        // Ownership moves to `self` before the erase; erasing the list entry while it still owned
        // the object would destroy it.
        self = std::move(*it);
        from.erase(it);
        return;
      }
    }
  };
  if (parent_) {
    take(parent_->children_);
  } else if (scene_) {
    take(scene_->roots_);
  }
  assert(self && "a template's top object is owned by its holder and cannot be moved");
  if (!self) return;

  Scene* scene = parent ? parent->scene_ : scene_;
  parent_ = parent;
  if (parent) {
    parent->children_.push_back(std::move(self));
  } else {
    scene->roots_.push_back(std::move(self));
  }
  // Descendants carry their own scene pointer, so a change of scene must reach the whole subtree.
  if (scene != scene_) {
    SetSceneOfTree(*this, scene, [](SceneObject& o, Scene* s) { o.scene_ = s; });
  }

  if (worldPositionStays) {
    transform_.SetPosition(position);
    transform_.SetRotation(rotation);
    glm::vec3 parentScale = parent ? parent->transform_.LossyScale() : glm::vec3(1);
    for (int i = 0; i < 3; ++i) {
      // Turns world scale into local scale: 6 under a parent scale of 2 becomes 3. An axis where
      // the parent's scale is 0 skips the division and keeps the world value.
      if (parentScale[i] != 0) scale[i] /= parentScale[i];
    }
    transform_.SetLocalScale(scale);
  }

  if (IsLive() || wasLive) {
    assert(IsLive() && "a live object cannot move into a template");
    scene_->GetWorld().OnActiveChanged(*this, activeInHierarchy_);
  }
}

SceneObject& SceneObject::CreateChild(std::string name) {
  auto child = std::unique_ptr<SceneObject>(new SceneObject(std::move(name)));
  SceneObject& ref = *child;
  child->parent_ = this;
  child->scene_ = scene_;
  children_.push_back(std::move(child));
  if (IsLive()) scene_->GetWorld().OnActiveChanged(ref, false);
  return ref;
}

// Empty parts are skipped, so "Track//Log" equals "Track/Log" and an empty path returns this
// object. The first child with a matching name is followed, without backtracking to a later
// namesake.
SceneObject* SceneObject::Find(std::string_view path) const {
  const SceneObject* current = this;
  while (!path.empty()) {
    std::size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    if (part.empty()) continue;
    const SceneObject* next = nullptr;
    for (const auto& child : current->children_) {
      if (child->Name() == part) {
        next = child.get();
        break;
      }
    }
    if (!next) return nullptr;
    current = next;
  }
  return const_cast<SceneObject*>(current);
}

void SceneObject::ComponentsChanged() {
  // One counter serves all objects, which keeps versions distinct between them; relaxed order is
  // enough because only uniqueness matters.
  static std::atomic<std::uint64_t> next{1};
  componentsVersion_ = next.fetch_add(1, std::memory_order_relaxed);
}

Component& SceneObject::Attach(std::unique_ptr<Component> component) {
  Component& ref = *component;
  component->owner_ = this;
  components_.push_back(std::move(component));
  // The version changes before the world hears of the component, so anything cached under the old
  // version is already stale by then.
  ComponentsChanged();
  if (IsLive()) scene_->GetWorld().OnComponentAttached(ref);
  return ref;
}

std::string SceneObject::Path() const { return parent_ ? parent_->Path() + "/" + Name() : Name(); }

std::string SceneObject::DebugName() const { return Path(); }

}  // namespace platform
