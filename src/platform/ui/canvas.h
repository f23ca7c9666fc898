// The user-interface canvas: the root of a tree of layout rectangles drawn
// over the game. A root canvas (one with no canvas above it) covers the
// screen and scales a portrait reference resolution to it, so a layout made
// for 1080 x 1920 canvas units fits every screen. Under a canvas, world
// space is screen pixels with the origin at the bottom-left corner.
//
// Place a root canvas at the top level of the scene. It drives the layout
// rectangle on its own object (added if missing): the canvas's size in
// canvas units, centred on the screen, scaled by ScaleFactor().
#pragma once

#include <glm/vec2.hpp>
#include <vector>

#include "platform/scene/component.h"

namespace platform::ui {

class Canvas : public Component {
 public:
  // Canvas units of the screen the layout is made for; both above 0.
  glm::vec2 referenceResolution{1080, 1920};
  // 0..1: 0 scales with the screen's width, 1 with its height, values
  // between blend the two (geometrically). Default 0: a portrait layout keeps
  // its full width on tall and short phones alike.
  float matchWidthOrHeight = 0;
  // Scale so the whole reference resolution fits the screen (the smaller of
  // the width and height scales), whatever its shape: a layout made for a
  // portrait phone keeps its proportions in a landscape window or on a
  // tablet, with room to spare along the longer side. matchWidthOrHeight is
  // then unused. Default false.
  bool expand = false;
  // Higher draws later, over lower, and is first to take the pointer.
  int sortOrder = 0;

  // Screen pixels per canvas unit.
  float ScaleFactor() const;
  // The canvas's size in canvas units (the screen divided by the scale factor).
  glm::vec2 Size() const;
  // Whether no canvas lies above this one.
  bool IsRootCanvas() const;
  // Between screen pixels and canvas units from the canvas's bottom-left corner.
  glm::vec2 ScreenToCanvas(glm::vec2 screen) const;
  glm::vec2 CanvasToScreen(glm::vec2 canvasPoint) const;

  // The enabled root canvases of the current world in drawing order: by
  // sort order, then in the order they were enabled.
  static std::vector<Canvas*> RootCanvases();

  void Describe(FieldVisitor& visitor) override;

 protected:
  void OnCreated() override;
  void OnEnabled() override;
  void OnDisabled() override;
};

}  // namespace platform::ui
