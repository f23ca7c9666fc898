// A world with a portrait screen of 540 x 960 pixels and one root canvas of
// the default 1080 x 1920 reference (so canvas units are 2 screen pixels).
// The screen size is process-wide: the fixture puts it back afterwards.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/device/screen.h"
#include "platform/render/draw_list.h"
#include "platform/scene/world.h"
#include "platform/ui/canvas.h"
#include "platform/ui/elements.h"
#include "platform/ui/layout_rect.h"
#include "platform/ui/rect.h"
#include "platform/ui/ui_system.h"

namespace platform::ui {

inline std::string ToText(const Rect& r) {
  return "min (" + std::to_string(r.min.x) + ", " + std::to_string(r.min.y) + ") size (" + std::to_string(r.size.x) +
         ", " + std::to_string(r.size.y) + ")";
}

inline ::testing::AssertionResult RectNear(const Rect& actual, const Rect& expected, float tolerance = 1e-3f) {
  bool near =
      std::abs(actual.min.x - expected.min.x) <= tolerance && std::abs(actual.min.y - expected.min.y) <= tolerance &&
      std::abs(actual.size.x - expected.size.x) <= tolerance && std::abs(actual.size.y - expected.size.y) <= tolerance;
  if (near) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << ToText(actual) << " is not near " << ToText(expected);
}

inline ::testing::AssertionResult Vec2Near(glm::vec2 actual, glm::vec2 expected, float tolerance = 1e-3f) {
  if (std::abs(actual.x - expected.x) <= tolerance && std::abs(actual.y - expected.y) <= tolerance) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ") is not near (" << expected.x << ", "
                                       << expected.y << ")";
}

class UiTest : public ::testing::Test {
 protected:
  UiTest() { Screen::SetSize(540, 960); }
  ~UiTest() override { Screen::SetSize(Screen::DEFAULT_WIDTH, Screen::DEFAULT_HEIGHT); }

  SceneObject& CanvasObject() { return canvas.Owner(); }
  // What the interface draws now.
  static DrawList Drawn() {
    DrawList list;
    UiSystem::FillDrawList(list);
    return list;
  }

  World world;
  Canvas& canvas = CreateCanvas(world.ActiveScene());
};

}  // namespace platform::ui
