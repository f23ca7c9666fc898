// Sliders: a value between a minimum and a maximum, shown by a fill
// rectangle that stretches from the slider's start to the value (and an
// optional handle placed at the value). The fill and the handle are
// children of some rectangle that spans the slider's track.
#pragma once

#include "platform/event.h"
#include "platform/ui/layout_rect.h"

namespace platform::ui {

enum class SliderDirection { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };
extern const EnumNames SLIDER_DIRECTION_NAMES;

class Slider : public Component, public LayoutDriver {
 public:
  Handle<LayoutRect> fillRect;    // its anchors span from the start to the value
  Handle<LayoutRect> handleRect;  // its anchors sit at the value
  SliderDirection direction = SliderDirection::LeftToRight;
  bool wholeNumbers = false;  // values are rounded to whole numbers
  // Raised with the new value when SetValue changes it.
  Event<float> onValueChanged;

  float MinValue() const { return minValue_; }
  void SetMinValue(float value);
  float MaxValue() const { return maxValue_; }
  void SetMaxValue(float value);
  float Value() const { return value_; }
  // Clamped to the range (and rounded with wholeNumbers).
  void SetValue(float value);
  void SetValueWithoutNotify(float value);
  // The value as 0..1 of the range; 0 when the range is empty.
  float NormalizedValue() const;
  void SetNormalizedValue(float value);

  // Moves the fill and the handle to the value.
  void UpdateVisuals();
  void UpdateLayout() override { UpdateVisuals(); }

  void Describe(FieldVisitor& visitor) override;

 protected:
  void OnEnabled() override { UpdateVisuals(); }

 private:
  float Clamped(float value) const;
  void Set(float value, bool notify);

  float minValue_ = 0;
  float maxValue_ = 1;
  float value_ = 0;
};

}  // namespace platform::ui
