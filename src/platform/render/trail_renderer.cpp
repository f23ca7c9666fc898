/*
 * Keeps a trail as a list of points, each with its age. After every frame Advance() ages them,
 * drops the expired ones and then may add one, so a new point starts at age 0.
 */
#include "platform/render/trail_renderer.h"

#include <algorithm>
#include <glm/geometric.hpp>

#include "platform/scene/time.h"
#include "platform/scene/transform.h"

namespace platform {

TrailRenderer::TrailRenderer(const TrailRenderer& other)
    : Renderer(other),
      colorGradient(other.colorGradient),
      lifetime(other.lifetime),
      headWidth(other.headWidth),
      tailWidth(other.tailWidth),
      pointSpacing(other.pointSpacing),
      emitting(other.emitting) {}

float TrailRenderer::WidthAt(float u) const {
  float t = std::clamp(u, 0.0f, 1.0f);
  return headWidth + (tailWidth - headWidth) * t;
}

void TrailRenderer::Advance(float dt) {
  for (auto& p : points_) p.age += dt;
  // remove_if keeps the order, so back() below is still the newest point.
  points_.erase(std::remove_if(points_.begin(), points_.end(), [this](const Point& p) { return p.age >= lifetime; }),
                points_.end());
  if (!emitting) return;
  glm::vec3 here = GetTransform().Position();
  // At most one point is added per call: a jump of 5 units at spacing 0.1 adds one, not fifty. An
  // object at rest gets a new point once its last one has expired.
  if (points_.empty() || glm::distance(points_.back().position, here) >= pointSpacing) {
    points_.push_back({here, 0});
  }
}

void TrailRenderer::OnAfterFrame() { Advance(Time::DeltaTime()); }

void TrailRenderer::Describe(FieldVisitor& v) {
  Renderer::Describe(v);
  VisitField(v, "colorGradient", colorGradient);
  VisitField(v, "lifetime", lifetime);
  VisitField(v, "headWidth", headWidth);
  VisitField(v, "tailWidth", tailWidth);
  VisitField(v, "pointSpacing", pointSpacing);
  VisitField(v, "emitting", emitting);
}

}  // namespace platform
