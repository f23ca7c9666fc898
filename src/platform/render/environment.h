// Puts a scene's authored fog and ambient light into the world's render
// settings when it goes live, so a scene file can set the look of its world.
#pragma once

#include "platform/render/render_settings.h"
#include "platform/scene/component.h"

namespace platform {

class Environment final : public Component {
 public:
  RenderSettings settings;

  void Describe(FieldVisitor& visitor) override { VisitField(visitor, "settings", settings); }

 protected:
  void OnEnabled() override { RenderSettings::Current() = settings; }
};

}  // namespace platform
