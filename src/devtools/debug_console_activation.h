// A hidden toggle for the in-game log console: a press held on this
// component's area for activationHoldTimeSeconds of real time (so it works
// with the game paused) shows the console if hidden and hides it if shown.
// Releasing earlier cancels. One flip per press, however long it is held.
//
// Each press starts a hold of its own; a release stops only the latest one,
// so with two fingers down the first finger's hold still fires.
#pragma once

#include <functional>

#include "platform/overlay/log_console_manager.h"
#include "platform/scene/component.h"
#include "platform/scene/routine.h"
#include "platform/ui/pointer.h"

namespace Hypercasual::Core {

class DebugConsoleActivation : public platform::Component, public platform::ui::PointerHandler {
 public:
  float activationHoldTimeSeconds = 4;                                       // seconds of real time a press must last
  platform::Handle<platform::overlay::LogConsoleManager> logConsoleManager;  // set in the scene
  platform::RoutineHandle activationHoldProcess;                             // the latest hold, or none

  void OnPointerDown(const platform::ui::PointerEvent& event) override;
  void OnPointerUp(const platform::ui::PointerEvent& event) override;

  void Describe(platform::FieldVisitor& visitor) override;

 private:
  void ToggleActive();
  // Waits activationHoldTimeSeconds of real time as read when it starts
  // (`seconds` plays no part), then runs `action`.
  platform::Routine InvokeAfter(float seconds, std::function<void()> action);
};

}  // namespace Hypercasual::Core
