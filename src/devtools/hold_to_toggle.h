// The hidden toggles' press and hold: a press held on the component's area
// for activationHoldTimeSeconds of real time (so it works with the game
// paused) flips the active flag of the target's object; releasing earlier
// cancels. One flip per press, however long it is held.
//
// Each press starts a hold of its own; a release stops only the latest one,
// so with two fingers down the first finger's hold still fires.
//
// `Base` is what the toggle is besides: a plain component taking presses
// (PointerComponent) or a panel, whose own press handling runs first.
#pragma once

#include "core/coroutine_processors_collection.h"
#include "devtools/toggle_target.h"
#include "platform/scene/component.h"
#include "platform/scene/routine.h"
#include "platform/ui/pointer.h"

namespace Hypercasual::Core {

class PointerComponent : public platform::Component, public platform::ui::PointerHandler {};

template <class Base>
class HoldToToggle : public Base {
 public:
  float activationHoldTimeSeconds = 4;            // seconds of real time a press must last
  platform::RoutineHandle activationHoldProcess;  // the latest hold, or none

  void OnPointerDown(const platform::ui::PointerEvent& event) override {
    Base::OnPointerDown(event);
    activationHoldProcess = this->StartRoutine(
        CoroutineProcessorsCollection::InvokeAfterRealtime(activationHoldTimeSeconds, [this] { ToggleActive(); }));
  }
  void OnPointerUp(const platform::ui::PointerEvent& event) override {
    Base::OnPointerUp(event);
    // A hold that has already fired has ended; stopping it does nothing.
    this->StopRoutine(activationHoldProcess);
  }

  // The base's fields, then activationHoldTimeSeconds; a subclass adds its target.
  void Describe(platform::FieldVisitor& visitor) override {
    Base::Describe(visitor);
    platform::VisitField(visitor, "activationHoldTimeSeconds", activationHoldTimeSeconds);
  }

 protected:
  // The manager whose object a completed hold flips; none: nothing flips.
  virtual platform::Component* Target() const = 0;

 private:
  void ToggleActive() { FlipActiveSelf(Target()); }
};

}  // namespace Hypercasual::Core
