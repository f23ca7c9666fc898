#include "battle/start_point_custom.h"

#include <cmath>

namespace {

// To two decimals, halves to even (the current rounding mode's default).
float RoundTwoDecimals(float value) {
  return static_cast<float>(std::nearbyint(static_cast<double>(value) * 100.0) / 100.0);
}

}  // namespace

void StartPointCustom::Describe(platform::FieldVisitor& visitor) {
  platform::VisitField(visitor, "startPoint", startPoint);
  platform::VisitField(visitor, "endPoint", endPoint);
  platform::VisitField(visitor, "log", log);
  platform::VisitField(visitor, "moveZone", moveZone);
  platform::VisitField(visitor, "parentCollider", parentCollider);
}

void StartPointCustom::OnFrame() {
  if (!startPoint || !endPoint || !log || !moveZone || !parentCollider) {
    isChangeable = false;
    return;
  }
  isChangeable = true;
  // Refitted only when an end point moved: in play the sliding obstacle
  // moves the bar, and putting it back at the start every frame would undo
  // every slide.
  const glm::vec3& start = startPoint->GetTransform().LocalPosition();
  const glm::vec3& end = endPoint->GetTransform().LocalPosition();
  if (fitted_ && start == fittedStart_ && end == fittedEnd_) return;
  Fit();
}

void StartPointCustom::Fit() {
  if (!startPoint || !endPoint || !log || !moveZone || !parentCollider) {
    isChangeable = false;
    return;
  }
  isChangeable = true;
  platform::Transform& start = startPoint->GetTransform();
  platform::Transform& end = endPoint->GetTransform();
  float d = glm::distance(start.LocalPosition(), end.LocalPosition());

  platform::Transform& bar = log->GetTransform();
  glm::vec3 barPosition = bar.LocalPosition();
  barPosition.x = start.LocalPosition().x;
  bar.SetLocalPosition(barPosition);

  float length = RoundTwoDecimals(d + offset);
  platform::Transform& zone = moveZone->GetTransform();
  glm::vec3 zoneScale = zone.LocalScale();
  zoneScale.x = length;
  zone.SetLocalScale(zoneScale);
  glm::vec3 midpoint = (start.Position() + end.Position()) * 0.5f;
  zone.SetPosition(midpoint);

  platform::BoxCollider& box = *parentCollider;
  glm::vec3 size = box.Size();
  size.x = length + 1;
  box.SetSize(size);
  // The centre is in the collider's own space: the midpoint brought there.
  float centreX = box.GetTransform().InverseTransformPoint(midpoint).x;
  box.SetCenter({centreX, 0, 0});

  fittedStart_ = start.LocalPosition();
  fittedEnd_ = end.LocalPosition();
  fitted_ = true;
}
