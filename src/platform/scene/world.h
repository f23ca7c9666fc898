// The world: the loaded scenes, the frame loop, the clocks, the running
// routines, the preference store and the engine systems (physics, tweens,
// rendering) that plug into the frame. One world is one run of the game;
// the state that the game keeps "per process" lives in it (see Statics).
#pragma once

#include <functional>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/device/preference_store.h"
#include "platform/scene/component.h"
#include "platform/scene/routine.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/time.h"

namespace platform {

// The moments of a frame an engine system can hook into, in frame order.
// BetweenSteps comes only in a frame that holds several physics steps, after
// each step but the last (once the step's destruction and first frames are done).
enum class FramePhase { Input, PhysicsStep, BetweenSteps, Tweens, Render, EndOfFrame };

class FrameSystem {
 public:
  virtual ~FrameSystem() = default;
  // `dt`: the game seconds of the phase (the fixed step for PhysicsStep).
  virtual void OnPhase(FramePhase phase, float dt) = 0;
  // An object or component is about to be destroyed (colliders leave triggers).
  virtual void OnDestroying(Object& object) { (void)object; }
  // An object's active-in-hierarchy flag changed.
  virtual void OnActiveChanged(SceneObject& object) { (void)object; }
};

struct WorldSettings {
  // The preference store; memory only when null.
  std::shared_ptr<PreferenceStore> preferences;
  std::optional<bool> developmentBuild;  // default: the build setting
  std::uint32_t seed = 0;                // seed of the shared random generator
};

enum class LoadMode { Single, Additive };

// Where the real time of one frame went. Measured only while someone asks
// for it (the performance overlay while it is shown), so the clock is not
// read at all otherwise.
struct FrameTiming {
  double physicsSeconds = 0;  // the physics steps with their calls and contacts
  double updateSeconds = 0;   // first frames, per-frame updates, routines, tweens, after-frame updates
  double renderSeconds = 0;   // the Render phase
  double totalSeconds = 0;    // the whole of World::Frame
  int frame = -1;             // FrameCount() during the frame measured; -1: none yet
};

class World {
 public:
  explicit World(WorldSettings settings = {});
  ~World();
  World(const World&) = delete;

  // The world the engine calls run in. Exactly one exists at a time.
  static World& Current();
  static World* CurrentOrNull();

  // --- Scenes
  Scene& CreateScene(std::string name);
  // Builds a scene with `build`, then makes it live (creation calls run
  // after the whole scene exists). Single mode unloads every other scene
  // first, except the objects kept across loads.
  Scene& LoadScene(std::string name, const std::function<void(Scene&)>& build, LoadMode mode = LoadMode::Single);
  // Destroys the scene's objects at once and removes it.
  void UnloadScene(Scene& scene);
  Scene* FindScene(std::string_view name) const;
  Scene& ActiveScene();
  void SetActiveScene(Scene& scene);
  std::vector<Scene*> Scenes() const;
  // Moves a top-level object into the scene that survives every load.
  void KeepAcrossLoads(SceneObject& object);
  Scene& KeptScene();

  // A new active top-level object in the active scene.
  SceneObject& CreateObject(std::string name);
  // A deep copy of `original` (template or live) with its components and
  // children; references inside the copy point into the copy.
  SceneObject& Instantiate(const SceneObject& original, SceneObject* parent = nullptr, bool worldPositionStays = false);
  SceneObject& Instantiate(const SceneObject& original, const glm::vec3& position, const glm::quat& rotation,
                           SceneObject* parent = nullptr);
  // A copy of `original` outside every scene (a new template), made exactly as
  // Instantiate makes its copies but with no engine calls, so no world needs
  // to exist; scene files build nested template copies with it. The second
  // form makes the copy the last child of the template `parent`.
  static std::unique_ptr<SceneObject> CopyAsTemplate(const SceneObject& original);
  static SceneObject& CopyAsTemplate(const SceneObject& original, SceneObject& parent);

  // Destroyed at the end of the current frame (or of the next, between frames).
  void Destroy(SceneObject& object);
  void Destroy(Component& component);
  // Destroyed now, with their calls. Not for use during a frame's calls on the same object.
  void DestroyImmediate(SceneObject& object);
  void DestroyImmediate(Component& component);

  // The first active component of type T in the loaded scenes, in load
  // order, depth first; null when there is none.
  template <class T>
  T* FindFirstActive() const;

  // --- The frame loop
  // One frame of `dt` real seconds.
  void Frame(float dt);
  // Runs frames of `dt` until `seconds` of real time have passed.
  void RunFor(float seconds, float dt = 1.0f / 60.0f);
  // The quit calls, then everything is unloaded; the world can then only be destroyed.
  void Quit();
  bool QuitRequested() const { return quitRequested_; }
  bool HasQuit() const { return quit_; }
  void RequestQuit() { quitRequested_ = true; }

  void AddSystem(FrameSystem* system);
  void RemoveSystem(FrameSystem* system);

  // Frame timing is measured while at least one request is held.
  void RequestFrameTiming() { ++frameTimingRequests_; }
  void ReleaseFrameTiming() {
    if (frameTimingRequests_ > 0) --frameTimingRequests_;
  }
  bool FrameTimingRequested() const { return frameTimingRequests_ > 0; }
  // The last frame completed while timing was requested.
  const FrameTiming& LastFrameTiming() const { return lastFrameTiming_; }

  PreferenceStore& Preferences() { return *preferences_; }
  bool DevelopmentBuild() const { return developmentBuild_; }
  int TargetFrameRate() const { return targetFrameRate_; }
  void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }

  // "Static" state of game classes, one value per type per world.
  template <class T>
  T& Statics();

  // Clock state, read through platform::Time.
  double GameTime() const { return gameTime_; }
  double RealTime() const { return realTime_; }
  // Game seconds the physics has simulated: the fixed step times the steps
  // taken. Inside a step (its calls and contacts) it reads the step's start.
  double PhysicsTime() const { return physicsTime_; }
  float DeltaTime() const { return inPhysicsStep_ ? Time::FIXED_DELTA_TIME : deltaTime_; }
  float UnscaledDeltaTime() const { return unscaledDeltaTime_; }
  float TimeScale() const { return timeScale_; }
  void SetTimeScale(float scale) { timeScale_ = scale > 0 ? scale : 0; }
  int FrameCount() const { return frameCount_; }

  // Engine internals used by components and objects.
  void OnComponentAttached(Component& component);
  void OnActiveChanged(SceneObject& root, bool wasActive);
  void StartRoutine(Component& owner, std::shared_ptr<RoutineState> state);
  // Trigger and collision calls, for the physics system.
  void DispatchTriggerEntered(SceneObject& object, SceneObject& other);
  void DispatchTriggerExited(SceneObject& object, SceneObject& other);
  void DispatchCollisionStarted(SceneObject& object, const Collision& collision);
  // Whether the object's destruction has been asked for or is under way: its
  // components may already have had their disabling calls.
  bool IsBeingDestroyed(const SceneObject& object) const { return object.destroyRequested_; }

 private:
  void Activate(SceneObject& object);
  void SettleActive(SceneObject& object, bool parentActive, std::vector<SceneObject*>& changed);
  void CallCreateAndEnable(Component& c);
  void Deactivated(SceneObject& object);
  void RunFirstFrames();
  // Calls `call` on every started, enabled component on an active object
  // whose type has its own `step` call, in creation order.
  template <class F>
  void ForEachListed(Component::StepCall step, F&& call);
  // Calls `call` on the created, enabled components of an active object.
  template <class F>
  static void ForEachOn(SceneObject& object, F&& call);
  void RunRoutines(bool endOfFrame);
  bool Resume(RoutineState& state);
  void ProcessDestroyQueue();
  void DestroyNow(SceneObject& object);
  void DestroyComponentNow(Component& component, bool removeFromOwner);
  void CallDisableDestroy(SceneObject& object);
  void Unlist(Component& component);
  void CompactCallList();
  void Phase(FramePhase phase, float dt);
  std::unique_ptr<SceneObject> Detach(SceneObject& object);
  // The detached deep copy behind Instantiate and CopyAsTemplate.
  static std::unique_ptr<SceneObject> CopyTree(const SceneObject& original);

  std::vector<std::unique_ptr<Scene>> scenes_;
  Scene* activeScene_ = nullptr;
  Scene* keptScene_ = nullptr;

  // Every created component, in creation order; destroyed ones leave holes
  // until the end of the frame.
  struct CallList {
    std::vector<Component*> items;
    std::size_t holes = 0;
  };
  CallList callList_;
  // The same order, only those with their own physics step, frame or after-frame call.
  CallList stepLists_[Component::STEP_CALLS];
  std::vector<Handle<Component>> pendingFirstFrame_;
  std::vector<std::shared_ptr<RoutineState>> routines_;
  std::vector<Handle<SceneObject>> destroyObjects_;
  std::vector<Handle<Component>> destroyComponents_;
  std::vector<FrameSystem*> systems_;
  std::unordered_map<std::type_index, std::shared_ptr<void>> statics_;
  // The same values by a number each type draws once per process, so the
  // lookups of every frame do not hash.
  std::vector<void*> staticsBySlot_;
  static std::size_t NextStaticsSlot();
  template <class T>
  static std::size_t StaticsSlot();

  std::shared_ptr<PreferenceStore> preferences_;
  bool developmentBuild_ = false;
  int targetFrameRate_ = 60;
  double gameTime_ = 0;
  double realTime_ = 0;
  double physicsTime_ = 0;
  float deltaTime_ = 0;
  float unscaledDeltaTime_ = 0;
  float timeScale_ = 1;
  float physicsAccumulator_ = 0;
  int frameCount_ = 0;
  int frameTimingRequests_ = 0;
  FrameTiming lastFrameTiming_;
  bool inFrame_ = false;
  bool inPhysicsStep_ = false;
  bool inEndOfFrame_ = false;
  bool quitRequested_ = false;
  bool quit_ = false;
};

template <class T>
T* World::FindFirstActive() const {
  auto search = [](Scene& scene) -> T* {
    for (auto& root : scene.roots_) {
      if (T* found = root->GetComponentInChildren<T>(false)) return found;
    }
    return nullptr;
  };
  for (auto& scene : scenes_) {
    if (scene->IsLoaded()) {
      if (T* found = search(*scene)) return found;
    }
  }
  return nullptr;
}

template <class T>
std::size_t World::StaticsSlot() {
  static const std::size_t slot = NextStaticsSlot();
  return slot;
}

template <class T>
T& World::Statics() {
  const std::size_t slot = StaticsSlot<T>();
  if (slot < staticsBySlot_.size() && staticsBySlot_[slot]) return *static_cast<T*>(staticsBySlot_[slot]);
  auto& owned = statics_[std::type_index(typeid(T))];
  if (!owned) owned = std::make_shared<T>();
  if (slot >= staticsBySlot_.size()) staticsBySlot_.resize(slot + 1, nullptr);
  staticsBySlot_[slot] = owned.get();
  return *static_cast<T*>(owned.get());
}

// Shorthands for component code.
inline void Destroy(SceneObject& object) { World::Current().Destroy(object); }
inline void Destroy(Component& component) { World::Current().Destroy(component); }
inline SceneObject& Instantiate(const SceneObject& original, SceneObject* parent = nullptr) {
  return World::Current().Instantiate(original, parent);
}

}  // namespace platform
