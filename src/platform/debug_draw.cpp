/*
 * Keeps one process-wide list of segments that Line appends to, Lines exposes by reference and
 * Clear empties in place.
 */
#include "platform/debug_draw.h"

namespace platform {
namespace {

std::vector<DebugLine>& FrameLines() {
  static std::vector<DebugLine> lines;
  return lines;
}

}  // namespace

void DebugDraw::Line(glm::vec3 from, glm::vec3 to, Color color) { FrameLines().push_back({from, to, color}); }

const std::vector<DebugLine>& DebugDraw::Lines() { return FrameLines(); }

void DebugDraw::Clear() { FrameLines().clear(); }

}  // namespace platform
