/*
 * Lays out the user interface, finds the graphics under a screen point, hands presses to their
 * handlers and fills the draw list. The Input phase updates input, then the layout, then routes
 * pointers, so hit tests use rectangles already placed this frame. Drawing and raycasting share
 * one walk down from the root canvases, which carries alpha, pointer blocking and clips from
 * parents to children. Raycasts reverse the walk's order, so the graphic drawn last takes the
 * press. A press is kept under its pointer id until the release.
 */
#include "platform/ui/ui_system.h"

#include <algorithm>
#include <array>

#include "platform/input/input.h"
#include "platform/render/draw_list.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/group.h"
#include "platform/ui/layout_rect.h"
#include "platform/ui/pointer.h"
#include "platform/ui/rect_clip.h"

namespace platform::ui {
namespace {

// What the objects above a graphic do to it.
struct Inherited {
  float alpha = 1;
  bool blocks = true;
  bool clipped = false;
  Rect clip;  // screen pixels, when clipped
};

// Visits the enabled graphics under `object` in drawing order, with the
// alpha, the pointer switch and the cut of the objects above each.
template <class F>
void WalkGraphics(UiSystem& ui, SceneObject& object, Inherited above, F& visit) {
  // An inactive object ends the walk for its whole subtree. `above` is passed by value, so what
  // this object adds reaches its own graphics and descendants but not its siblings.
  if (!object.ActiveInHierarchy()) return;
  const UiSystem::Parts& parts = ui.PartsOf(object);
  for (Group* group : parts.groups) {
    if (!group->IsActiveAndEnabled()) continue;
    // Alphas multiply down the tree: a group at 0.5 inside another at 0.5 gives 0.25. Blocking
    // only narrows, so a child group cannot turn presses back on under a parent that refuses them.
    above.alpha *= group->alpha;
    above.blocks = above.blocks && group->blocksPointer;
  }
  for (RectClip* clip : parts.clips) {
    if (!clip->IsActiveAndEnabled() || !parts.rect) continue;
    Rect box = parts.rect->ScreenRect();
    // The first clip is taken whole, as there is nothing yet to intersect with. A box spanning x
    // 50 to 150 inside a cut of 0 to 100 leaves 50 to 100.
    above.clip = above.clipped ? Rect::Intersection(above.clip, box) : box;
    above.clipped = true;
  }
  // An object's own graphics come before its children's, and children go in index order, so later
  // siblings are drawn over earlier ones. Enabled() is enough here because activity was tested on
  // entry.
  for (Graphic* graphic : parts.graphics) {
    if (graphic->Enabled()) visit(*graphic, above);
  }
  for (std::size_t i = 0; i < object.ChildCount(); ++i) WalkGraphics(ui, object.Child(i), above, visit);
}

template <class F>
void WalkAllGraphics(F visit) {
  UiSystem& ui = UiSystem::Get();
  for (Canvas* canvas : Canvas::RootCanvases()) WalkGraphics(ui, canvas->Owner(), Inherited{}, visit);
}

void LayoutObject(UiSystem& ui, SceneObject& object) {
  if (!object.ActiveInHierarchy()) return;
  // A copy: a driver may add or remove components.
  std::vector<Handle<Component>> drivers = ui.PartsOf(object).layoutDrivers;
  for (auto& handle : drivers) {
    Component* c = handle.Get();
    if (c && c->IsActiveAndEnabled()) dynamic_cast<LayoutDriver*>(c)->UpdateLayout();
  }
  // Asked for again after the drivers ran, since they may have changed the components. A cached
  // rectangle that is no longer alive is replaced by a fresh lookup.
  LayoutRect* rect = ui.PartsOf(object).rect;
  if (rect && !rect->Alive()) rect = object.GetComponent<LayoutRect>();
  if (rect) rect->ApplyLayout();
  // Children follow their parent's placement because their anchors are measured on its rectangle.
  // The count is read on each turn, so children added or removed by a driver are allowed for.
  for (std::size_t i = 0; i < object.ChildCount(); ++i) LayoutObject(ui, object.Child(i));
}

bool HasPointerHandler(const SceneObject& object) {
  for (const auto& c : object.Components()) {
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
  // Handles are gathered before any call, because a handler may destroy components or change the
  // list. Activity is tested just before each call, so one handler can disable a later one and
  // keep the event from it.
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
  // The parts are rebuilt only when the object's component version has moved, which spares every
  // walk a series of dynamic casts per component.
  if (parts.version == object.ComponentsVersion()) return parts;
  parts = Parts{};
  parts.version = object.ComponentsVersion();
  for (const auto& c : object.Components()) {
    Component* component = c.get();
    if (dynamic_cast<LayoutDriver*>(component)) parts.layoutDrivers.emplace_back(component);
    if (auto* rect = dynamic_cast<LayoutRect*>(component); rect && !parts.rect) parts.rect = rect;
    if (auto* group = dynamic_cast<Group*>(component)) parts.groups.push_back(group);
    if (auto* graphic = dynamic_cast<Graphic*>(component)) parts.graphics.push_back(graphic);
    if (auto* clip = dynamic_cast<RectClip*>(component)) parts.clips.push_back(clip);
  }
  return parts;
}

// Entries are keyed by address, so one left behind could be mistaken for that of a new object at
// the same place.
void UiSystem::OnDestroying(Object& object) { parts_.erase(&object); }

std::vector<Graphic*> UiSystem::RaycastAll(glm::vec2 screen) {
  std::vector<Graphic*> hits;
  auto visit = [&](Graphic& graphic, const Inherited& above) {
    if (!graphic.raycastTarget || !above.blocks) return;
    if (above.clipped && !above.clip.Contains(screen)) return;
    LayoutRect* rect = graphic.GetLayoutRect();
    if (rect && rect->ContainsScreenPoint(screen)) hits.push_back(&graphic);
  };
  WalkAllGraphics(visit);
  // Visited back to front, returned front to back: hits on A and then C come out as C, A, and
  // Raycast takes the first.
  std::reverse(hits.begin(), hits.end());
  return hits;
}

Graphic* UiSystem::Raycast(glm::vec2 screen) {
  std::vector<Graphic*> hits = RaycastAll(screen);
  return hits.empty() ? nullptr : hits.front();
}

void UiSystem::FillDrawList(DrawList& list) {
  list.Clear();
  if (Canvas::RootCanvases().empty()) return;
  // Sliders and fitters changed during the frame are placed before drawing,
  // whichever of this and the system's Render phase runs first.
  UpdateLayout();
  auto visit = [&](Graphic& graphic, const Inherited& above) {
    LayoutRect* rect = graphic.GetLayoutRect();
    if (!rect) return;
    const std::array<glm::vec3, 4> c = rect->WorldCorners();  // bottom-left, top-left, top-right, bottom-right
    Color tint = graphic.color;
    tint.a *= above.alpha;
    // Fully transparent graphics are not drawn, yet RaycastAll has no alpha test, so they still
    // take presses unless a group stops blocking.
    if (tint.a <= 0) return;
    list.SetClip(above.clipped ? &above.clip : nullptr);
    // WorldCorners runs bottom-left, top-left, top-right, bottom-right; Draw is given bottom-left,
    // bottom-right, top-right, top-left, hence the swap of 1 and 3.
    graphic.Draw(list, {c[0], c[3], c[2], c[1]}, tint);
  };
  WalkAllGraphics(visit);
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
    // Down goes before up, so a click that begins and ends within one frame still finds its press.
    if (input.MouseDown(0)) PointerDown(Input::MOUSE_FINGER_ID, input.MousePosition());
    if (input.MouseUp(0)) PointerUp(Input::MOUSE_FINGER_ID, input.MousePosition(), false);
  }
}

void UiSystem::PointerDown(int pointerId, glm::vec2 position) {
  // A leftover press with this id is dropped without an OnPointerUp, which keeps at most one press
  // per pointer.
  presses_.erase(
      std::remove_if(presses_.begin(), presses_.end(), [&](const Press& p) { return p.pointerId == pointerId; }),
      presses_.end());
  Graphic* hit = Raycast(position);
  SceneObject* target = hit ? HandlerObject(&hit->Owner()) : nullptr;
  // With no handler nothing is recorded, so the matching release finds no press and is ignored.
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
  // Copied and erased before any handler runs, so the press is already over if a handler comes
  // back into this system.
  Press press = *it;
  presses_.erase(it);
  SceneObject* target = press.target.Get();
  if (!target) return;
  // Whether this is a click is settled by what is under the pointer before
  // the release is handled: a handler that closes its panel on release still
  // gets the click.
  Graphic* hit = Raycast(position);
  // Compares handler objects, not graphics: pressing a button's label and releasing over its icon
  // is still a click.
  bool click = !canceled && hit && HandlerObject(&hit->Owner()) == target;
  PointerEvent event;
  event.pointerId = pointerId;
  event.position = position;
  event.pressPosition = press.pressPosition;
  if (hit) event.hitObject = &hit->Owner();
  event.pressObject = target;
  event.canceled = canceled;
  SendToHandlers(*target, [&](PointerHandler& h) { h.OnPointerUp(event); });
  // The handle is tested again because an OnPointerUp handler may have destroyed the target.
  if (click && press.target) SendToHandlers(*target, [&](PointerHandler& h) { h.OnPointerClick(event); });
}

}  // namespace platform::ui
