// A content size fitter whose result is kept between a minimum and a
// maximum size, so a label grows with its text only so far.
#pragma once

#include <glm/vec2.hpp>

#include "platform/ui/content_size_fitter.h"
#include "platform/ui/layout_rect.h"

namespace Hypercasual::Core {

class AdvancedContentSizeFitter : public platform::ui::ContentSizeFitter {
 public:
  void OnRectDimensionsChanged() override;

  void Describe(platform::FieldVisitor& visitor) override;

 protected:
  void OnEnabled() override;

  platform::Handle<platform::ui::LayoutRect> m_rect;  // its own rectangle, taken when enabled
  // Size delta limits, canvas units. Where the minimum exceeds the maximum,
  // the minimum wins. Defaults (0, 0) and (250, 250).
  glm::vec2 m_minSize{0, 0};
  glm::vec2 m_maxSize{250, 250};
};

}  // namespace Hypercasual::Core
