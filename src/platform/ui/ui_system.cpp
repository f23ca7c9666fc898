/*
 * Lays out the objects under the root canvases, finds what lies under a pointer, routes presses
 * and builds the draw list. In the input phase, input is read first, then layout runs, then
 * pointers are routed, so hits are tested against current rectangles; the render phase lays out
 * again. Drawing and hit testing share one tree walk, so the topmost hit is the one drawn last.
 * The walks take each object's components from a cache that follows its component version. Presses
 * are remembered across frames to match a release with the object that took the press.
 */
#include "platform/ui/ui_system.h"

#include <algorithm>

#include "platform/input/input.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/group.h"
#include "platform/ui/layout_rect.h"
#include "platform/ui/pointer.h"

namespace platform::ui {
namespace {

// Visits the enabled graphics under `object` in drawing order, with the
// alpha and the pointer switch of the groups above each.
template <class F>
void WalkGraphics(UiSystem& ui, SceneObject& object, float alpha, bool blocks, F& visit) {
  if (!object.ActiveInHierarchy()) return;
  const UiSystem::Parts& parts = ui.PartsOf(object);
  // Groups come before the graphics because they also affect graphics on their own object. Alphas
  // multiply, so 0.5 inside 0.5 gives 0.25. Once a group switches the pointer off, no group
  // further down can switch it back on.
  for (Group* group : parts.groups) {
    if (!group->IsActiveAndEnabled()) continue;
    alpha *= group->alpha;
    blocks = blocks && group->blocksPointer;
  }
  for (Graphic* graphic : parts.graphics) {
    if (graphic->Enabled()) visit(*graphic, alpha, blocks);
  }
  // Children follow their parent's graphics and so are drawn over them.
  for (std::size_t i = 0; i < object.ChildCount(); ++i) WalkGraphics(ui, object.Child(i), alpha, blocks, visit);
}

template <class F>
void WalkAllGraphics(F visit) {
  UiSystem& ui = UiSystem::Get();
  for (Canvas* canvas : Canvas::RootCanvases()) WalkGraphics(ui, canvas->Owner(), 1.0f, true, visit);
}

void LayoutObject(UiSystem& ui, SceneObject& object) {
  if (!object.ActiveInHierarchy()) return;
  // A copy: a driver may add or remove components.
  std::vector<Handle<Component>> drivers = ui.PartsOf(object).layoutDrivers;
  for (auto& handle : drivers) {
    Component* c = handle.Get();
    // Checked at each turn, since an earlier driver may have removed or disabled this one.
    if (c && c->IsActiveAndEnabled()) dynamic_cast<LayoutDriver*>(c)->UpdateLayout();
  }
  // Asked for again because the drivers may have changed the components. The cached pointer is a
  // plain one, so a rectangle that is no longer alive is replaced by a fresh lookup.
  LayoutRect* rect = ui.PartsOf(object).rect;
  if (rect && !rect->Alive()) rect = object.GetComponent<LayoutRect>();
  if (rect) rect->ApplyLayout();
  // Children come last, when the drivers and the rectangle of their parent are done.
  for (std::size_t i = 0; i < object.ChildCount(); ++i) LayoutObject(ui, object.Child(i));
}

bool HasPointerHandler(const SceneObject& object) {
  for (const auto& c : object.Components()) {
    // Disabled handlers do not count, so a press passes on to the next object above that has an
    // enabled one.
    if (dynamic_cast<PointerHandler*>(c.get()) && c->IsActiveAndEnabled()) return true;
  }
  return false;
}

// The object that takes the pointer for a hit on `object`: the nearest at or
// above it with a handler.
SceneObject* HandlerObject(SceneObject* object) {
  for (SceneObject* o = object; o; o = o->Parent()) {
    if (HasPointerHandler(*o)) return o;
  }
  return nullptr;
}

template <class F>
void SendToHandlers(SceneObject& object, F call) {
  // Handles are gathered before any call, because a handler may add or remove components or
  // destroy the object, which would upset a loop over the live list.
  std::vector<Handle<Component>> handlers;
  for (const auto& c : object.Components()) {
    if (dynamic_cast<PointerHandler*>(c.get())) handlers.emplace_back(c.get());
  }
  for (auto& handle : handlers) {
    Component* c = handle.Get();
    if (c && c->IsActiveAndEnabled()) call(*dynamic_cast<PointerHandler*>(c));
  }
}

}  // namespace

UiSystem::UiSystem() : world_(&World::Current()) {
  // Made first, so that input is read before it is routed.
  InputSystem::Get();
  world_->AddSystem(this);
}

UiSystem::~UiSystem() { world_->RemoveSystem(this); }

UiSystem& UiSystem::Get() { return World::Current().Statics<UiSystem>(); }

void UiSystem::OnPhase(FramePhase phase, float dt) {
  (void)dt;
  if (phase == FramePhase::Input) {
    InputSystem::Get().Update();
    UpdateLayout();
    RoutePointers();
  } else if (phase == FramePhase::Render) {
    UpdateLayout();
  }
}

void UiSystem::UpdateLayout() {
  UiSystem& ui = Get();
  for (Canvas* canvas : Canvas::RootCanvases()) LayoutObject(ui, canvas->Owner());
}

const UiSystem::Parts& UiSystem::PartsOf(SceneObject& object) {
  Parts& parts = parts_[&object];
  // While the version is unchanged, the casts below are skipped.
  if (parts.version == object.ComponentsVersion()) return parts;
  parts = Parts{};
  parts.version = object.ComponentsVersion();
  for (const auto& c : object.Components()) {
    Component* component = c.get();
    if (dynamic_cast<LayoutDriver*>(component)) parts.layoutDrivers.emplace_back(component);
    if (auto* rect = dynamic_cast<LayoutRect*>(component); rect && !parts.rect) parts.rect = rect;
    if (auto* group = dynamic_cast<Group*>(component)) parts.groups.push_back(group);
    if (auto* graphic = dynamic_cast<Graphic*>(component)) parts.graphics.push_back(graphic);
  }
  return parts;
}

// Without this, a new object at the same address could be taken for the old one and get its stale
// pointers.
void UiSystem::OnDestroying(Object& object) { parts_.erase(&object); }

std::vector<Graphic*> UiSystem::RaycastAll(glm::vec2 screen) {
  std::vector<Graphic*> hits;
  // Alpha plays no part: an invisible graphic still takes hits unless a group at or above it
  // switches the pointer off, as a closing panel does.
  auto visit = [&](Graphic& graphic, float alpha, bool blocks) {
    (void)alpha;
    if (!graphic.raycastTarget || !blocks) return;
    LayoutRect* rect = graphic.GetLayoutRect();
    if (rect && rect->ContainsScreenPoint(screen)) hits.push_back(&graphic);
  };
  WalkAllGraphics(visit);
  // The walk goes in drawing order, so reversing puts the topmost graphic first, where Raycast()
  // takes it.
  std::reverse(hits.begin(), hits.end());
  return hits;
}

Graphic* UiSystem::Raycast(glm::vec2 screen) {
  std::vector<Graphic*> hits = RaycastAll(screen);
  return hits.empty() ? nullptr : hits.front();
}

std::vector<DrawItem> UiSystem::DrawList() {
  std::vector<DrawItem> items;
  auto visit = [&](Graphic& graphic, float alpha, bool blocks) {
    (void)blocks;
    LayoutRect* rect = graphic.GetLayoutRect();
    if (!rect) return;
    Color color = graphic.color;
    // Changes a copy, so the graphic keeps its own colour and group alpha does not build up from
    // frame to frame.
    color.a *= alpha;
    items.push_back({&graphic, rect->WorldCorners(), color});
  };
  WalkAllGraphics(visit);
  return items;
}

void UiSystem::RoutePointers() {
  InputSystem& input = InputSystem::Get();
  std::vector<Touch> touches = input.Touches();
  for (const Touch& t : touches) {
    if (t.phase == TouchPhase::Began) {
      PointerDown(t.fingerId, t.position);
    } else if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) {
      PointerUp(t.fingerId, t.position, t.phase == TouchPhase::Canceled);
    }
  }
  if (!input.MouseActsAsFinger()) {
    // Down goes before up, so a press and release within one frame still pair up.
    if (input.MouseDown(0)) PointerDown(Input::MOUSE_FINGER_ID, input.MousePosition());
    if (input.MouseUp(0)) PointerUp(Input::MOUSE_FINGER_ID, input.MousePosition(), false);
  }
}

void UiSystem::PointerDown(int pointerId, glm::vec2 position) {
  // Leaves at most one press per pointer: an earlier one whose release never arrived is dropped,
  // even if the new press hits nothing.
  presses_.erase(
      std::remove_if(presses_.begin(), presses_.end(), [&](const Press& p) { return p.pointerId == pointerId; }),
      presses_.end());
  Graphic* hit = Raycast(position);
  SceneObject* target = hit ? HandlerObject(&hit->Owner()) : nullptr;
  // Nothing is recorded here, so the matching release is ignored too.
  if (!target) return;
  presses_.push_back({pointerId, target, position});
  PointerEvent event;
  event.pointerId = pointerId;
  event.position = position;
  event.pressPosition = position;
  event.hitObject = &hit->Owner();
  event.pressObject = target;
  SendToHandlers(*target, [&](PointerHandler& h) { h.OnPointerDown(event); });
}

void UiSystem::PointerUp(int pointerId, glm::vec2 position, bool canceled) {
  auto it = std::find_if(presses_.begin(), presses_.end(), [&](const Press& p) { return p.pointerId == pointerId; });
  if (it == presses_.end()) return;
  // Copied and erased before any handler runs, so the press is already over for whatever the
  // handlers do.
  Press press = *it;
  presses_.erase(it);
  SceneObject* target = press.target.Get();
  if (!target) return;
  // Whether this is a click is settled by what is under the pointer before
  // the release is handled: a handler that closes its panel on release still
  // gets the click.
  Graphic* hit = Raycast(position);
  // Compares the objects that handle the hits, not the graphics: pressing a button's label and
  // releasing on its icon is still a click.
  bool click = !canceled && hit && HandlerObject(&hit->Owner()) == target;
  PointerEvent event;
  event.pointerId = pointerId;
  event.position = position;
  event.pressPosition = press.pressPosition;
  if (hit) event.hitObject = &hit->Owner();
  event.pressObject = target;
  event.canceled = canceled;
  SendToHandlers(*target, [&](PointerHandler& h) { h.OnPointerUp(event); });
  // The handle is tested again because a release handler may have destroyed the target.
  if (click && press.target) SendToHandlers(*target, [&](PointerHandler& h) { h.OnPointerClick(event); });
}

}  // namespace platform::ui
