// Graphics: the user-interface components that draw (labels, images). Each
// fills its object's layout rectangle, and is a raycast target unless told
// otherwise.
#pragma once

#include <glm/vec2.hpp>

#include "platform/color.h"
#include "platform/scene/component.h"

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

  void Describe(FieldVisitor& visitor) override;
};

}  // namespace platform::ui
