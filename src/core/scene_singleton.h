// The one-per-scene services (level manager, input manager, ...) and the
// static accessor `Instance` through which everything reaches them.
//
// "Static" state here is per World: one world is one run of the game, and
// tests make a fresh world for each case.
#pragma once

#include <optional>

#include "platform/scene/component.h"
#include "platform/scene/world.h"

namespace Hypercasual::Core {

// Registry entry of type T: holds the registered instance and rejects a
// second one. Used directly by services that cannot derive from SceneSingleton.
template <class T>
class SceneSingletonEmbedded {
 public:
  explicit SceneSingletonEmbedded(T* creator) {
    platform::Handle<T>& registered = St().instance;
    if (!registered) {
      SetInstance(creator);
      platform::SceneObject& object = creator->Owner();
      object.SetParent(nullptr, true);
      platform::World::Current().KeepAcrossLoads(object);
    } else if (registered.Get() != creator) {
      platform::Destroy(creator->Owner());
    }
  }

  // The registered instance, or null (never set, or destroyed since).
  static T* S_Instance_() { return St().instance.Get(); }
  T* _Instance() const { return S_Instance_(); }

 private:
  struct Statics {
    platform::Handle<T> instance;
  };
  static Statics& St() { return platform::World::Current().Statics<Statics>(); }
  static void SetInstance(T* instance) { St().instance = instance; }
};

template <class T>
class SceneSingleton : public platform::Component {
 public:
  static T* Instance() {
    static_assert(std::is_base_of_v<SceneSingleton<T>, T>, "T derives from SceneSingleton<T>");
    Statics& st = St();
    if (!st.s_Singleton_ && !st.shuttingDown) Search();
    if (!st.s_Singleton_) return nullptr;
    return st.s_Singleton_->_Instance();
  }

 protected:
  // Creation hook: the first component of T registers itself; a later one is
  // left alone and never answered.
  void OnCreated() override {
    Statics& st = St();
    if (st.s_Singleton_) return;
    st.s_Singleton_.emplace(static_cast<T*>(this));
  }
  void OnQuit() override { St().shuttingDown = true; }
  void OnDestroyed() override { St().shuttingDown = true; }

  static bool ShuttingDown() { return St().shuttingDown; }

 private:
  struct Statics {
    std::optional<SceneSingletonEmbedded<T>> s_Singleton_;
    bool shuttingDown = false;
  };
  static Statics& St() { return platform::World::Current().Statics<Statics>(); }

  static void Search() {
    T* found = platform::World::Current().FindFirstActive<T>();
    if (!found) return;
    St().s_Singleton_.emplace(found);
  }
};

}  // namespace Hypercasual::Core
