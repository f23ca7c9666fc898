// Debug lines for the authoring tools' views. Lines are recorded for the
// current frame; a renderer that shows them reads Lines(), and the frame loop
// calls Clear() once the frame is over. A build without such a view simply
// never draws them.
#pragma once

#include <glm/vec3.hpp>
#include <vector>

#include "platform/color.h"

namespace platform {

struct DebugLine {
  glm::vec3 from{0.0f};
  glm::vec3 to{0.0f};
  Color color = Color::White();
};

class DebugDraw {
 public:
  // World-space segment.
  static void Line(glm::vec3 from, glm::vec3 to, Color color = Color::White());
  // Lines recorded since the last Clear(), in drawing order.
  static const std::vector<DebugLine>& Lines();
  static void Clear();
};

}  // namespace platform
