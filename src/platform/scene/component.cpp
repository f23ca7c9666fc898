/*
 * Holds what components share: access to their object, the enabled switch, and the routines they
 * own. A routine's state is shared between this component's list and the handles given out, so a
 * handle can still be asked about a routine that has ended. The world runs the routines; this code
 * starts them there and ends them.
 */
#include "platform/scene/component.h"

#include <cassert>

#include "platform/log.h"
#include "platform/scene/type_registry.h"
#include "platform/scene/world.h"

namespace platform {

// The type binding is not copied either, so whoever makes the copy has to bind it again.
Component::Component(const Component& other) : Object(other), enabled_(other.enabled_) {}

Component::~Component() { EndRoutines(); }

SceneObject& Component::Owner() const {
  assert(owner_ && "component is not on an object");
  return *owner_;
}

Transform& Component::GetTransform() const { return Owner().GetTransform(); }
const std::string& Component::Tag() const { return Owner().Tag(); }
bool Component::CompareTag(std::string_view tag) const { return Owner().CompareTag(tag); }

bool Component::IsActiveAndEnabled() const { return enabled_ && owner_ && owner_->ActiveInHierarchy(); }

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // Away from a live, active object only the flag changes.
  if (!owner_ || !owner_->IsLive() || !owner_->ActiveInHierarchy()) return;
  World& world = owner_->GetScene()->GetWorld();
  if (enabled) {
    world.OnComponentAttached(*this);
  } else if (enabledCalled_) {
    // OnDisabled answers an OnEnabled that was received. The flag is cleared first, so a
    // SetEnabled() call made inside OnDisabled finds it up to date.
    enabledCalled_ = false;
    OnDisabled();
  }
}

RoutineHandle Component::StartRoutine(Routine routine) {
  auto state = std::make_shared<RoutineState>();
  state->handle = routine.Release();
  if (!state->handle) return {};
  state->handle.promise().state = state.get();
  state->owner = this;
  if (!owner_ || !owner_->IsLive() || !owner_->ActiveInHierarchy()) {
    Log::Warning("a routine cannot start on an inactive object", this);
    state->Destroy();
    return RoutineHandle(state);
  }
  // Forget routines that have ended so the list stays short.
  for (auto it = routines_.begin(); it != routines_.end();) {
    it = (*it)->running ? it + 1 : routines_.erase(it);
  }
  // Listed before it starts, because it runs at once to its first wait and may call
  // StopAllRoutines() on the way.
  routines_.push_back(state);
  owner_->GetScene()->GetWorld().StartRoutine(*this, state);
  return RoutineHandle(state);
}

void Component::StopRoutine(const RoutineHandle& routine) {
  auto& state = routine.State();
  if (!state || state->owner != this || !state->running) return;
  if (state->executing) {
    // A coroutine must be suspended when it is destroyed, so one that is executing, perhaps
    // stopping itself, is only marked.
    state->stopRequested = true;
  } else {
    state->Destroy();
  }
}

void Component::StopAllRoutines() { EndRoutines(); }

void Component::EndRoutines() {
  for (auto& state : routines_) {
    if (state->executing) {
      state->stopRequested = true;
    } else {
      state->Destroy();
    }
  }
  routines_.clear();
}

const char* Component::TypeName() const {
  // Null until BindType() has run for the concrete type.
  if (!cppType_) return "Component";
  const char* registered = TypeRegistry::NameOf(*cppType_);
  return registered ? registered : cppType_->name();
}

std::string Component::DebugName() const {
  return owner_ ? owner_->Path() + " (" + TypeName() + ")" : std::string(TypeName());
}

}  // namespace platform
