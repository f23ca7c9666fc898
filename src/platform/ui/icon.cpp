/*
 * Builds an icon out of rounded quads on the draw list. Icon::Draw chooses the shapes and passes
 * unit-square coordinates to a short-lived Pen, which maps them onto the four given corners.
 * Strokes, ovals and arcs come down to Pen::Quad, the one place that fills a DrawQuad. The slash
 * is added last, so it lies on top.
 */
#include "platform/ui/icon.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "platform/render/draw_list.h"

namespace platform::ui {
namespace {

// Places shapes given in the unit square of the icon's rectangle.
struct Pen {
  // Refers to the caller's corners, ordered bottom-left, bottom-right, top-right, top-left; a Pen
  // must not outlive them.
  const std::array<glm::vec3, 4>& c;
  DrawList& list;
  Color color;

  glm::vec3 At(glm::vec2 p) const { return c[0] + (c[1] - c[0]) * p.x + (c[3] - c[0]) * p.y; }
  // Lengths scale by the bottom edge alone: 0.04 on an edge 200 long gives 8.
  float Pixels(float unitLength) const { return unitLength * glm::length(c[1] - c[0]); }

  void Quad(glm::vec2 a, glm::vec2 b, glm::vec2 cc, glm::vec2 d, float radius = 0) const {
    DrawQuad q;
    q.corners = {At(a), At(b), At(cc), At(d)};
    q.uvs = {glm::vec2(0, 1), glm::vec2(1, 1), glm::vec2(1, 0), glm::vec2(0, 0)};
    q.color = color;
    q.cornerRadius = Pixels(radius);
    list.AddQuad(std::move(q));
  }
  // A bar with round ends from `a` to `b`, `width` across.
  void Stroke(glm::vec2 a, glm::vec2 b, float width) const {
    glm::vec2 along = b - a;
    float length = glm::length(along);
    // Coinciding points have no direction, and the division below would be by zero.
    if (length <= 0) return;
    // Half the width is added past both ends, so the rounded corners centre on a and b.
    glm::vec2 d = along / length * (width * 0.5f);
    glm::vec2 n(-d.y, d.x);
    Quad(a - d - n, b + d - n, b + d + n, a - d + n, width * 0.5f);
  }
  // An oval leaning by `degrees`, `size` across and up before leaning.
  void Oval(glm::vec2 centre, glm::vec2 size, float degrees) const {
    float r = degrees * 3.14159265f / 180.0f;
    glm::vec2 x(std::cos(r) * size.x * 0.5f, std::sin(r) * size.x * 0.5f);
    glm::vec2 y(-std::sin(r) * size.y * 0.5f, std::cos(r) * size.y * 0.5f);
    Quad(centre - x - y, centre + x - y, centre + x + y, centre - x + y, std::min(size.x, size.y) * 0.5f);
  }
  // An arc of strokes around `centre` from `from` to `to` degrees.
  void Arc(glm::vec2 centre, float radius, float from, float to, int pieces, float width) const {
    auto point = [&](float degrees) {
      float r = degrees * 3.14159265f / 180.0f;
      return centre + glm::vec2(std::cos(r), std::sin(r)) * radius;
    };
    // Neighbouring strokes share an end point and their round ends fill the joint: -45 to 45 in 3
    // pieces breaks at -15 and 15.
    for (int i = 0; i < pieces; ++i) {
      float a = from + (to - from) * static_cast<float>(i) / static_cast<float>(pieces);
      float b = from + (to - from) * static_cast<float>(i + 1) / static_cast<float>(pieces);
      Stroke(point(a), point(b), width);
    }
  }
};

}  // namespace

const EnumNames ICON_SHAPE_NAMES{{"Speaker", "Notes"}, {0, 1}};

void Icon::Draw(DrawList& list, const std::array<glm::vec3, 4>& corners, const Color& tint) const {
  Pen pen{corners, list, tint};
  if (shape == IconShape::Speaker) {
    pen.Quad({0.1f, 0.37f}, {0.3f, 0.37f}, {0.3f, 0.63f}, {0.1f, 0.63f}, 0.04f);
    pen.Quad({0.28f, 0.37f}, {0.52f, 0.14f}, {0.52f, 0.86f}, {0.28f, 0.63f}, 0.03f);
    if (!crossed) {
      pen.Arc({0.5f, 0.5f}, 0.17f, -45, 45, 3, 0.075f);
      pen.Arc({0.5f, 0.5f}, 0.33f, -48, 48, 4, 0.075f);
    }
  } else {
    pen.Oval({0.27f, 0.22f}, {0.3f, 0.21f}, 20);
    pen.Oval({0.72f, 0.3f}, {0.3f, 0.21f}, 20);
    pen.Quad({0.36f, 0.24f}, {0.43f, 0.24f}, {0.43f, 0.8f}, {0.36f, 0.8f});
    pen.Quad({0.81f, 0.32f}, {0.88f, 0.32f}, {0.88f, 0.88f}, {0.81f, 0.88f});
    // The slanted beam hides both stem tops: at the left edge it spans 0.7 to 0.82 where the stem
    // ends at 0.8.
    pen.Quad({0.36f, 0.7f}, {0.88f, 0.78f}, {0.88f, 0.9f}, {0.36f, 0.82f});
  }
  if (crossed) {
    Pen cross{corners, list, crossColor};
    // The slash keeps its own colour but fades with the icon: alpha 1 under a tint of 0.5 gives
    // 0.5.
    cross.color.a *= tint.a;
    cross.Stroke({0.12f, 0.12f}, {0.88f, 0.88f}, 0.13f);
  }
}

void Icon::Describe(FieldVisitor& visitor) {
  Graphic::Describe(visitor);
  VisitEnumField(visitor, "shape", shape, ICON_SHAPE_NAMES);
  VisitField(visitor, "crossed", crossed);
  VisitField(visitor, "crossColor", crossColor);
}

}  // namespace platform::ui
