/*
 * Builds a text pop-up from a template, places it, then starts it with Show. The copy is made
 * first because placing it needs its own rectangle. World points are projected through the camera
 * that ActiveEffectsCamera picks, once per pop-up, so the text does not follow a moving target.
 */
#include "feedback/pop_up_manager.h"

#include <algorithm>

#include "core/camera_manager.h"
#include "platform/device/screen.h"
#include "platform/render/camera.h"
#include "platform/scene/world.h"

namespace Hypercasual::Effects {

const platform::EnumNames POP_UP_SPACE_NAMES{{"World", "Screen"}, {0, 1}};

platform::Camera* ActiveEffectsCamera() {
  if (Core::CameraManager* manager = Core::CameraManager::Instance()) {
    // An empty camera handle falls through to the main camera, just as a missing manager does.
    if (platform::Camera* camera = manager->ActiveCamera.Get()) return camera;
  }
  // Each level brings its own camera, which the scene cannot name ahead of time.
  return platform::Camera::Main();
}

TextPopUp* PopUpManager::CreatePopUp(const TextPopUp* textPopUpTemplate, platform::ui::LayoutRect* parent) {
  if (!textPopUpTemplate) return nullptr;
  platform::SceneObject& copy =
      platform::World::Current().Instantiate(textPopUpTemplate->Owner(), parent ? &parent->Owner() : nullptr);
  // Null when the template's object carries no TextPopUp on its copy; PopUp then stops before
  // placing anything.
  return copy.GetComponent<TextPopUp>();
}

void PopUpManager::PopUp(PopUpSpace popUpSpace, const std::string& text, const glm::vec3& position,
                         const TextPopUp* textPopUpTemplate, std::optional<platform::Color> color) {
  TextPopUp* popUp = CreatePopUp(textPopUpTemplate, container.Get());
  if (!popUp) return;
  if (popUpSpace == PopUpSpace::Screen) {
    if (auto* rect = popUp->GetComponent<platform::ui::LayoutRect>()) {
      rect->SetAnchoredPosition({position.x, position.y});
    } else {
      popUp->GetTransform().SetLocalPosition({position.x, position.y, 0});
    }
  } else if (platform::Camera* camera = ActiveEffectsCamera()) {
    glm::vec3 screen = camera->WorldToScreenPoint(position);
    // Over a character at the track's edge the text would hang off the
    // screen: it keeps its whole rectangle on the screen instead.
    if (auto* rect = popUp->GetComponent<platform::ui::LayoutRect>()) {
      // The clamp treats the position as the middle of the rectangle. On a screen 1080 wide, a
      // text 300 wide has half.x = 150, so x stays within 150 to 930 and a point at 1000 moves to
      // 930.
      glm::vec2 half = rect->ScreenRect().size * 0.5f;
      glm::vec2 size(platform::Screen::Width(), platform::Screen::Height());
      // std::clamp needs its lower bound not above the upper one. A text wider than the screen
      // would break that, so it keeps its projected x; height is handled likewise.
      if (size.x > 2 * half.x) screen.x = std::clamp(screen.x, half.x, size.x - half.x);
      if (size.y > 2 * half.y) screen.y = std::clamp(screen.y, half.y, size.y - half.y);
    }
    popUp->GetTransform().SetPosition({screen.x, screen.y, 0});
  }
  if (color) {
    popUp->Show(text, *color);
  } else {
    // Passing no colour leaves the choice to the pop-up itself.
    popUp->Show(text);
  }
}

void PopUpManager::Describe(platform::FieldVisitor& v) { platform::VisitField(v, "container", container); }

}  // namespace Hypercasual::Effects
