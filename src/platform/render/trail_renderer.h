// A ribbon left behind a moving object. After every frame the trail takes
// the object's position as a new point once it has moved `pointSpacing`
// from the last one, and forgets points older than `lifetime`. Along the ribbon,
// from the object (0) to the oldest point (1), the width goes from
// `headWidth` to `tailWidth` and the colour follows `colorGradient`.
#pragma once

#include <glm/vec3.hpp>
#include <vector>

#include "platform/render/gradient.h"
#include "platform/render/renderer.h"

namespace platform {

class TrailRenderer : public Renderer {
 public:
  struct Point {
    glm::vec3 position;  // world space
    float age;           // game seconds since the point was taken
  };

  Gradient colorGradient;     // default white, opaque
  float lifetime = 5;         // seconds a point lives, > 0
  float headWidth = 1;        // world units at the object
  float tailWidth = 0;        // world units at the oldest point
  float pointSpacing = 0.1f;  // world units between points
  bool emitting = true;       // false: no new points; the old ones still fade

  TrailRenderer() = default;
  // A copy has the authored values and no points.
  TrailRenderer(const TrailRenderer& other);

  // Oldest first.
  const std::vector<Point>& Points() const { return points_; }
  void Clear() { points_.clear(); }
  // Width and colour at `u` along the ribbon (0 at the object, 1 at the tail).
  float WidthAt(float u) const;
  Color ColorAt(float u) const { return colorGradient.Evaluate(u); }

  // Ages the points by `dt` game seconds and takes the current position.
  // The engine does this after every frame.
  void Advance(float dt);

  void Describe(FieldVisitor& v) override;

 protected:
  void OnAfterFrame() override;

 private:
  std::vector<Point> points_;
};

}  // namespace platform
