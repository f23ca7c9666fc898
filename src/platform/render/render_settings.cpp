/*
 * Works out how much fog covers a point at a given distance and lists the fields that store a
 * world's look. Current() asks the current world on each call, so a kept reference does not follow
 * a change of world.
 */
#include "platform/render/render_settings.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/world.h"

namespace platform {

const EnumNames FOG_MODE_NAMES{{"Linear", "Exponential", "ExponentialSquared"}, {0, 1, 2}};

RenderSettings& RenderSettings::Current() { return World::Current().Statics<RenderSettings>(); }

float RenderSettings::FogAmount(float distance) const {
  if (!fog) return 0;
  float d = std::max(distance, 0.0f);
  float amount = 0;
  switch (fogMode) {
    case FogMode::Linear: {
      float span = fogEnd - fogStart;
      // A start at or past the end: everything beyond the start is fogged.
      amount = span > 0 ? (d - fogStart) / span : (d >= fogStart ? 1.0f : 0.0f);
      break;
    }
    case FogMode::Exponential:
      // A negative density counts as 0. At density 0.01 and distance 100 this gives 1 - e^-1,
      // about 0.63.
      amount = 1 - std::exp(-std::max(fogDensity, 0.0f) * d);
      break;
    case FogMode::ExponentialSquared: {
      float x = std::max(fogDensity, 0.0f) * d;
      amount = 1 - std::exp(-x * x);
      break;
    }
  }
  // Linear fog can leave 0..1: from 0 to 300, a distance of 450 gives 1.5, cut to 1 here.
  return std::clamp(amount, 0.0f, 1.0f);
}

void RenderSettings::Describe(FieldVisitor& v) {
  VisitField(v, "fog", fog);
  VisitField(v, "fogColor", fogColor);
  VisitEnumField(v, "fogMode", fogMode, FOG_MODE_NAMES);
  VisitField(v, "fogDensity", fogDensity);
  VisitField(v, "fogStart", fogStart);
  VisitField(v, "fogEnd", fogEnd);
  VisitField(v, "ambientColor", ambientColor);
}

}  // namespace platform
