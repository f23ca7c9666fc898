/*
 * Clamps a fill to 0..1, shows it on the slider control if there is one, and only then raises the
 * event for a full bar.
 */
#include "ui/fill_progress_slider.h"

#include <algorithm>

namespace Hypercasual::Core {

void FillProgressSlider::SetFill(float value) {
  fill = std::clamp(value, 0.0f, 1.0f);
  if (slider) slider->SetValue(fill);
  if (fill >= 1) onFilled.Invoke();
}

void FillProgressSlider::Describe(platform::FieldVisitor& visitor) { platform::VisitField(visitor, "slider", slider); }

}  // namespace Hypercasual::Core
