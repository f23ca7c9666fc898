/*
 * Trims a collector once per frame from its oldest end, either down to a maximum count or until
 * the front object is near enough to the target.
 */
#include "generation/collector_modifier.h"

#include <algorithm>
#include <glm/geometric.hpp>

#include "core/target_manager.h"

namespace Hypercasual::Core {

void CountBasedCollectorModifier::OnFrame() {
  if (!_collector) return;
  // A negative limit becomes 0 and empties the list; cast directly, -1 would turn into a huge size
  // and nothing would be dropped.
  const std::size_t max = static_cast<std::size_t>(std::max(_maxCount, 0));
  while (_collector->Collection().size() > max) _collector->ClearFirst();
}

void CountBasedCollectorModifier::Describe(platform::FieldVisitor& visitor) {
  platform::VisitField(visitor, "_maxCount", _maxCount);
}

void DistanceBasedCollectorModifier::SetDistance(float value) {
  _distance = std::clamp(value, 0.0f, _MAX_REASONABLE_DISTANCE);
}

void DistanceBasedCollectorModifier::OnFrame() {
  TargetManager* targets = TargetManager::Instance();
  platform::SceneObject* target = targets ? targets->Target() : nullptr;
  if (!target || !_collector) return;
  const glm::vec3 aim = target->GetTransform().Position();
  // The front is fetched anew after each removal, and an empty list yields null and ends the loop.
  while (platform::SceneObject* first = _collector->FirstCollectedEntity().Get()) {
    // An object exactly at the limit stays. The check stops at the first near one, so farther
    // objects behind it in the list are kept.
    if (glm::distance(first->GetTransform().Position(), aim) <= _distance) break;
    _collector->ClearFirst();
  }
}

void DistanceBasedCollectorModifier::Describe(platform::FieldVisitor& visitor) {
  platform::VisitField(visitor, "_distance", _distance);
}

}  // namespace Hypercasual::Core
