// Shorthands for building user interfaces in code (tests, tools, scenes made
// without a scene file).
#pragma once

#include <string>

#include "platform/scene/scene.h"
#include "platform/ui/canvas.h"
#include "platform/ui/layout_rect.h"

namespace platform::ui {

// A new top-level object of `scene` with a canvas (and its layout rectangle).
inline Canvas& CreateCanvas(Scene& scene, std::string name = "Canvas") {
  SceneObject& object = scene.CreateObject(std::move(name));
  object.AddComponent<LayoutRect>();
  return object.AddComponent<Canvas>();
}

// A new child of `parent` with a layout rectangle of the default placement
// (anchored at the parent's centre, 100 x 100).
inline LayoutRect& CreateElement(SceneObject& parent, std::string name) {
  return parent.CreateChild(std::move(name)).AddComponent<LayoutRect>();
}

// The same, stretched over the whole parent.
inline LayoutRect& CreateStretchedElement(SceneObject& parent, std::string name) {
  LayoutRect& rect = CreateElement(parent, std::move(name));
  rect.SetAnchorMin({0, 0});
  rect.SetAnchorMax({1, 1});
  rect.SetSizeDelta({0, 0});
  return rect;
}

}  // namespace platform::ui
