/*
 * Adds the overlay handle after the fields that the panel and the hold visit.
 */
#include "devtools/stats_overlay_activation_panel.h"

namespace Hypercasual::Core {

void StatsOverlayActivationPanel::Describe(platform::FieldVisitor& visitor) {
  HoldToToggle::Describe(visitor);
  platform::VisitField(visitor, "statsOverlayManager", statsOverlayManager);
}

}  // namespace Hypercasual::Core
