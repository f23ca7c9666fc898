// Layout rectangles: where a user-interface element sits inside its parent's
// rectangle.
//
// The anchors and the pivot are fractions (0..1) of a rectangle from its
// bottom-left corner: `anchorMin` and `anchorMax` of the parent's, the pivot
// of the element's own. The element's corners are the anchor points plus
// `offsetMin` (lower-left) and `offsetMax` (upper-right); `sizeDelta` is
// offsetMax - offsetMin, the size beyond what the anchors span; and
// `anchoredPosition` is the pivot's place relative to the anchors' point at
// the pivot's fractions. Sizes and positions are in the units of the parent
// (canvas units under a canvas).
//
// The parent rectangle is the LayoutRect of the parent object; an element
// whose parent has none is laid out in a parent of size 0. The element's
// transform carries the pivot's place as its local position: the layout
// writes it, and a transform moved by other code (a tween, a world
// position) moves the anchored position with it. Scale and rotation (about
// z) of the transform scale and turn the rectangle.
#pragma once

#include <array>
#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/scene/component.h"
#include "platform/ui/rect.h"

namespace platform::ui {

class Canvas;

// Components that follow their object's rectangle size (a content size
// fitter that clamps, a layout that re-flows). Changes the listener makes
// to the same rectangle while it is being told do not tell it again.
class RectSizeListener {
 public:
  virtual ~RectSizeListener() = default;
  virtual void OnRectDimensionsChanged() = 0;
};

// Components that set rectangles (a fitter, a slider's fill): the layout
// pass calls them on each active element, before it places the element.
class LayoutDriver {
 public:
  virtual ~LayoutDriver() = default;
  virtual void UpdateLayout() = 0;
};

enum class Axis { Horizontal = 0, Vertical = 1 };

class LayoutRect : public Component {
 public:
  glm::vec2 AnchorMin() const { return anchorMin_; }
  void SetAnchorMin(glm::vec2 value);
  glm::vec2 AnchorMax() const { return anchorMax_; }
  void SetAnchorMax(glm::vec2 value);
  // Keeps the anchored position, so the rectangle moves around its new pivot.
  glm::vec2 Pivot() const;
  void SetPivot(glm::vec2 value);
  glm::vec2 AnchoredPosition() const;
  void SetAnchoredPosition(glm::vec2 value);
  glm::vec2 SizeDelta() const { return sizeDelta_; }
  void SetSizeDelta(glm::vec2 value);
  // Moving one corner keeps the other in place.
  glm::vec2 OffsetMin() const;
  void SetOffsetMin(glm::vec2 value);
  glm::vec2 OffsetMax() const;
  void SetOffsetMax(glm::vec2 value);
  // Sets the size along one axis to `size`, whatever the anchors span, keeping the pivot in place.
  void SetSizeWithCurrentAnchors(Axis axis, float size);

  // The LayoutRect of the parent object; null when it has none.
  LayoutRect* ParentRect() const;
  // The nearest canvas at or above this element; null outside every canvas.
  Canvas* GetCanvas() const;
  // The size in local units.
  glm::vec2 Size() const;
  // The rectangle in local units, with the pivot at the origin.
  Rect LocalRect() const;

  // Corners in world space, which is screen pixels under a canvas, in the
  // order bottom-left, top-left, top-right, bottom-right. Brings the layout
  // of this element and its ancestors up to date first.
  std::array<glm::vec3, 4> WorldCorners();
  // The screen-pixel box around the world corners.
  Rect ScreenRect();
  // The rectangle in canvas units, from the canvas's bottom-left corner;
  // the screen rectangle when there is no canvas.
  Rect CanvasRect();
  // A screen point in local units (pivot at the origin).
  glm::vec2 ScreenToLocal(glm::vec2 screen);
  bool ContainsScreenPoint(glm::vec2 screen);

  // Writes the pivot's place into the transform (and, on a root canvas, the
  // canvas's place and scale), and tells the size listeners on this object
  // when the size has changed since the last time. The engine runs it each
  // frame for every element under a canvas; setters run it for their element.
  void ApplyLayout();
  // ApplyLayout for every ancestor rectangle, top down, then for this one.
  void ApplyLayoutFromRoot();

  // What a layout pass hands from an element to its children: the element's
  // size and pivot as just placed. It stands for the parent's Size() and
  // Pivot() only while no rectangle anywhere has changed its anchors, size
  // or pivot since (a driver or size listener may), so each element costs
  // the same however deep it sits.
  struct Placed {
    const LayoutRect* rect = nullptr;  // null: the children have no parent rectangle
    glm::vec2 size{0, 0};
    glm::vec2 pivot{0, 0};
    std::uint64_t changes = 0;
  };
  // The Placed of a parent object without a rectangle.
  static Placed NoRect() { return {nullptr, {0, 0}, {0, 0}, Changes()}; }
  // ApplyLayout in a pass that has just placed the parent as `parent`.
  Placed ApplyLayout(const Placed& parent);
  // Counts the changes of any rectangle's anchors, size delta or pivot.
  static std::uint64_t Changes();

  void Describe(FieldVisitor& visitor) override;

 protected:
  // Places the transform as soon as the element is live (a scene just loaded,
  // a copy just made), before the first layout pass.
  void OnEnabled() override { ApplyLayout(); }

 private:
  // The root canvas on this object, which drives the rectangle; null otherwise.
  const Canvas* DrivingCanvas() const;
  // The point of the parent's rectangle that the anchored position is measured from.
  glm::vec2 AnchorReference() const;
  glm::vec2 AnchorReference(glm::vec2 parentSize, glm::vec2 parentPivot) const;
  // ApplyLayout, with the parent's size and pivot already known or (null) looked up.
  Placed Place(const Placed* parent);
  static void Changed();
  // Takes a move of the transform made by other code into the anchored position.
  void AdoptTransform();

  glm::vec2 anchorMin_{0.5f, 0.5f};
  glm::vec2 anchorMax_{0.5f, 0.5f};
  glm::vec2 pivot_{0.5f, 0.5f};
  glm::vec2 anchoredPosition_{0, 0};
  glm::vec2 sizeDelta_{100, 100};

  // The local position the layout last wrote; a different one was set by other code.
  bool written_ = false;
  glm::vec2 writtenPosition_{0, 0};
  bool sizeKnown_ = false;
  glm::vec2 lastSize_{0, 0};
  bool notifying_ = false;

  // The parent's rectangle and this object's canvas, looked up again only
  // when the parent or the components in question change: a layout pass
  // asks for them many times per element. A copy starts without them.
  struct Lookups {
    const SceneObject* parent = nullptr;
    std::uint64_t parentVersion = 0;
    LayoutRect* parentRect = nullptr;
    std::uint64_t ownVersion = 0;
    const Canvas* canvas = nullptr;

    Lookups() = default;
    Lookups(const Lookups&) {}
    Lookups& operator=(const Lookups&) { return *this; }
  };
  mutable Lookups lookups_;
};

}  // namespace platform::ui
