/*
 * Runs the one current world: it owns the scenes with their object trees, advances the clocks and
 * makes the lifecycle calls on components. Activation first settles flags over a tree, then makes
 * creation and enable calls, which also put components on the lists that each frame walks. Frame
 * runs the physics steps, frame calls, routines and systems in a fixed order and then carries out
 * queued destruction. Destroy only queues, while the "now" methods make the final calls, clear the
 * list entries and free the memory. Time and Application forward to this world.
 */
#include "platform/scene/world.h"

#include <algorithm>
#include <atomic>
#include <cassert>
#include <chrono>
#include <cmath>
#include <unordered_map>

#include "logjam/config.h"
#include "platform/debug_draw.h"
#include "platform/log.h"
#include "platform/random.h"

namespace platform {
namespace {

// Set by the constructor and cleared at the end of the destructor; the world is not owned through
// it.
World* g_current = nullptr;

// Re-points handles that refer into the original tree at the matching copies.
class RemapVisitor final : public FieldVisitor {
 public:
  explicit RemapVisitor(const std::unordered_map<const Object*, Object*>& map) : map_(map) {}
  void VisitHandle(const char* name, HandleBase& handle, const HandleKind& kind) override {
    (void)name;
    // A target outside the copied tree isn't in the map, so its handle keeps pointing where it
    // did.
    Object* target = handle.GetObject();
    if (!target) return;
    auto it = map_.find(target);
    if (it != map_.end()) kind.assign(handle, it->second);
  }

 private:
  const std::unordered_map<const Object*, Object*>& map_;
};

}  // namespace

// --- Construction

World::World(WorldSettings settings)
    : preferences_(settings.preferences ? std::move(settings.preferences) : std::make_shared<PreferenceStore>()),
      developmentBuild_(settings.developmentBuild.value_or(config::kDevelopmentBuild)) {
  assert(!g_current && "only one world exists at a time");
  g_current = this;
  Random::InitState(settings.seed);
}

World::~World() {
  // Quit has already unloaded the scenes and saved the preferences, so both are skipped after it.
  if (!quit_) {
    // Torn down without quitting (a test ending): destruction calls, no quit calls.
    while (!scenes_.empty()) UnloadScene(*scenes_.back());
    // Comes after the unloading because destruction calls may still change preferences.
    if (preferences_->HasPendingChanges()) preferences_->Flush();
  }
  // Released while g_current is still set, so code that runs on their release can reach the world.
  routines_.clear();
  g_current = nullptr;
}

// Hands out 0, 1, 2 and so on for the whole process; a new world doesn't start the count again.
std::size_t World::NextStaticsSlot() {
  static std::atomic<std::size_t> next{0};
  return next++;
}

World& World::Current() {
  assert(g_current && "no world exists");
  return *g_current;
}

// For callers that may run without a world, such as Application::IsDevelopmentBuild; Current
// asserts instead.
World* World::CurrentOrNull() { return g_current; }

// --- Scenes

Scene& World::CreateScene(std::string name) {
  scenes_.push_back(std::make_unique<Scene>(*this, std::move(name)));
  Scene& scene = *scenes_.back();
  // There is no build step to wait for, so the scene counts as loaded at once.
  scene.loaded_ = true;
  if (!activeScene_) activeScene_ = &scene;
  return scene;
}

// Unloads the old scenes in Single mode, fills the new one through `build`, then activates
// everything in one go. Creation calls therefore meet a complete scene.
Scene& World::LoadScene(std::string name, const std::function<void(Scene&)>& build, LoadMode mode) {
  if (mode == LoadMode::Single) {
    // Collected first, because UnloadScene erases from scenes_ and would upset a loop over it.
    std::vector<Scene*> old;
    for (auto& s : scenes_) {
      if (s.get() != keptScene_) old.push_back(s.get());
    }
    for (Scene* s : old) UnloadScene(*s);
  }
  scenes_.push_back(std::make_unique<Scene>(*this, std::move(name)));
  Scene& scene = *scenes_.back();
  // Read after the unloading, so it can't name a scene that was just freed there.
  Scene* previousActive = activeScene_;
  // Active during the build, so that World::CreateObject puts its objects in this scene.
  activeScene_ = &scene;
  build(scene);
  scene.loaded_ = true;
  // An additive load gives the active place back; if no scene was active, the new one keeps it.
  if (mode == LoadMode::Additive && previousActive) activeScene_ = previousActive;

  // Settle every flag before any call, so a creation call that looks for a
  // service later in the scene finds it.
  std::vector<SceneObject*> changed;
  for (auto& root : scene.roots_) SettleActive(*root, true, changed);
  // Objects kept across loads while the scene was being built go live with it.
  if (keptScene_ && keptScene_ != &scene) {
    for (auto& root : keptScene_->roots_) SettleActive(*root, true, changed);
  }
  for (std::size_t i = 0; i < changed.size(); ++i) {
    SceneObject* o = changed[i];
    // Systems hear of an object before its own components get their calls.
    for (FrameSystem* s : systems_) s->OnActiveChanged(*o);
    // Walked by index, since a creation call may add components and move the vector. One added
    // that way may already have had its calls; the flags in CallCreateAndEnable stop a repeat.
    for (std::size_t k = 0; k < o->components_.size(); ++k) CallCreateAndEnable(*o->components_[k]);
  }
  return scene;
}

// Makes the destruction calls for every root, then frees the scene, so the reference is dead on
// return. Roots that those calls add are destroyed by the same loop.
void World::UnloadScene(Scene& scene) {
  // Destroy from the last root so indices stay valid while calls run.
  while (!scene.roots_.empty()) DestroyNow(*scene.roots_.back());
  if (&scene == activeScene_) activeScene_ = nullptr;
  if (&scene == keptScene_) keptScene_ = nullptr;
  auto it = std::find_if(scenes_.begin(), scenes_.end(), [&](auto& s) { return s.get() == &scene; });
  if (it != scenes_.end()) scenes_.erase(it);
  // The first remaining scene other than the kept one takes over. With none left, activeScene_
  // stays null until ActiveScene creates one.
  if (!activeScene_) {
    for (auto& s : scenes_) {
      if (s.get() != keptScene_) {
        activeScene_ = s.get();
        break;
      }
    }
  }
}

// With duplicate names the earliest scene in the list wins; null when none matches.
Scene* World::FindScene(std::string_view name) const {
  for (auto& s : scenes_) {
    if (s->Name() == name) return s.get();
  }
  return nullptr;
}

// Creates an empty scene when none is active, so objects can be made before any load.
Scene& World::ActiveScene() {
  if (!activeScene_) CreateScene("Main");
  if (!activeScene_) activeScene_ = scenes_.back().get();
  return *activeScene_;
}

void World::SetActiveScene(Scene& scene) { activeScene_ = &scene; }

std::vector<Scene*> World::Scenes() const {
  std::vector<Scene*> list;
  for (auto& s : scenes_) list.push_back(s.get());
  return list;
}

Scene& World::KeptScene() {
  if (!keptScene_) {
    // CreateScene makes the new scene active when there is none. Restoring the old value, even
    // null, keeps new objects out of the kept scene.
    Scene* previous = activeScene_;
    keptScene_ = &CreateScene("KeptAcrossLoads");
    activeScene_ = previous;
  }
  return *keptScene_;
}

void World::KeepAcrossLoads(SceneObject& object) {
  if (object.parent_) {
    Log::Warning("only top-level objects can be kept across scene loads", &object);
    return;
  }
  Scene& kept = KeptScene();
  // Nothing to do for an object already kept or one that belongs to no scene.
  if (object.scene_ == &kept || !object.scene_) return;
  // Only ownership moves here: no disable or destruction call runs, and the active flags stay as
  // they were.
  std::unique_ptr<SceneObject> owned = Detach(object);
  kept.roots_.push_back(std::move(owned));
  std::vector<SceneObject*> stack{&object};
  while (!stack.empty()) {
    SceneObject* o = stack.back();
    stack.pop_back();
    // Each object stores its scene, so the whole subtree has to be updated.
    o->scene_ = &kept;
    for (auto& c : o->children_) stack.push_back(c.get());
  }
}

// Takes the object out of its parent's or scene's list and hands over ownership; dropping the
// result frees the object. A top-level object needs a scene, since its list is found there.
std::unique_ptr<SceneObject> World::Detach(SceneObject& object) {
  auto& list = object.parent_ ? object.parent_->children_ : object.scene_->roots_;
  for (auto it = list.begin(); it != list.end(); ++it) {
    if (it->get() == &object) {
      std::unique_ptr<SceneObject> owned = std::move(*it);
      list.erase(it);
      object.parent_ = nullptr;
      return owned;
    }
  }
  assert(false && "object not found under its parent");
  return nullptr;
}

SceneObject& World::CreateObject(std::string name) { return ActiveScene().CreateObject(std::move(name)); }

// --- Copies

namespace {

// The object itself, without components or children.
std::unique_ptr<SceneObject> CloneObject(const SceneObject& source, std::unordered_map<const Object*, Object*>& map) {
  auto copy = SceneObject::CreateTemplate(source.Name());
  copy->SetTag(source.Tag());
  copy->SetLayer(source.Layer());
  copy->SetActive(source.ActiveSelf());
  Transform& t = copy->GetTransform();
  t.SetLocalPosition(source.GetTransform().LocalPosition());
  t.SetLocalRotation(source.GetTransform().LocalRotation());
  t.SetLocalScale(source.GetTransform().LocalScale());
  // Lets the remap pass turn handles to the source object into handles to its copy.
  map[&source] = copy.get();
  return copy;
}

}  // namespace

// Works in two passes. A handle may point to something later in the tree, which has no copy yet
// when its holder is cloned, so handles are re-pointed only once the map is complete.
std::unique_ptr<SceneObject> World::CopyTree(const SceneObject& original) {
  std::unordered_map<const Object*, Object*> map;
  std::vector<Component*> copies;

  // Builds the copy detached from every scene, so that no call runs before
  // the whole tree exists and its references are re-pointed.
  std::function<std::unique_ptr<SceneObject>(const SceneObject&)> clone = [&](const SceneObject& source) {
    auto copy = CloneObject(source, map);
    for (const auto& c : source.components_) {
      std::unique_ptr<Component> cc = c->Clone();
      // The copy goes straight into components_ without AddComponent, so these fields are carried
      // over by hand.
      cc->cloner_ = c->cloner_;
      cc->cppType_ = c->cppType_;
      cc->stepCalls_ = c->stepCalls_;
      cc->owner_ = copy.get();
      map[c.get()] = cc.get();
      copies.push_back(cc.get());
      copy->components_.push_back(std::move(cc));
    }
    // Needed after components_ is changed directly, as DestroyComponentNow also does.
    copy->ComponentsChanged();
    for (const auto& child : source.children_) {
      auto childCopy = clone(*child);
      // Linked by hand rather than through SetParent, so nothing reacts to a half-built tree.
      childCopy->parent_ = copy.get();
      copy->children_.push_back(std::move(childCopy));
    }
    return copy;
  };
  std::unique_ptr<SceneObject> root = clone(original);
  RemapVisitor remap(map);
  for (Component* c : copies) c->Describe(remap);
  return root;
}

std::unique_ptr<SceneObject> World::CopyAsTemplate(const SceneObject& original) { return CopyTree(original); }

SceneObject& World::CopyAsTemplate(const SceneObject& original, SceneObject& parent) {
  assert(parent.IsTemplate() && "a template copy goes under a template");
  std::unique_ptr<SceneObject> root = CopyTree(original);
  // Stays valid after the move below, which passes on the pointer and leaves the object where it
  // is.
  SceneObject& ref = *root;
  ref.parent_ = &parent;
  parent.children_.push_back(std::move(root));
  return ref;
}

SceneObject& World::Instantiate(const SceneObject& original, SceneObject* parent, bool worldPositionStays) {
  std::unique_ptr<SceneObject> root = CopyTree(original);
  SceneObject& ref = *root;
  glm::vec3 worldPosition = original.GetTransform().Position();
  glm::quat worldRotation = original.GetTransform().Rotation();
  // Under a parent the copy takes the parent's scene, even when that is null; otherwise it goes to
  // the active one.
  Scene* scene = parent ? parent->scene_ : &ActiveScene();
  std::vector<SceneObject*> stack{&ref};
  while (!stack.empty()) {
    SceneObject* o = stack.back();
    stack.pop_back();
    o->scene_ = scene;
    for (auto& c : o->children_) stack.push_back(c.get());
  }
  ref.parent_ = parent;
  if (parent) {
    parent->children_.push_back(std::move(root));
  } else if (scene) {
    scene->roots_.push_back(std::move(root));
  }
  // The copied local values would mean another place under this parent. For an original at world
  // (5, 0, 0) and a plain parent at (3, 0, 0), the local position becomes (2, 0, 0).
  if (worldPositionStays && parent) {
    ref.GetTransform().SetPosition(worldPosition);
    ref.GetTransform().SetRotation(worldRotation);
  }
  // Comes last, so the first calls see the copy linked and placed.
  if (ref.IsLive()) OnActiveChanged(ref, false);
  return ref;
}

SceneObject& World::Instantiate(const SceneObject& original, const glm::vec3& position, const glm::quat& rotation,
                                SceneObject* parent) {
  // Placed before it goes live, so creation calls already see the final place.
  bool wasActive = original.ActiveSelf();
  // The copy takes over this flag, so it starts switched off and the inner Instantiate makes no
  // calls for it. The original gets its own value back straight after, and SetActive below brings
  // the copy to life.
  const_cast<SceneObject&>(original).activeSelf_ = false;
  SceneObject& copy = Instantiate(original, parent, false);
  const_cast<SceneObject&>(original).activeSelf_ = wasActive;
  copy.GetTransform().SetPosition(position);
  copy.GetTransform().SetRotation(rotation);
  copy.SetActive(wasActive);
  return copy;
}

// --- Activation and calls

void World::SettleActive(SceneObject& object, bool parentActive, std::vector<SceneObject*>& changed) {
  // Active means switched on, live and under an active parent. Only objects whose state really
  // changes are recorded, parents before children. Switching off a parent whose child was already
  // off records just the parent.
  bool active = parentActive && object.activeSelf_ && object.IsLive();
  if (active != object.activeInHierarchy_) {
    object.activeInHierarchy_ = active;
    changed.push_back(&object);
  }
  for (auto& child : object.children_) SettleActive(*child, active, changed);
}

void World::OnActiveChanged(SceneObject& root, bool wasActive) {
  (void)wasActive;
  // A top-level object has nothing above it that could hold it inactive.
  bool parentActive = root.parent_ ? root.parent_->activeInHierarchy_ : true;
  std::vector<SceneObject*> changed;
  SettleActive(root, parentActive, changed);
  for (SceneObject* o : changed) {
    for (FrameSystem* s : systems_) s->OnActiveChanged(*o);
    // Reads the flag as it is now, since a call made for an earlier object may have switched this
    // one again.
    if (o->activeInHierarchy_) {
      for (std::size_t k = 0; k < o->components_.size(); ++k) CallCreateAndEnable(*o->components_[k]);
    } else {
      Deactivated(*o);
    }
  }
}

void World::OnComponentAttached(Component& component) {
  // On an inactive object the component waits; its calls come when the object is activated.
  if (component.owner_->activeInHierarchy_) CallCreateAndEnable(component);
}

// May be called repeatedly: separate flags for creation, enabling and first-frame queueing let
// each stage run only when it is due.
void World::CallCreateAndEnable(Component& c) {
  if (!c.Alive() || c.destroyRequested_ || !c.owner_->activeInHierarchy_) return;
  if (!c.created_) {
    // Set before OnCreated, so that a nested activation doesn't create the component twice.
    c.created_ = true;
    // The stored position lets Unlist clear the entry without a search.
    c.callIndex_ = static_cast<int>(callList_.items.size());
    callList_.items.push_back(&c);
    for (int k = 0; k < Component::STEP_CALLS; ++k) {
      // One bit for each kind of call: a stepCalls_ of 5 (binary 101) joins lists 0 and 2, so
      // components without a call cost its walk nothing.
      if (!(c.stepCalls_ & (1 << k))) continue;
      c.stepIndex_[k] = static_cast<int>(stepLists_[k].items.size());
      stepLists_[k].items.push_back(&c);
    }
    c.OnCreated();
    // OnCreated may have switched the object off; enabling then waits for the next activation.
    if (!c.owner_->activeInHierarchy_) return;
  }
  // enabledCalled_ pairs the calls: OnDisabled comes only after an OnEnabled.
  if (c.enabled_ && !c.enabledCalled_) {
    c.enabledCalled_ = true;
    c.OnEnabled();
  }
  // Queued at most once at a time, and no longer once started. The queue holds handles, so a
  // component destroyed before its first frame reads as null.
  if (c.enabled_ && !c.started_ && !c.startQueued_) {
    c.startQueued_ = true;
    pendingFirstFrame_.emplace_back(&c);
  }
}

// Leaves created_ and started_ set, so a later activation repeats OnEnabled but neither OnCreated
// nor OnFirstFrame. Routines end here and aren't resumed.
void World::Deactivated(SceneObject& object) {
  for (std::size_t k = 0; k < object.components_.size(); ++k) {
    Component& c = *object.components_[k];
    if (c.enabledCalled_) {
      c.enabledCalled_ = false;
      c.OnDisabled();
    }
    c.EndRoutines();
  }
}

void World::RunFirstFrames() {
  if (pendingFirstFrame_.empty()) return;
  std::vector<Handle<Component>> pending;
  // Swapped out first, so components queued by these calls land in a fresh list and wait for the
  // next run.
  pending.swap(pendingFirstFrame_);
  for (auto& h : pending) {
    Component* c = h.Get();
    if (!c) continue;
    // Cleared even when the component is skipped below, so that enabling it later can queue it
    // again.
    c->startQueued_ = false;
    if (c->started_ || !c->IsActiveAndEnabled()) continue;
    c->started_ = true;
    c->OnFirstFrame();
  }
}

template <class F>
void World::ForEachListed(Component::StepCall step, F&& call) {
  // Walked by index, as the calls may append and move the storage. Entries keep their places
  // because compaction waits until the end of the frame.
  const std::vector<Component*>& list = stepLists_[step].items;
  // Components created during the walk are appended and wait for the next one.
  std::size_t count = list.size();
  for (std::size_t i = 0; i < count; ++i) {
    Component* c = list[i];
    // Null entries are components removed since the last compaction. Requiring started_ keeps
    // OnFirstFrame ahead of any step call.
    if (c && c->started_ && c->enabled_ && c->owner_->activeInHierarchy_) call(*c);
  }
}

template <class F>
void World::ForEachOn(SceneObject& object, F&& call) {
  for (std::size_t k = 0; k < object.components_.size(); ++k) {
    Component& c = *object.components_[k];
    // Asks for created_ rather than started_, so a trigger or collision call can come before
    // OnFirstFrame.
    if (c.enabled_ && c.created_ && object.activeInHierarchy_) call(c);
  }
}

// --- Routines

void World::StartRoutine(Component& owner, std::shared_ptr<RoutineState> state) {
  (void)owner;
  // The routine runs at once up to its first wait, not from the next frame.
  routines_.push_back(state);
  Resume(*state);
}

bool World::Resume(RoutineState& state) {
  // Tells RunRoutines to pass over a routine whose code is already running.
  state.executing = true;
  try {
    state.handle.resume();
  } catch (...) {
    state.executing = false;
    // A routine that throws is finished; the exception goes on to whoever resumed it.
    state.Destroy();
    throw;
  }
  state.executing = false;
  // A stop requested while the routine was running is carried out here, once its code has returned
  // control.
  if (state.stopRequested || state.handle.done()) {
    state.Destroy();
    return false;
  }
  const Wait& wait = state.handle.promise().wait;
  // The next frame: the one after this, or, between frames, the coming one.
  state.waitFrame = inFrame_ ? frameCount_ + 1 : frameCount_;
  if (std::holds_alternative<WaitSeconds>(wait)) {
    // Stored as a clock reading: a wait of 2 seconds begun at 10 ends at 12. waitFrame applies as
    // well, so even a wait of 0 lasts until the next frame.
    state.waitUntil = gameTime_ + std::get<WaitSeconds>(wait).seconds;
  } else if (std::holds_alternative<WaitRealSeconds>(wait)) {
    state.waitUntil = realTime_ + std::get<WaitRealSeconds>(wait).seconds;
  } else if (std::holds_alternative<WaitEndOfFrame>(wait)) {
    // A wait begun before this frame's end resumes at it; one begun at the end, at the next.
    state.waitFrame = inEndOfFrame_ ? frameCount_ + 1 : frameCount_;
  }
  return true;
}

void World::RunRoutines(bool endOfFrame) {
  inEndOfFrame_ = endOfFrame;
  // Clocks are compared with a small tolerance so that sums of frame times
  // that should meet a wait exactly do not miss it by a rounding error.
  constexpr double kEpsilon = 1e-6;
  // Routines started during this pass are left for a later one.
  std::size_t count = routines_.size();
  for (std::size_t i = 0; i < count; ++i) {
    // This copy keeps the state alive, since resuming may start routines and move the vector's
    // contents.
    std::shared_ptr<RoutineState> state = routines_[i];
    if (!state->running || state->executing || frameCount_ < state->waitFrame) continue;
    const Wait& wait = state->handle.promise().wait;
    bool ready = false;
    if (std::holds_alternative<WaitEndOfFrame>(wait)) {
      // The end-of-frame pass resumes only this kind of wait, and the normal pass leaves it alone.
      ready = endOfFrame;
    } else if (endOfFrame) {
      ready = false;
    } else if (std::holds_alternative<WaitSeconds>(wait)) {
      ready = gameTime_ + kEpsilon >= state->waitUntil;
    } else if (std::holds_alternative<WaitRealSeconds>(wait)) {
      ready = realTime_ + kEpsilon >= state->waitUntil;
    } else if (std::holds_alternative<NextFrame>(wait)) {
      ready = true;
    } else {
      const auto& done = std::get<WaitUntil>(wait).done;
      // A wait without a condition counts as met.
      ready = !done || done();
    }
    // The condition is outside code and may have stopped this routine, so running is checked
    // again.
    if (ready && state->running) Resume(*state);
  }
  inEndOfFrame_ = false;
  // Finished routines are removed only after the loop, so its indices stay correct.
  routines_.erase(std::remove_if(routines_.begin(), routines_.end(), [](auto& s) { return !s->running; }),
                  routines_.end());
}

// --- Destruction

void World::Destroy(SceneObject& object) {
  if (!object.IsLive()) {
    assert(false && "templates are freed by their holder, not destroyed");
    return;
  }
  if (object.destroyRequested_) return;
  // Blocks a second request. The object stays in place until the queue runs: after the current
  // physics step if asked during one, otherwise at the end of the frame.
  object.destroyRequested_ = true;
  destroyObjects_.emplace_back(&object);
}

void World::Destroy(Component& component) {
  if (component.destroyRequested_) return;
  component.destroyRequested_ = true;
  destroyComponents_.emplace_back(&component);
}

// Frees the object before returning, so the caller must not use the reference afterwards.
void World::DestroyImmediate(SceneObject& object) { DestroyNow(object); }

void World::DestroyImmediate(Component& component) { DestroyComponentNow(component, true); }

void World::ProcessDestroyQueue() {
  // Destruction calls may ask for more destruction; it happens in the same pass.
  while (!destroyObjects_.empty() || !destroyComponents_.empty()) {
    std::vector<Handle<SceneObject>> objects;
    // Swapped out because destruction calls may add to the queue during this loop.
    objects.swap(destroyObjects_);
    for (auto& h : objects) {
      // If a parent and its child are both queued, destroying the parent frees the child, whose
      // handle then gives null.
      if (SceneObject* o = h.Get()) DestroyNow(*o);
    }
    std::vector<Handle<Component>> components;
    components.swap(destroyComponents_);
    for (auto& h : components) {
      if (Component* c = h.Get()) DestroyComponentNow(*c, true);
    }
  }
}

// All components of an object are disabled before the first is destroyed, so an OnDestroyed call
// meets none still enabled. Parents go before children.
void World::CallDisableDestroy(SceneObject& object) {
  object.destroyRequested_ = true;
  for (std::size_t k = 0; k < object.components_.size(); ++k) {
    Component& c = *object.components_[k];
    if (c.enabledCalled_) {
      c.enabledCalled_ = false;
      c.OnDisabled();
    }
  }
  for (std::size_t k = 0; k < object.components_.size(); ++k) {
    Component& c = *object.components_[k];
    c.destroyRequested_ = true;
    // A component that was never created, because its object was never active, gets no destruction
    // call.
    if (c.created_) c.OnDestroyed();
  }
  for (std::size_t i = 0; i < object.children_.size(); ++i) CallDisableDestroy(*object.children_[i]);
}

void World::DestroyNow(SceneObject& object) {
  // The calls below may destroy this same object at once; the handle shows whether it still
  // exists.
  Handle<SceneObject> alive(&object);
  CallDisableDestroy(object);
  if (!alive) return;
  // A second walk, made once the whole tree has had its calls, so those calls still find the tree
  // intact.
  std::vector<SceneObject*> stack{&object};
  while (!stack.empty()) {
    SceneObject* o = stack.back();
    stack.pop_back();
    for (FrameSystem* s : systems_) s->OnDestroying(*o);
    for (auto& c : o->components_) {
      for (FrameSystem* s : systems_) s->OnDestroying(*c);
      c->EndRoutines();
      // Must come before the memory is freed, or the next list walk would follow a dead pointer.
      Unlist(*c);
    }
    o->activeInHierarchy_ = false;
    for (auto& child : o->children_) stack.push_back(child.get());
  }
  std::unique_ptr<SceneObject> owned = Detach(object);
  owned.reset();
}

void World::DestroyComponentNow(Component& component, bool removeFromOwner) {
  // OnDisabled or OnDestroyed may already have freed this component, in which case nothing is left
  // to do.
  Handle<Component> alive(&component);
  component.destroyRequested_ = true;
  if (component.enabledCalled_) {
    component.enabledCalled_ = false;
    component.OnDisabled();
  }
  if (component.created_) component.OnDestroyed();
  if (!alive) return;
  for (FrameSystem* s : systems_) s->OnDestroying(component);
  component.EndRoutines();
  Unlist(component);
  if (removeFromOwner) {
    auto& list = component.owner_->components_;
    for (auto it = list.begin(); it != list.end(); ++it) {
      if (it->get() == &component) {
        // Holds the component until the list and its owner are up to date, so its destructor runs
        // last.
        std::unique_ptr<Component> owned = std::move(*it);
        list.erase(it);
        component.owner_->ComponentsChanged();
        break;
      }
    }
  }
}

namespace {

// Leaves a null instead of erasing, so that a walk in progress keeps its positions. An index of -1
// means not listed, which makes a second call harmless.
void Unlisted(std::vector<Component*>& list, std::size_t& holes, int& index) {
  if (index < 0) return;
  list[static_cast<std::size_t>(index)] = nullptr;
  index = -1;
  ++holes;
}

// Closes the holes, keeping the order; `index` is where a component keeps its place.
template <class Index>
void Compact(std::vector<Component*>& list, std::size_t& holes, Index index) {
  // Waits until holes clearly outweigh entries, so the copying stays rare: a list of 100 needs 58
  // holes, and one shorter than 16 is left alone.
  if (holes * 2 < list.size() + 16) return;
  std::size_t out = 0;
  for (Component* c : list) {
    if (!c) continue;
    index(*c) = static_cast<int>(out);
    // Writing in place works because `out` can't get ahead of the element being read.
    list[out++] = c;
  }
  list.resize(out);
  holes = 0;
}

}  // namespace

void World::Unlist(Component& component) {
  Unlisted(callList_.items, callList_.holes, component.callIndex_);
  for (int k = 0; k < Component::STEP_CALLS; ++k)
    Unlisted(stepLists_[k].items, stepLists_[k].holes, component.stepIndex_[k]);
}

// Moves entries, so it must not run during a walk of these lists; Frame calls it after its own
// walks are over.
void World::CompactCallList() {
  Compact(callList_.items, callList_.holes, [](Component& c) -> int& { return c.callIndex_; });
  for (int k = 0; k < Component::STEP_CALLS; ++k) {
    Compact(stepLists_[k].items, stepLists_[k].holes, [k](Component& c) -> int& { return c.stepIndex_[k]; });
  }
}

// --- Frames

void World::AddSystem(FrameSystem* system) { systems_.push_back(system); }

// Systems are held as plain pointers and not freed here. One must be removed before it is
// destroyed, or the next phase would call it.
void World::RemoveSystem(FrameSystem* system) {
  systems_.erase(std::remove(systems_.begin(), systems_.end(), system), systems_.end());
}

void World::Phase(FramePhase phase, float dt) {
  // Systems run in the order they were added, and one added during a phase still takes part in it.
  for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->OnPhase(phase, dt);
}

// The order matters: input comes before physics, physics before frame calls, those before routines
// and tweens, and rendering after everything that moves objects. Queued destruction waits until
// nearly the end, so objects stay in place throughout.
void World::Frame(float dt) {
  assert(!quit_ && "the world has quit");
  if (quit_) return;
  // Written this way round so that NaN also becomes 0.
  if (!(dt >= 0)) dt = 0;
  using Clock = std::chrono::steady_clock;
  // Read once, so a request made during the frame can't produce a timing with no start.
  const bool timed = frameTimingRequests_ > 0;
  auto mark = [timed] { return timed ? Clock::now() : Clock::time_point{}; };
  const Clock::time_point frameStart = mark();
  inFrame_ = true;
  unscaledDeltaTime_ = dt;
  realTime_ += dt;
  // Only the game clock is capped. A 1 second hitch at time scale 2 adds 1 to real time but 0.25 *
  // 2 = 0.5 to game time.
  deltaTime_ = std::min(dt, Time::MAXIMUM_DELTA_TIME) * timeScale_;
  gameTime_ += deltaTime_;

  Phase(FramePhase::Input, deltaTime_);
  // Also for the components those calls make (a scene they load): at a rate
  // where this frame holds no step they would have theirs before the first
  // step too.
  while (!pendingFirstFrame_.empty()) RunFirstFrames();

  const Clock::time_point physicsStart = mark();
  // Game time not yet simulated carries over. A frame of 0.05 runs two steps of 0.02 and leaves
  // 0.01; the next such frame has 0.06 and runs three.
  physicsAccumulator_ += deltaTime_;
  // The tolerance keeps a rounding error from pushing a due step into the next frame.
  auto stepDue = [this] { return physicsAccumulator_ + 1e-6f >= Time::FIXED_DELTA_TIME; };
  while (stepDue()) {
    physicsAccumulator_ -= Time::FIXED_DELTA_TIME;
    // Requests from before the step keep to the end of the frame.
    std::vector<Handle<SceneObject>> heldObjects;
    std::vector<Handle<Component>> heldComponents;
    // Set aside so that ProcessDestroyQueue below sees only what this step asked for. The swaps
    // after it put the earlier requests back into the emptied queues.
    heldObjects.swap(destroyObjects_);
    heldComponents.swap(destroyComponents_);
    inPhysicsStep_ = true;
    ForEachListed(Component::PHYSICS_STEP_CALL, [](Component& c) { c.OnPhysicsStep(); });
    Phase(FramePhase::PhysicsStep, Time::FIXED_DELTA_TIME);
    inPhysicsStep_ = false;
    physicsTime_ += Time::FIXED_DELTA_TIME;
    // What a step destroyed is gone, and what it created takes part, from the
    // next step on, however many steps the frame holds: a long frame must not
    // play its later steps with the world as the first one left it.
    ProcessDestroyQueue();
    destroyObjects_.swap(heldObjects);
    destroyComponents_.swap(heldComponents);
    RunFirstFrames();
    // Runs only between two steps: a frame of three steps has it twice, a frame of one not at all.
    if (stepDue()) Phase(FramePhase::BetweenSteps, Time::FIXED_DELTA_TIME);
  }
  // A step taken on the tolerance can leave a tiny negative remainder.
  if (physicsAccumulator_ < 0) physicsAccumulator_ = 0;

  const Clock::time_point updateStart = mark();
  // Covers components created since the last run, so that they join the frame calls just below.
  RunFirstFrames();
  ForEachListed(Component::FRAME_CALL, [](Component& c) { c.OnFrame(); });
  RunRoutines(false);
  Phase(FramePhase::Tweens, deltaTime_);
  ForEachListed(Component::AFTER_FRAME_CALL, [](Component& c) { c.OnAfterFrame(); });
  const Clock::time_point renderStart = mark();
  Phase(FramePhase::Render, deltaTime_);
  const Clock::time_point renderEnd = mark();
  // Cleared after the Render phase, so what was drawn earlier in the frame is still there for it.
  DebugDraw::Clear();
  RunRoutines(true);
  Phase(FramePhase::EndOfFrame, deltaTime_);
  ProcessDestroyQueue();
  CompactCallList();
  if (preferences_->HasPendingChanges()) preferences_->Flush();
  // The timing keeps the number this frame ran under; code inside the first frame sees a count of
  // 0.
  const int frame = frameCount_++;
  inFrame_ = false;
  if (timed) {
    lastFrameTiming_.frame = frame;
    using Seconds = std::chrono::duration<double>;
    lastFrameTiming_.physicsSeconds = Seconds(updateStart - physicsStart).count();
    lastFrameTiming_.updateSeconds = Seconds(renderStart - updateStart).count();
    lastFrameTiming_.renderSeconds = Seconds(renderEnd - renderStart).count();
    // Also covers the input phase and the end-of-frame work, so it is more than the sum of the
    // three parts.
    lastFrameTiming_.totalSeconds = Seconds(Clock::now() - frameStart).count();
  }
}

void World::RunFor(float seconds, float dt) {
  // Rounds to the nearest count, so a quotient just under a whole number doesn't lose a frame: 1
  // second at 0.02 gives 50. dt must not be 0.
  int frames = static_cast<int>(std::lround(seconds / dt));
  for (int i = 0; i < frames && !quit_; ++i) Frame(dt);
}

// Makes every quit call while all scenes still exist, and only then destroys them. A second call
// does nothing.
void World::Quit() {
  if (quit_) return;
  quitRequested_ = true;
  std::size_t count = callList_.items.size();
  for (std::size_t i = 0; i < count; ++i) {
    Component* c = callList_.items[i];
    // enabled_ isn't asked for, so disabled components on active objects get the call too.
    if (c && c->owner_->activeInHierarchy_) c->OnQuit();
  }
  // From here on Frame refuses to run, and the destructor skips its own unloading.
  quit_ = true;
  ProcessDestroyQueue();
  while (!scenes_.empty()) UnloadScene(*scenes_.back());
  // Last, so that preferences changed by quit or destruction calls are saved too.
  if (preferences_->HasPendingChanges()) preferences_->Flush();
}

// Tells only the components on `object`; the other side needs its own call with the arguments
// swapped.
void World::DispatchTriggerEntered(SceneObject& object, SceneObject& other) {
  ForEachOn(object, [&](Component& c) { c.OnTriggerEntered(other); });
}

void World::DispatchTriggerExited(SceneObject& object, SceneObject& other) {
  ForEachOn(object, [&](Component& c) { c.OnTriggerExited(other); });
}

void World::DispatchCollisionStarted(SceneObject& object, const Collision& collision) {
  ForEachOn(object, [&](Component& c) { c.OnCollisionStarted(collision); });
}

// --- Clocks and application settings

float Time::Now() { return static_cast<float>(World::Current().GameTime()); }
float Time::RealTime() { return static_cast<float>(World::Current().RealTime()); }
float Time::DeltaTime() { return World::Current().DeltaTime(); }
float Time::UnscaledDeltaTime() { return World::Current().UnscaledDeltaTime(); }
float Time::TimeScale() { return World::Current().TimeScale(); }
void Time::SetTimeScale(float scale) { World::Current().SetTimeScale(scale); }
int Time::FrameCount() { return World::Current().FrameCount(); }

int Application::TargetFrameRate() { return World::Current().TargetFrameRate(); }
void Application::SetTargetFrameRate(int fps) { World::Current().SetTargetFrameRate(fps); }
bool Application::IsDevelopmentBuild() {
  // Can be asked before a world exists or after it is gone; the build's own setting answers then.
  World* w = World::CurrentOrNull();
  return w ? w->DevelopmentBuild() : config::kDevelopmentBuild;
}
void Application::Quit() { World::Current().RequestQuit(); }
bool Application::IsQuitRequested() { return World::Current().QuitRequested(); }

}  // namespace platform
