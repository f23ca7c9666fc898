/*
 * Colours and places one mark through two optional handles. An unset handle turns its call into a
 * no-op, so a mark with only an image or only a rect still takes the other half.
 */
#include "ui/race_indicator_behaviour.h"

namespace Hypercasual::Core {

void RaceIndicatorBehaviour::SetColor(const platform::Color& color) {
  if (MarkImage) MarkImage->color = color;
}

void RaceIndicatorBehaviour::SetPosition(glm::vec2 position) {
  if (MarkRect) MarkRect->SetAnchoredPosition(position);
}

void RaceIndicatorBehaviour::SetColorAndPosition(const platform::Color& color, glm::vec2 position) {
  SetColor(color);
  SetPosition(position);
}

void RaceIndicatorBehaviour::Describe(platform::FieldVisitor& visitor) {
  platform::VisitField(visitor, "MarkImage", MarkImage);
  platform::VisitField(visitor, "MarkRect", MarkRect);
}

}  // namespace Hypercasual::Core
