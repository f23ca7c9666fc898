/*
 * Lets the base fitter do its work first and then limits the rectangle's size delta, each axis on
 * its own, whenever the dimensions change.
 */
#include "ui/advanced_content_size_fitter.h"

namespace Hypercasual::Core {

namespace {

float Limit(float value, float minimum, float maximum) {
  if (value < minimum) return minimum;
  if (value > maximum) return maximum;
  return value;
}

}  // namespace

void AdvancedContentSizeFitter::OnEnabled() {
  ContentSizeFitter::OnEnabled();
  m_rect = GetComponent<platform::ui::LayoutRect>();
}

void AdvancedContentSizeFitter::OnRectDimensionsChanged() {
  ContentSizeFitter::OnRectDimensionsChanged();
  // The base fitter's enabling changes the size before OnEnabled has taken the rectangle.
  if (!m_rect) m_rect = GetComponent<platform::ui::LayoutRect>();
  if (!m_rect) return;
  glm::vec2 size = m_rect->SizeDelta();
  // With the default limits a size of (300, 40) becomes (250, 40). A size already within the
  // limits is written back unchanged, so a repeated call settles.
  m_rect->SetSizeDelta({Limit(size.x, m_minSize.x, m_maxSize.x), Limit(size.y, m_minSize.y, m_maxSize.y)});
}

void AdvancedContentSizeFitter::Describe(platform::FieldVisitor& visitor) {
  ContentSizeFitter::Describe(visitor);
  platform::VisitField(visitor, "m_minSize", m_minSize);
  platform::VisitField(visitor, "m_maxSize", m_maxSize);
}

}  // namespace Hypercasual::Core
