/*
 * Works out how many screen pixels one canvas unit covers and keeps a per-world list of the
 * enabled canvases. Canvases join the list when enabled and leave it when disabled, and
 * RootCanvases filters and sorts it on every call. Size and both point conversions go through
 * ScaleFactor, which reads the screen anew each time, so their results follow a resize.
 */
#include "platform/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/device/screen.h"
#include "platform/scene/world.h"
#include "platform/ui/layout_rect.h"
#include "platform/ui/ui_system.h"

namespace platform::ui {
namespace {

struct EnabledCanvases {
  std::vector<Canvas*> items;
};

EnabledCanvases& CanvasList() { return World::Current().Statics<EnabledCanvases>(); }

}  // namespace

float Canvas::ScaleFactor() const {
  // The negated tests also catch NaN; a reference without a positive size scales by 1 instead of
  // dividing by zero.
  if (!(referenceResolution.x > 0) || !(referenceResolution.y > 0)) return 1;
  if (expand) {
    return std::min(static_cast<float>(Screen::Width()) / referenceResolution.x,
                    static_cast<float>(Screen::Height()) / referenceResolution.y);
  }
  float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
  // Blending logarithms makes opposite ratios cancel: on a 2160 x 960 screen with a 1080 x 1920
  // reference the ratios are 2 and 0.5, so match 0.5 gives 1, where a plain average would give
  // 1.25.
  float logWidth = std::log2(static_cast<float>(Screen::Width()) / referenceResolution.x);
  float logHeight = std::log2(static_cast<float>(Screen::Height()) / referenceResolution.y);
  return std::exp2(logWidth + (logHeight - logWidth) * match);
}

glm::vec2 Canvas::Size() const {
  float s = ScaleFactor();
  return {static_cast<float>(Screen::Width()) / s, static_cast<float>(Screen::Height()) / s};
}

bool Canvas::IsRootCanvas() const {
  // The search starts at the parent, so that the canvas does not find itself.
  SceneObject* parent = Owner().Parent();
  return !parent || !parent->GetComponentInParent<Canvas>(true);
}

glm::vec2 Canvas::ScreenToCanvas(glm::vec2 screen) const { return screen / ScaleFactor(); }

glm::vec2 Canvas::CanvasToScreen(glm::vec2 canvasPoint) const { return canvasPoint * ScaleFactor(); }

std::vector<Canvas*> Canvas::RootCanvases() {
  std::vector<Canvas*> roots;
  for (Canvas* c : CanvasList().items) {
    if (c->IsRootCanvas()) roots.push_back(c);
  }
  std::stable_sort(roots.begin(), roots.end(), [](Canvas* a, Canvas* b) { return a->sortOrder < b->sortOrder; });
  return roots;
}

void Canvas::Describe(FieldVisitor& visitor) {
  VisitField(visitor, "referenceResolution", referenceResolution);
  VisitField(visitor, "matchWidthOrHeight", matchWidthOrHeight);
  VisitField(visitor, "expand", expand);
  VisitField(visitor, "sortOrder", sortOrder);
}

void Canvas::OnCreated() {
  if (!GetComponent<LayoutRect>()) Owner().AddComponent<LayoutRect>();
}

void Canvas::OnEnabled() {
  CanvasList().items.push_back(this);
  // Placed at once, so code that sets world positions under it before the
  // first layout pass measures from the right place.
  if (auto* rect = GetComponent<LayoutRect>()) rect->ApplyLayout();
  // Pointer routing and layout start with the first canvas.
  UiSystem::Get();
}

void Canvas::OnDisabled() {
  auto& items = CanvasList().items;
  items.erase(std::remove(items.begin(), items.end(), this), items.end());
}

}  // namespace platform::ui
