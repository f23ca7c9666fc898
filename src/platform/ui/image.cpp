/*
 * Works out which share of an image is drawn and how large its sprite is in canvas units. The fill
 * amount stays within 0..1 because both code and Describe set it through SetFillAmount, and
 * DrawnFraction relies on that range.
 */
#include "platform/ui/image.h"

#include <algorithm>

namespace platform::ui {

const EnumNames IMAGE_TYPE_NAMES{{"Simple", "Filled"}, {0, 1}};
const EnumNames FILL_METHOD_NAMES{{"Horizontal", "Vertical"}, {0, 1}};
const EnumNames FILL_ORIGIN_NAMES{{"Start", "End"}, {0, 1}};

void Image::SetFillAmount(float amount) { fillAmount_ = std::clamp(amount, 0.0f, 1.0f); }

// A vertical fill of 0.25 from the End gives min (0, 0.75) and size (1, 0.25).
Rect Image::DrawnFraction() const {
  if (type != ImageType::Filled) return {{0, 0}, {1, 1}};
  int axis = fillMethod == FillMethod::Horizontal ? 0 : 1;
  Rect drawn{{0, 0}, {1, 1}};
  drawn.size[axis] = fillAmount_;
  if (fillOrigin == FillOrigin::End) drawn.min[axis] = 1 - fillAmount_;
  return drawn;
}

glm::vec2 Image::PreferredSize() const {
  const Sprite* s = sprite.Get();
  // Written as a negated test so that NaN is turned away along with zero and negative values,
  // before the division.
  if (!s || !(s->pixelsPerUnit > 0)) return {0, 0};
  // A sprite 200 pixels wide at 50 pixels per unit is 400 canvas units wide.
  return glm::vec2(s->rect.width, s->rect.height) * (REFERENCE_PIXELS_PER_UNIT / s->pixelsPerUnit);
}

void Image::Describe(FieldVisitor& visitor) {
  Graphic::Describe(visitor);
  VisitField(visitor, "sprite", sprite);
  // Not "type": a component's "type" in a scene file names the component.
  VisitEnumField(visitor, "imageType", type, IMAGE_TYPE_NAMES);
  VisitEnumField(visitor, "fillMethod", fillMethod, FILL_METHOD_NAMES);
  VisitEnumField(visitor, "fillOrigin", fillOrigin, FILL_ORIGIN_NAMES);
  // Goes through a copy so that a value the visitor writes is clamped before it is stored.
  float amount = fillAmount_;
  VisitField(visitor, "fillAmount", amount);
  SetFillAmount(amount);
}

}  // namespace platform::ui
