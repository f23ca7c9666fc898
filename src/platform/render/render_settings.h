// The scene-wide look of a world: fog and ambient light. One per world
// (World::Statics), reached through RenderSettings::Current().
#pragma once

#include "platform/color.h"
#include "platform/scene/fields.h"

namespace platform {

// How fog thickens with distance d from the camera: Linear from
// `fogStart` (none) to `fogEnd` (full); Exponential
// 1 - e^(-density d); ExponentialSquared 1 - e^(-(density d)^2).
enum class FogMode { Linear = 0, Exponential = 1, ExponentialSquared = 2 };
extern const EnumNames FOG_MODE_NAMES;

class RenderSettings final : public Serializable {
 public:
  bool fog = false;
  Color fogColor{0.5f, 0.5f, 0.5f, 1};
  FogMode fogMode = FogMode::ExponentialSquared;
  float fogDensity = 0.01f;                    // per world unit, >= 0 (exponential modes)
  float fogStart = 0;                          // world units (linear)
  float fogEnd = 300;                          // world units (linear)
  Color ambientColor{0.21f, 0.23f, 0.26f, 1};  // light reaching every surface

  // The settings of the current world.
  static RenderSettings& Current();

  // How much of `fogColor` covers a point `distance` world units from the
  // camera: 0 (clear) to 1; always 0 while `fog` is off.
  float FogAmount(float distance) const;

  void Describe(FieldVisitor& v) override;
};

}  // namespace platform
