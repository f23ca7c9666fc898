// Components and the engine calls they receive.
//
// The order of the engine calls, which every component can rely on:
//
//  When an object becomes live (its scene is loaded, it is copied from a
//  template, or it is activated for the first time) the active-in-hierarchy
//  flags of the whole subtree are settled first; then, object by object in
//  depth-first order and component by component in the order they were
//  added, each component gets:
//    OnCreated   once in its life, the first time its object is live and active;
//    OnEnabled   each time it becomes enabled on an active object.
//  A component added to a live, active object gets both at once.
//
//  Every frame (World::Frame):
//    1. input is read;
//    2. OnFirstFrame, once, for enabled components that have not had it,
//       and then for those these calls made (a scene one of them loaded);
//    3. physics steps of a fixed 0.02 s of game time, as many as the frame's
//       game time holds: OnPhysicsStep on every component, then the physics
//       simulation, then OnTriggerEntered / OnTriggerExited / OnCollisionStarted;
//    4. after each step, the destruction requested during it takes effect
//       (as in 11) and components created during it get OnFirstFrame, so
//       the next step of a long frame meets the world as the next frame's
//       would (the physics pushes what moved to its broadphase, as a ray test
//       between frames does); once more after the steps for those created by
//       those calls;
//    5. OnFrame;
//    6. routines whose waits are over resume (game seconds, real seconds,
//       next frame, custom conditions);
//    7. tweens advance;
//    8. OnAfterFrame;
//    9. rendering;
//   10. routines waiting for the end of the frame resume;
//   11. destruction requested during the frame (outside its steps) takes effect: OnDisabled (if
//       enabled) and then OnDestroyed for each component of each destroyed
//       object, parents before children; handles test absent afterwards;
//   12. preference writes of the frame are flushed.
//  Components are called in the order they were created, within each step.
//
//  Deactivating an object: OnDisabled for its enabled components (and its
//  children's), and their routines end. Disabling a component: OnDisabled
//  only; its routines go on.
//
//  At quit (World::Quit): OnQuit on every live component, then every scene
//  is unloaded (OnDisabled, OnDestroyed), then preferences are flushed.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/scene/fields.h"
#include "platform/scene/object.h"
#include "platform/scene/routine.h"

namespace platform {

class SceneObject;
class Transform;
class World;
struct Collision;

class Component : public Object {
 public:
  Component() = default;
  // A copy has no object yet, keeps the authored values of the original and
  // none of its engine state (routines, calls received).
  Component(const Component& other);
  ~Component() override;

  SceneObject& Owner() const;
  Transform& GetTransform() const;
  const std::string& Tag() const;
  bool CompareTag(std::string_view tag) const;

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool IsActiveAndEnabled() const;

  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInParent(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;

  // Starts a routine owned by this component. It runs at once up to its
  // first wait. It ends when it returns, when stopped, when this component
  // is destroyed or when its object is deactivated. Starting one on an
  // inactive object does nothing and returns an ended handle.
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(const RoutineHandle& routine);
  void StopAllRoutines();

  // The authored fields, for scene files and template copies.
  virtual void Describe(FieldVisitor& visitor) { (void)visitor; }
  // The registered type name; the C++ type name until the type is registered.
  const char* TypeName() const;

  std::string DebugName() const override;

 protected:
  virtual void OnCreated() {}
  virtual void OnEnabled() {}
  virtual void OnDisabled() {}
  virtual void OnFirstFrame() {}
  virtual void OnFrame() {}
  virtual void OnAfterFrame() {}
  virtual void OnPhysicsStep() {}
  virtual void OnTriggerEntered(SceneObject& other) { (void)other; }
  virtual void OnTriggerExited(SceneObject& other) { (void)other; }
  virtual void OnCollisionStarted(const Collision& collision) { (void)collision; }
  virtual void OnDestroyed() {}
  virtual void OnQuit() {}

 private:
  using Cloner = std::unique_ptr<Component> (*)(const Component&);
  template <class T>
  static std::unique_ptr<Component> CloneAs(const Component& c) {
    return std::make_unique<T>(static_cast<const T&>(c));
  }
  // The per-step calls a frame walks for every listed component; a type that
  // keeps the base's empty one is left out of that walk.
  enum StepCall { PHYSICS_STEP_CALL, FRAME_CALL, AFTER_FRAME_CALL, STEP_CALLS };
  // Bit 1 << call for each call T has its own of; an override that is hidden
  // from here (protected in T) counts as its own.
  template <class T>
  static constexpr std::uint8_t OwnStepCalls() {
    std::uint8_t own = 0;
    if constexpr (requires { &T::OnPhysicsStep; }) {
      if (!std::is_same_v<decltype(&T::OnPhysicsStep), void (Component::*)()>) own |= 1 << PHYSICS_STEP_CALL;
    } else {
      own |= 1 << PHYSICS_STEP_CALL;
    }
    if constexpr (requires { &T::OnFrame; }) {
      if (!std::is_same_v<decltype(&T::OnFrame), void (Component::*)()>) own |= 1 << FRAME_CALL;
    } else {
      own |= 1 << FRAME_CALL;
    }
    if constexpr (requires { &T::OnAfterFrame; }) {
      if (!std::is_same_v<decltype(&T::OnAfterFrame), void (Component::*)()>) own |= 1 << AFTER_FRAME_CALL;
    } else {
      own |= 1 << AFTER_FRAME_CALL;
    }
    return own;
  }
  template <class T>
  void BindType() {
    cloner_ = &CloneAs<T>;
    cppType_ = &typeid(T);
    stepCalls_ = OwnStepCalls<T>();
  }
  std::unique_ptr<Component> Clone() const { return cloner_(*this); }
  void EndRoutines();

  SceneObject* owner_ = nullptr;
  bool enabled_ = true;
  bool created_ = false;
  bool enabledCalled_ = false;
  bool started_ = false;
  bool startQueued_ = false;
  bool destroyRequested_ = false;
  // Place in the world's call list; -1 when not listed.
  int callIndex_ = -1;
  // The step calls its type has its own of (all, for a type never bound), and
  // its place in the world's list for each (-1 when not there).
  std::uint8_t stepCalls_ = (1 << STEP_CALLS) - 1;
  int stepIndex_[STEP_CALLS] = {-1, -1, -1};
  Cloner cloner_ = nullptr;
  const std::type_info* cppType_ = nullptr;
  std::vector<std::shared_ptr<RoutineState>> routines_;

  friend class SceneObject;
  friend class World;
};

}  // namespace platform

// SceneObject completes the picture; the templates above are defined there.
#include "platform/scene/scene_object.h"
