// One racer's mark on the race slider's track.
#pragma once

#include <glm/vec2.hpp>

#include "platform/color.h"
#include "platform/scene/component.h"
#include "platform/ui/image.h"
#include "platform/ui/layout_rect.h"

namespace Hypercasual::Core {

class RaceIndicatorBehaviour : public platform::Component {
 public:
  platform::Handle<platform::ui::Image> MarkImage;      // takes the racer's colour
  platform::Handle<platform::ui::LayoutRect> MarkRect;  // moved along the track

  void SetColor(const platform::Color& color);
  // The mark's anchored position, units of the track.
  void SetPosition(glm::vec2 position);
  void SetColorAndPosition(const platform::Color& color, glm::vec2 position);

  void Describe(platform::FieldVisitor& visitor) override;
};

}  // namespace Hypercasual::Core
