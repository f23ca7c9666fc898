// Components on a collector's scene object that drop its oldest objects.
#pragma once

#include "generation/collector.h"
#include "platform/scene/component.h"

namespace Hypercasual::Core {

// Keeps at most `_maxCount` objects, dropping from the front.
class CountBasedCollectorModifier : public platform::Component {
 public:
  void Describe(platform::FieldVisitor& visitor) override;

 protected:
  void OnCreated() override { _collector = GetComponent<Collector>(); }
  void OnFrame() override;

 private:
  platform::Handle<Collector> _collector;
  int _maxCount = 30;
};

// Drops objects from the front while they are more than Distance away
// from the followed target. Stops at an entry destroyed by something else.
class DistanceBasedCollectorModifier : public platform::Component {
 public:
  static constexpr float _MAX_REASONABLE_DISTANCE = 10000.0f;

  float Distance() const { return _distance; }
  // Clamped to 0..10000.
  void SetDistance(float value);

  void Describe(platform::FieldVisitor& visitor) override;

 protected:
  void OnCreated() override { _collector = GetComponent<Collector>(); }
  void OnFrame() override;

 private:
  float _distance = 40;  // world units behind the target
  platform::Handle<Collector> _collector;
};

}  // namespace Hypercasual::Core
