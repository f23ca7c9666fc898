// Graphics: the user-interface components that draw (labels, images). Each
// fills its object's layout rectangle, and is a raycast target unless told
// otherwise.
#pragma once

#include <array>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/color.h"
#include "platform/scene/component.h"

namespace platform {
class DrawList;
}

namespace platform::ui {

class LayoutRect;

// Content that has a size of its own, which a content size fitter reads.
class PreferredSizeSource {
 public:
  virtual ~PreferredSizeSource() = default;
  // Canvas units.
  virtual glm::vec2 PreferredSize() const = 0;
  virtual glm::vec2 MinSize() const { return {0, 0}; }
};

class Graphic : public Component {
 public:
  Color color = Color::White();  // tints the graphic; its alpha fades it
  bool raycastTarget = true;     // takes the pointer for the objects at and above it

  float Alpha() const { return color.a; }
  void SetAlpha(float alpha) { color.a = alpha; }

  // The rectangle the graphic fills: its object's; null when it has none.
  LayoutRect* GetLayoutRect() const;

  // Adds what the graphic shows to `list`: `corners` are its rectangle in
  // screen pixels (bottom-left, bottom-right, top-right, top-left), `tint`
  // its colour with the alpha of the groups above it (above 0). The
  // interface system calls it for each visible graphic in drawing order. A
  // bare graphic draws nothing; it can still take the pointer.
  virtual void Draw(DrawList& list, const std::array<glm::vec3, 4>& corners, const Color& tint) const;

  void Describe(FieldVisitor& visitor) override;
};

}  // namespace platform::ui
