// An axis-aligned rectangle: the corner with the smallest coordinates and a size.
#pragma once

#include <glm/vec2.hpp>

namespace platform {

struct Rect {
  glm::vec2 min{0, 0};
  glm::vec2 size{0, 0};

  Rect() = default;
  Rect(glm::vec2 minCorner, glm::vec2 extent) : min(minCorner), size(extent) {}
  static Rect FromCorners(glm::vec2 a, glm::vec2 b) {
    glm::vec2 lo{a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y};
    glm::vec2 hi{a.x < b.x ? b.x : a.x, a.y < b.y ? b.y : a.y};
    return {lo, hi - lo};
  }
  // The overlap of two rectangles; size 0 along an axis where they do not meet.
  static Rect Intersection(const Rect& a, const Rect& b) {
    glm::vec2 aMax = a.Max(), bMax = b.Max();
    glm::vec2 lo{a.min.x > b.min.x ? a.min.x : b.min.x, a.min.y > b.min.y ? a.min.y : b.min.y};
    glm::vec2 hi{aMax.x < bMax.x ? aMax.x : bMax.x, aMax.y < bMax.y ? aMax.y : bMax.y};
    return {lo, {hi.x > lo.x ? hi.x - lo.x : 0, hi.y > lo.y ? hi.y - lo.y : 0}};
  }

  glm::vec2 Max() const { return min + size; }
  glm::vec2 Center() const { return min + size * 0.5f; }
  float Width() const { return size.x; }
  float Height() const { return size.y; }
  // Edges included.
  bool Contains(glm::vec2 p) const {
    return p.x >= min.x && p.y >= min.y && p.x <= min.x + size.x && p.y <= min.y + size.y;
  }

  friend bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace platform
