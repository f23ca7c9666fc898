/*
 * Looks up the rectangle on the graphic's own object at each call and describes the fields that
 * labels and images share.
 */
#include "platform/ui/graphic.h"

#include "platform/ui/layout_rect.h"

namespace platform::ui {

LayoutRect* Graphic::GetLayoutRect() const { return GetComponent<LayoutRect>(); }

void Graphic::Describe(FieldVisitor& visitor) {
  VisitField(visitor, "color", color);
  VisitField(visitor, "raycastTarget", raycastTarget);
}

}  // namespace platform::ui
