// Draws a sprite as a flat quad in the object's x-y plane, tinted by `color`.
// Without a material the renderer uses its built-in unlit sprite shading.
#pragma once

#include "platform/render/renderer.h"
#include "platform/render/sprite.h"

namespace platform {

class SpriteRenderer : public Renderer {
 public:
  Handle<Sprite> sprite;         // none: nothing is drawn
  Color color = Color::White();  // multiplies the sprite's pixels
  bool flipX = false;
  bool flipY = false;
  int drawOrder = 0;  // higher draws later, over lower

  void Describe(FieldVisitor& v) override;
};

}  // namespace platform
