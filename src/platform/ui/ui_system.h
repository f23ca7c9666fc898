// The user-interface system of a world: the layout pass, hit-testing and the
// routing of pointer presses, and the draw list of what the interface shows.
//
// Drawing order is the depth-first order of each root canvas's hierarchy
// (an object's graphics in component order, then its children in order),
// canvases by sort order. Later is on top, and the topmost raycast target
// under the pointer takes it. Inactive objects, disabled graphics, graphics
// that are not raycast targets, graphics without a rectangle, everything
// under a group that does not block the pointer and whatever a RectClip
// cuts away take no presses.
//
// In the frame's Input phase the system lays out every canvas, then routes
// the frame's touches (and the mouse, when it is not acting as a finger):
// a touch that began is a press, one that ended a release (see pointer.h);
// a canceled touch releases without a click. The layout runs again before
// rendering.
#pragma once

#include <cstdint>
#include <glm/vec2.hpp>
#include <unordered_map>
#include <vector>

#include "platform/scene/world.h"

namespace platform {
class DrawList;
}

namespace platform::ui {

class Graphic;
class Group;
class LayoutRect;
class RectClip;

class UiSystem final : public FrameSystem {
 public:
  UiSystem();
  ~UiSystem() override;
  UiSystem(const UiSystem&) = delete;
  UiSystem& operator=(const UiSystem&) = delete;

  static UiSystem& Get();

  void OnPhase(FramePhase phase, float dt) override;
  void OnDestroying(Object& object) override;

  // An object's interface components, found once per change of its
  // components rather than by casting every component on every pass.
  struct Parts {
    std::uint64_t version = 0;
    std::vector<Handle<Component>> layoutDrivers;
    LayoutRect* rect = nullptr;
    std::vector<Group*> groups;
    std::vector<Graphic*> graphics;
    std::vector<RectClip*> clips;
  };
  const Parts& PartsOf(SceneObject& object);

  // Lays out every enabled root canvas now: layout drivers (fitters,
  // sliders), then each element's place, parents before children.
  static void UpdateLayout();
  // The topmost raycast target under a screen point; null when none.
  static Graphic* Raycast(glm::vec2 screen);
  // Every raycast target under the point, topmost first.
  static std::vector<Graphic*> RaycastAll(glm::vec2 screen);
  // Lays out every canvas, then refills `list` with what the visible
  // graphics show, in drawing order; graphics faded to alpha 0 add nothing.
  // Without a root canvas the list is left empty and no system is made.
  static void FillDrawList(DrawList& list);

 private:
  struct Press {
    int pointerId = 0;
    Handle<SceneObject> target;
    glm::vec2 pressPosition{0, 0};
  };

  void RoutePointers();
  void PointerDown(int pointerId, glm::vec2 position);
  void PointerUp(int pointerId, glm::vec2 position, bool canceled);

  World* world_;
  std::vector<Press> presses_;
  std::unordered_map<const void*, Parts> parts_;
};

}  // namespace platform::ui
