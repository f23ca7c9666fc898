/*
 * Each press hands a callback to the shared real-time delay helper, and a release stops that
 * routine through the stored handle, so the overlay's object is flipped only by a hold that ran
 * its full time.
 */
#include "devtools/stats_overlay_activation_panel.h"

#include "core/coroutine_processors_collection.h"
#include "devtools/toggle_target.h"

namespace Hypercasual::Core {

void StatsOverlayActivationPanel::Describe(platform::FieldVisitor& visitor) {
  Panel::Describe(visitor);
  platform::VisitField(visitor, "activationHoldTimeSeconds", activationHoldTimeSeconds);
  platform::VisitField(visitor, "statsOverlayManager", statsOverlayManager);
}

void StatsOverlayActivationPanel::OnPointerDown(const platform::ui::PointerEvent& event) {
  Panel::OnPointerDown(event);
  // The callback holds a plain pointer to this panel, so it must not run after the panel is gone.
  activationHoldProcess = StartRoutine(
      CoroutineProcessorsCollection::InvokeAfterRealtime(activationHoldTimeSeconds, [this] { ToggleActive(); }));
}

void StatsOverlayActivationPanel::OnPointerUp(const platform::ui::PointerEvent& event) {
  Panel::OnPointerUp(event);
  StopRoutine(activationHoldProcess);
}

void StatsOverlayActivationPanel::ToggleActive() { FlipActiveSelf(statsOverlayManager.Get()); }

}  // namespace Hypercasual::Core
