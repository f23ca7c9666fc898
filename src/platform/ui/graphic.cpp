/*
 * Holds what graphics share: the lookup of their rectangle, their described fields, and a Draw
 * that adds nothing, for graphics that only take the pointer.
 */
#include "platform/ui/graphic.h"

#include "platform/ui/layout_rect.h"

namespace platform::ui {

LayoutRect* Graphic::GetLayoutRect() const { return GetComponent<LayoutRect>(); }

void Graphic::Draw(DrawList& list, const std::array<glm::vec3, 4>& corners, const Color& tint) const {
  (void)list;
  (void)corners;
  (void)tint;
}

void Graphic::Describe(FieldVisitor& visitor) {
  VisitField(visitor, "color", color);
  VisitField(visitor, "raycastTarget", raycastTarget);
}

}  // namespace platform::ui
