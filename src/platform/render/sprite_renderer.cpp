/*
 * Describes the sprite fields after those of Renderer, so a visitor meets the base fields first.
 */
#include "platform/render/sprite_renderer.h"

namespace platform {

void SpriteRenderer::Describe(FieldVisitor& v) {
  Renderer::Describe(v);
  VisitField(v, "sprite", sprite);
  VisitField(v, "color", color);
  VisitField(v, "flipX", flipX);
  VisitField(v, "flipY", flipY);
  VisitField(v, "drawOrder", drawOrder);
}

}  // namespace platform
