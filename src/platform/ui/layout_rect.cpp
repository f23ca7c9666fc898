/*
 * Computes a rectangle's size and position from anchors, pivot and offsets relative to its parent,
 * and writes the result to the object's Transform. Setters first take in any move made on the
 * Transform directly, then change the field and place the rectangle again. A root canvas on the
 * same object overrides the fields with the screen's centre and the canvas size. Place also tells
 * size listeners when the size changes. World and screen queries lay out the chain of parents
 * first, so they may write transforms.
 */
#include "platform/ui/layout_rect.h"

#include <algorithm>
#include <atomic>
#include <glm/mat4x4.hpp>
#include <vector>

#include "platform/device/screen.h"
#include "platform/scene/world.h"
#include "platform/ui/canvas.h"

namespace platform::ui {
namespace {

// Shared by all layout rectangles. Relaxed ordering is enough for a plain count, but it publishes
// no other data between threads.
std::atomic<std::uint64_t> rectChanges{1};

}  // namespace

std::uint64_t LayoutRect::Changes() { return rectChanges.load(std::memory_order_relaxed); }

void LayoutRect::Changed() { rectChanges.fetch_add(1, std::memory_order_relaxed); }

// --- Fields

void LayoutRect::SetAnchorMin(glm::vec2 value) {
  AdoptTransform();
  // Counted just for a real change, so that setting the same value again leaves earlier Placed
  // results usable.
  if (anchorMin_ != value) Changed();
  anchorMin_ = value;
  ApplyLayout();
}

void LayoutRect::SetAnchorMax(glm::vec2 value) {
  AdoptTransform();
  if (anchorMax_ != value) Changed();
  anchorMax_ = value;
  ApplyLayout();
}

// A rectangle driven by a root canvas reports a centred pivot whatever its field holds.
glm::vec2 LayoutRect::Pivot() const { return DrivingCanvas() ? glm::vec2(0.5f, 0.5f) : pivot_; }

void LayoutRect::SetPivot(glm::vec2 value) {
  AdoptTransform();
  if (pivot_ != value) Changed();
  pivot_ = value;
  ApplyLayout();
}

glm::vec2 LayoutRect::AnchoredPosition() const {
  glm::vec2 position = anchoredPosition_;
  if (written_ && !DrivingCanvas()) {
    const glm::vec3& local = GetTransform().LocalPosition();
    // Adds how far the Transform has moved since it was last written: a stored x of 10, written at
    // 110 and now at 115, reads as 15.
    position += glm::vec2(local.x, local.y) - writtenPosition_;
  }
  return position;
}

void LayoutRect::SetAnchoredPosition(glm::vec2 value) {
  // Absorbs a direct move before it is overwritten; otherwise Place would find it afterwards and
  // add it to the new value. Changed() isn't called, because a position affects neither the size
  // nor the pivot that children are placed from.
  AdoptTransform();
  anchoredPosition_ = value;
  ApplyLayout();
}

void LayoutRect::SetSizeDelta(glm::vec2 value) {
  AdoptTransform();
  if (sizeDelta_ != value) Changed();
  sizeDelta_ = value;
  ApplyLayout();
}

glm::vec2 LayoutRect::OffsetMin() const { return AnchoredPosition() - sizeDelta_ * Pivot(); }

glm::vec2 LayoutRect::OffsetMax() const { return AnchoredPosition() + sizeDelta_ * (glm::vec2(1, 1) - Pivot()); }

void LayoutRect::SetOffsetMin(glm::vec2 value) {
  AdoptTransform();
  // Read before the size changes, because it depends on it. With offsets 10 to 110 and pivot 0.5,
  // a new minimum of 30 gives size 80 and position 70, and the maximum stays at 110.
  glm::vec2 offsetMax = OffsetMax();
  glm::vec2 pivot = Pivot();
  if (sizeDelta_ != offsetMax - value) Changed();
  sizeDelta_ = offsetMax - value;
  anchoredPosition_ = value + sizeDelta_ * pivot;
  ApplyLayout();
}

void LayoutRect::SetOffsetMax(glm::vec2 value) {
  AdoptTransform();
  // Mirrors SetOffsetMin: the minimum is read first and held while the size changes.
  glm::vec2 offsetMin = OffsetMin();
  glm::vec2 pivot = Pivot();
  if (sizeDelta_ != value - offsetMin) Changed();
  sizeDelta_ = value - offsetMin;
  anchoredPosition_ = offsetMin + sizeDelta_ * pivot;
  ApplyLayout();
}

void LayoutRect::SetSizeWithCurrentAnchors(Axis axis, float size) {
  int i = static_cast<int>(axis);
  const LayoutRect* parent = ParentRect();
  glm::vec2 parentSize = parent ? parent->Size() : glm::vec2(0, 0);
  glm::vec2 delta = sizeDelta_;
  // Removes the share the anchors already supply: for a size of 300 in a parent of 400 with
  // anchors 0 and 1, the delta is -100.
  delta[i] = size - parentSize[i] * (anchorMax_[i] - anchorMin_[i]);
  SetSizeDelta(delta);
}

void LayoutRect::Describe(FieldVisitor& visitor) {
  AdoptTransform();
  Changed();  // the visitor may write the fields
  VisitField(visitor, "anchorMin", anchorMin_);
  VisitField(visitor, "anchorMax", anchorMax_);
  VisitField(visitor, "pivot", pivot_);
  VisitField(visitor, "anchoredPosition", anchoredPosition_);
  VisitField(visitor, "sizeDelta", sizeDelta_);
}

// --- Geometry

LayoutRect* LayoutRect::ParentRect() const {
  const SceneObject* parent = Owner().Parent();
  if (!parent) return nullptr;
  Lookups& l = lookups_;
  // The lookup is repeated when the parent or its component version changes, or when the cached
  // rectangle is no longer alive. A parent without a rectangle is remembered as null too.
  if (parent != l.parent || parent->ComponentsVersion() != l.parentVersion ||
      (l.parentRect && !l.parentRect->Alive())) {
    l.parent = parent;
    l.parentVersion = parent->ComponentsVersion();
    l.parentRect = parent->GetComponent<LayoutRect>();
  }
  return l.parentRect;
}

Canvas* LayoutRect::GetCanvas() const { return Owner().GetComponentInParent<Canvas>(true); }

const Canvas* LayoutRect::DrivingCanvas() const {
  Lookups& l = lookups_;
  if (l.ownVersion != Owner().ComponentsVersion() || (l.canvas && !l.canvas->Alive())) {
    l.ownVersion = Owner().ComponentsVersion();
    l.canvas = Owner().GetComponent<Canvas>();
  }
  // The canvas is cached, but whether it is a root is asked on each call.
  return l.canvas && l.canvas->IsRootCanvas() ? l.canvas : nullptr;
}

glm::vec2 LayoutRect::Size() const {
  if (const Canvas* canvas = DrivingCanvas()) return canvas->Size();
  const LayoutRect* parent = ParentRect();
  // Goes up the parents until a driving canvas or a missing parent rectangle ends the recursion.
  // For a parent of 400, anchors 0.25 and 0.75 and a delta of 20 give 220.
  glm::vec2 parentSize = parent ? parent->Size() : glm::vec2(0, 0);
  return parentSize * (anchorMax_ - anchorMin_) + sizeDelta_;
}

Rect LayoutRect::LocalRect() const {
  glm::vec2 size = Size();
  return {-Pivot() * size, size};
}

glm::vec2 LayoutRect::AnchorReference() const {
  const LayoutRect* parent = ParentRect();
  if (!parent) return {0, 0};
  return AnchorReference(parent->Size(), parent->Pivot());
}

// The parent's LocalRect() from its size and pivot, as that computes it.
glm::vec2 LayoutRect::AnchorReference(glm::vec2 parentSize, glm::vec2 parentPivot) const {
  Rect r{-parentPivot * parentSize, parentSize};
  glm::vec2 low = r.min + anchorMin_ * r.size;
  glm::vec2 high = r.min + anchorMax_ * r.size;
  // The point between the anchors that the pivot picks, in the parent's local space. With a parent
  // 400 wide and pivot 0.5, anchors 0 and 1 and an own pivot of 0.25 give -200 + 400 * 0.25 =
  // -100.
  return low + (high - low) * pivot_;
}

void LayoutRect::AdoptTransform() {
  // Before the first placement there is no written position to compare with, and under a root
  // canvas the Transform is not derived from these fields.
  if (!written_ || DrivingCanvas()) return;
  anchoredPosition_ = AnchoredPosition();
  const glm::vec3& local = GetTransform().LocalPosition();
  // Moves the baseline along with the stored position, so the same move isn't added twice.
  writtenPosition_ = {local.x, local.y};
}

void LayoutRect::ApplyLayout() { Place(nullptr); }

LayoutRect::Placed LayoutRect::ApplyLayout(const Placed& parent) {
  // The parent's result is reused just while no layout change has been counted since and it is
  // still this object's parent; otherwise Place looks the parent up again.
  const bool known = parent.changes == Changes() && ParentRect() == parent.rect;
  return Place(known ? &parent : nullptr);
}

LayoutRect::Placed LayoutRect::Place(const Placed* parent) {
  Transform& transform = GetTransform();
  // Layout sets x and y; the depth given to the object is kept.
  float z = transform.LocalPosition().z;
  Placed placed;
  placed.rect = this;
  if (const Canvas* canvas = DrivingCanvas()) {
    float s = canvas->ScaleFactor();
    transform.SetLocalPosition({Screen::Width() * 0.5f, Screen::Height() * 0.5f, z});
    transform.SetLocalScale({s, s, 1});
    placed.size = canvas->Size();
    placed.pivot = {0.5f, 0.5f};
  } else {
    // Must come before the new position is written, or a direct move of the Transform would be
    // lost.
    AdoptTransform();
    bool hasParent = false;
    glm::vec2 parentSize{0, 0};
    glm::vec2 parentPivot{0, 0};
    if (parent) {
      hasParent = parent->rect != nullptr;
      parentSize = parent->size;
      parentPivot = parent->pivot;
    } else if (const LayoutRect* p = ParentRect()) {
      hasParent = true;
      parentSize = p->Size();
      parentPivot = p->Pivot();
    }
    glm::vec2 p = (hasParent ? AnchorReference(parentSize, parentPivot) : glm::vec2(0, 0)) + anchoredPosition_;
    transform.SetLocalPosition({p.x, p.y, z});
    // Remembered as the baseline against which AnchoredPosition measures later moves.
    writtenPosition_ = p;
    written_ = true;
    // The same sum as Size(), using the parent size at hand instead of climbing the parents again.
    placed.size = parentSize * (anchorMax_ - anchorMin_) + sizeDelta_;
    placed.pivot = pivot_;
  }
  placed.changes = Changes();

  const glm::vec2 size = placed.size;
  // Listeners hear about size changes, not moves; the first placement counts as a change.
  if (sizeKnown_ && size == lastSize_) return placed;
  sizeKnown_ = true;
  lastSize_ = size;
  // A listener may change this rectangle and come back here; the flag keeps that from starting a
  // nested round of calls.
  if (notifying_ || !Owner().IsLive()) return placed;
  notifying_ = true;
  // Collected as handles first, since a callback may add or remove components while the calls are
  // being made.
  std::vector<Handle<Component>> listeners;
  for (const auto& c : Owner().Components()) {
    if (dynamic_cast<RectSizeListener*>(c.get())) listeners.emplace_back(c.get());
  }
  for (auto& handle : listeners) {
    Component* c = handle.Get();
    if (c && c->IsActiveAndEnabled()) dynamic_cast<RectSizeListener*>(c)->OnRectDimensionsChanged();
  }
  notifying_ = false;
  return placed;
}

void LayoutRect::ApplyLayoutFromRoot() {
  std::vector<LayoutRect*> chain{this};
  for (LayoutRect* r = ParentRect(); r; r = r->ParentRect()) chain.push_back(r);
  // Runs from the topmost parent down, because a child's position is computed from its parent's
  // size and pivot.
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) (*it)->ApplyLayout();
}

// The order is bottom-left, top-left, top-right, bottom-right. Image and Icon read their corners
// with bottom-right second, so the two orders must not be mixed.
std::array<glm::vec3, 4> LayoutRect::WorldCorners() {
  ApplyLayoutFromRoot();
  Rect r = LocalRect();
  glm::vec2 lo = r.min;
  glm::vec2 hi = r.Max();
  const Transform& t = GetTransform();
  return {t.TransformPoint({lo.x, lo.y, 0}), t.TransformPoint({lo.x, hi.y, 0}), t.TransformPoint({hi.x, hi.y, 0}),
          t.TransformPoint({hi.x, lo.y, 0})};
}

Rect LayoutRect::ScreenRect() {
  auto corners = WorldCorners();
  glm::vec2 lo{corners[0].x, corners[0].y};
  glm::vec2 hi = lo;
  for (const auto& c : corners) {
    // Takes the extremes of all four corners, so a turned rectangle yields the upright box around
    // it.
    lo = {std::min(lo.x, c.x), std::min(lo.y, c.y)};
    hi = {std::max(hi.x, c.x), std::max(hi.y, c.y)};
  }
  return Rect::FromCorners(lo, hi);
}

Rect LayoutRect::CanvasRect() {
  Rect screen = ScreenRect();
  // Nested canvases are passed over by searching on from the canvas's parent, until a root is
  // found. With no root canvas the result stays in screen pixels.
  Canvas* canvas = GetCanvas();
  while (canvas && !canvas->IsRootCanvas()) canvas = canvas->Owner().Parent()->GetComponentInParent<Canvas>(true);
  if (!canvas) return screen;
  return Rect::FromCorners(canvas->ScreenToCanvas(screen.min), canvas->ScreenToCanvas(screen.Max()));
}

glm::vec2 LayoutRect::ScreenToLocal(glm::vec2 screen) {
  // The inverse transform is right only once the parents are placed, so the chain is laid out
  // first.
  ApplyLayoutFromRoot();
  glm::vec3 local = GetTransform().InverseTransformPoint({screen.x, screen.y, 0});
  return {local.x, local.y};
}

// Tested in local space, so a turned or scaled rectangle is matched by its true shape and not by
// its ScreenRect.
bool LayoutRect::ContainsScreenPoint(glm::vec2 screen) { return LocalRect().Contains(ScreenToLocal(screen)); }

}  // namespace platform::ui
