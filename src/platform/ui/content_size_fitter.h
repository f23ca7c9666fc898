// Content size fitter: sets its rectangle's size to the size of the content
// on the same object (the text of a label, the sprite of an image) along
// the axes it fits. It fits again whenever the rectangle's size changes and
// in every layout pass, so a label grows and shrinks with its text.
//
// Derived fitters hook OnRectDimensionsChanged to adjust the fitted size
// (calling the base first); what they set there is final for that change.
#pragma once

#include "platform/scene/component.h"
#include "platform/ui/layout_rect.h"

namespace platform::ui {

enum class FitMode { Unconstrained = 0, MinSize = 1, PreferredSize = 2 };
extern const EnumNames FIT_MODE_NAMES;

class ContentSizeFitter : public Component, public RectSizeListener, public LayoutDriver {
 public:
  FitMode horizontalFit = FitMode::Unconstrained;
  FitMode verticalFit = FitMode::Unconstrained;

  // The largest preferred (or minimum) size among the size sources on this
  // object, canvas units; (0, 0) without any.
  glm::vec2 ContentPreferredSize() const;
  glm::vec2 ContentMinSize() const;

  // Sets the rectangle's size on the fitted axes to the content's.
  virtual void SetLayout();
  void OnRectDimensionsChanged() override { SetLayout(); }
  void UpdateLayout() override { SetLayout(); }

  void Describe(FieldVisitor& visitor) override;

 protected:
  void OnEnabled() override { SetLayout(); }
};

}  // namespace platform::ui
