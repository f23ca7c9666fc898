/*
 * Keeps a value within its bounds and shows it through the anchors of the fill and the handle. The
 * setters all end in Set(), which stores the value, moves the visuals and only then raises the
 * event, so listeners find the slider up to date.
 */
#include "platform/ui/slider.h"

#include <algorithm>
#include <cmath>

namespace platform::ui {

const EnumNames SLIDER_DIRECTION_NAMES{{"LeftToRight", "RightToLeft", "BottomToTop", "TopToBottom"}, {0, 1, 2, 3}};

float Slider::Clamped(float value) const {
  // The bounds may be given in reverse, but std::clamp needs them in order.
  float lo = std::min(minValue_, maxValue_);
  float hi = std::max(minValue_, maxValue_);
  float v = std::clamp(value, lo, hi);
  return wholeNumbers ? std::round(v) : v;
}

void Slider::Set(float value, bool notify) {
  float v = Clamped(value);
  // An unchanged value raises no event, but the visuals are still refreshed because a bound may
  // have moved.
  if (v == value_) {
    UpdateVisuals();
    return;
  }
  value_ = v;
  UpdateVisuals();
  if (notify) onValueChanged.Invoke(value_);
}

void Slider::SetValue(float value) { Set(value, true); }
void Slider::SetValueWithoutNotify(float value) { Set(value, false); }

void Slider::SetMinValue(float value) {
  minValue_ = value;
  Set(value_, true);
}

void Slider::SetMaxValue(float value) {
  maxValue_ = value;
  Set(value_, true);
}

float Slider::NormalizedValue() const {
  if (minValue_ == maxValue_) return 0;
  // Works for reversed bounds too: from 10 down to 0, a value of 2.5 gives -7.5 / -10 = 0.75.
  return std::clamp((value_ - minValue_) / (maxValue_ - minValue_), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float value) { SetValue(minValue_ + (maxValue_ - minValue_) * value); }

void Slider::UpdateVisuals() {
  int axis = direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft ? 0 : 1;
  bool reversed = direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
  float n = NormalizedValue();
  if (LayoutRect* fill = fillRect.Get()) {
    glm::vec2 lo{0, 0};
    glm::vec2 hi{1, 1};
    if (reversed) {
      // Reversed, the fill grows from the far end: at 0.25 it spans 0.75 to 1.
      lo[axis] = 1 - n;
    } else {
      hi[axis] = n;
    }
    // Anchors are written only when they differ, as this runs on every layout pass.
    if (fill->AnchorMin() != lo) fill->SetAnchorMin(lo);
    if (fill->AnchorMax() != hi) fill->SetAnchorMax(hi);
  }
  if (LayoutRect* handle = handleRect.Get()) {
    glm::vec2 lo{0, 0};
    glm::vec2 hi{1, 1};
    lo[axis] = hi[axis] = reversed ? 1 - n : n;
    if (handle->AnchorMin() != lo) handle->SetAnchorMin(lo);
    if (handle->AnchorMax() != hi) handle->SetAnchorMax(hi);
  }
}

void Slider::Describe(FieldVisitor& visitor) {
  VisitField(visitor, "fillRect", fillRect);
  VisitField(visitor, "handleRect", handleRect);
  VisitEnumField(visitor, "direction", direction, SLIDER_DIRECTION_NAMES);
  VisitField(visitor, "minValue", minValue_);
  VisitField(visitor, "maxValue", maxValue_);
  VisitField(visitor, "wholeNumbers", wholeNumbers);
  VisitField(visitor, "value", value_);
}

}  // namespace platform::ui
