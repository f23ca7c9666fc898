// Creates text pop-ups under its container and places them: at a point of
// the interface, or over a world point seen through the active camera.
#pragma once

#include <glm/vec3.hpp>
#include <optional>
#include <string>

#include "core/scene_singleton.h"
#include "feedback/pop_up_space.h"
#include "feedback/text_pop_up.h"
#include "platform/render/camera.h"
#include "platform/ui/layout_rect.h"

namespace Hypercasual::Effects {

class PopUpManager : public Core::SceneSingleton<PopUpManager> {
 public:
  platform::Handle<platform::ui::LayoutRect> container;  // set in the scene; pop-ups are made under it

  // Screen: anchored position (position.x, position.y). World: placed on the
  // screen point of `position`. Shown in `color` when one is given.
  void PopUp(PopUpSpace popUpSpace, const std::string& text, const glm::vec3& position,
             const TextPopUp* textPopUpTemplate, std::optional<platform::Color> color = std::nullopt);
  // A new copy of the template under `parent`; null without a template.
  static TextPopUp* CreatePopUp(const TextPopUp* textPopUpTemplate, platform::ui::LayoutRect* parent);

  void Describe(platform::FieldVisitor& v) override;
};

// The camera pop-ups and bursts see the world through: the camera manager's
// active camera, else the main camera; null when there is neither.
platform::Camera* ActiveEffectsCamera();

}  // namespace Hypercasual::Effects
