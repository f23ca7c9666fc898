// The performance overlay's hidden toggle, a screen of the panel framework:
// a press held on its area shows or hides the overlay (see HoldToToggle),
// after the panel's own press handling. The panel must be open to take
// presses.
#pragma once

#include "devtools/hold_to_toggle.h"
#include "platform/overlay/stats_overlay_manager.h"
#include "platform/ui/panel.h"

namespace Hypercasual::Core {

class StatsOverlayActivationPanel : public HoldToToggle<platform::ui::Panel> {
 public:
  platform::Handle<platform::overlay::StatsOverlayManager> statsOverlayManager;  // set in the scene

  void Describe(platform::FieldVisitor& visitor) override;

 protected:
  platform::Component* Target() const override { return statsOverlayManager.Get(); }
};

}  // namespace Hypercasual::Core
