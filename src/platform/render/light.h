// Lights. A directional light shines along its object's forward axis from
// infinitely far away; a point light shines from its object's position and
// fades to nothing at `range`.
#pragma once

#include <vector>

#include "platform/color.h"
#include "platform/scene/component.h"

namespace platform {

enum class LightType { Directional = 0, Point = 1 };
extern const EnumNames LIGHT_TYPE_NAMES;

class Light : public Component {
 public:
  LightType type = LightType::Directional;
  Color color = Color::White();
  float intensity = 1;  // multiplies `color`, >= 0
  float range = 10;     // world units (point lights)

  Light() = default;
  // A copy has the authored values and is listed when it is enabled.
  Light(const Light& other);
  ~Light() override;

  // Every enabled light on an active object, in the order they were enabled.
  static const std::vector<Light*>& AllEnabled();

  void Describe(FieldVisitor& v) override;

 protected:
  void OnEnabled() override;
  void OnDisabled() override;

 private:
  bool listed_ = false;
};

}  // namespace platform
