// The performance overlay's hidden toggle, a screen of the panel framework:
// a press held for activationHoldTimeSeconds of real time shows or hides the
// overlay, after the panel's own press handling; an earlier release cancels.
// Holds behave as DebugConsoleActivation's. The panel must be open to take
// presses.
#pragma once

#include "platform/overlay/stats_overlay_manager.h"
#include "platform/scene/routine.h"
#include "platform/ui/panel.h"

namespace Hypercasual::Core {

class StatsOverlayActivationPanel : public platform::ui::Panel {
 public:
  float activationHoldTimeSeconds = 4;  // seconds of real time a press must last
  platform::Handle<platform::overlay::StatsOverlayManager> statsOverlayManager;  // set in the scene
  platform::RoutineHandle activationHoldProcess;                                 // the latest hold, or none

  void OnPointerDown(const platform::ui::PointerEvent& event) override;
  void OnPointerUp(const platform::ui::PointerEvent& event) override;

  void Describe(platform::FieldVisitor& visitor) override;

 private:
  void ToggleActive();
};

}  // namespace Hypercasual::Core
