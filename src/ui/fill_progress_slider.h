// The plain progress bar: a slider control whose value is the fill.
#pragma once

#include "platform/event.h"
#include "platform/ui/slider.h"
#include "ui/i_progress_slider.h"
#include "ui/progress_slider_base.h"

namespace Hypercasual::Core {

class FillProgressSlider final : public ProgressSliderBase, public IProgressSlider {
 public:
  platform::Handle<platform::ui::Slider> slider;  // its value (0..1) draws the bar
  // Raised on every set that leaves the fill at 1, not only the first.
  platform::Event<> onFilled;

  float Fill() const override { return fill; }
  // Clamped to 0..1.
  void SetFill(float value) override;

  void Describe(platform::FieldVisitor& visitor) override;

 private:
  float fill = 0.75f;  // 0..1; the default stands only until the first set
};

}  // namespace Hypercasual::Core
