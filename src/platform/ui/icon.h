// Icons drawn from rounded shapes in the icon's rectangle, in its colour:
// a speaker, a pair of beamed notes. A crossed icon has a slash over it in
// its cross colour (a switched-off sound).
#pragma once

#include "platform/ui/graphic.h"

namespace platform::ui {

enum class IconShape { Speaker = 0, Notes = 1 };
extern const EnumNames ICON_SHAPE_NAMES;

class Icon : public Graphic {
 public:
  IconShape shape = IconShape::Speaker;
  bool crossed = false;
  Color crossColor{0.9f, 0.22f, 0.2f, 1};

  void Draw(DrawList& list, const std::array<glm::vec3, 4>& corners, const Color& tint) const override;
  void Describe(FieldVisitor& visitor) override;
};

}  // namespace platform::ui
