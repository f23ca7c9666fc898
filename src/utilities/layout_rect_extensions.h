// Presets for the anchors and pivot of a layout rectangle: the nine points
// of a box, and stretches along one axis or both.
#pragma once

namespace platform::ui {
class LayoutRect;
}

namespace Hypercasual::Assistance {

// Pivot, as fractions of the element from its bottom-left corner.
enum class PivotPreset : int {
  TopLeft = 0,       // (0, 1)
  TopCenter = 1,     // (0.5, 1)
  TopRight = 2,      // (1, 1)
  MiddleLeft = 3,    // (0, 0.5)
  MiddleCenter = 4,  // (0.5, 0.5)
  MiddleRight = 5,   // (1, 0.5)
  BottomLeft = 6,    // (0, 0)
  BottomCenter = 7,  // (0.5, 0)
  BottomRight = 8,   // (1, 0)
};

// Anchors (min; max) as fractions of the parent; the pivot preset that
// Reset pairs with each follows the arrow.
enum class AnchorPreset : int {
  TopLeft = 0,                   // (0, 1); (0, 1)         -> TopLeft
  TopCenter = 1,                 // (0.5, 1); (0.5, 1)     -> TopCenter
  TopRight = 2,                  // (1, 1); (1, 1)         -> TopRight
  MiddleLeft = 3,                // (0, 0.5); (0, 0.5)     -> MiddleLeft
  MiddleCenter = 4,              // (0.5, 0.5); (0.5, 0.5) -> MiddleCenter
  MiddleRight = 5,               // (1, 0.5); (1, 0.5)     -> MiddleRight
  BottomLeft = 6,                // (0, 0); (0, 0)         -> BottomLeft
  BottomCenter = 7,              // (0.5, 0); (0.5, 0)     -> BottomCenter
  BottomRight = 8,               // (1, 0); (1, 0)         -> BottomRight
  HorizontalStretchTop = 9,      // (0, 1); (1, 1)         -> TopCenter
  HorizontalStretchMiddle = 10,  // (0, 0.5); (1, 0.5)     -> MiddleCenter
  HorizontalStretchBottom = 11,  // (0, 0); (1, 0)         -> BottomCenter
  VerticalStretchLeft = 12,      // (0, 0); (0, 1)         -> MiddleLeft
  VerticalStretchCenter = 13,    // (0.5, 0); (0.5, 1)     -> MiddleCenter
  VerticalStretchRight = 14,     // (1, 0); (1, 1)         -> MiddleRight
  FullRectStretch = 15,          // (0, 0); (1, 1)         -> MiddleCenter
};

// A preset number outside the enums is a programmer error: it asserts, and
// in a release build leaves the rectangle as it was.
class LayoutRectExtensions {
 public:
  LayoutRectExtensions() = delete;

  // Sets anchorMin, then anchorMax.
  static void SetAnchor(platform::ui::LayoutRect& rect, AnchorPreset anchorPreset);
  static void SetPivot(platform::ui::LayoutRect& rect, PivotPreset pivotPreset);
  // The anchors of the preset; with `setPivot` also its paired pivot. With
  // `setPosition` the offsets along each stretched axis become 0 (the
  // element spans its parent that way) and the anchored position becomes
  // (0, 0), which moves the element without changing its size.
  static void Reset(platform::ui::LayoutRect& rect, AnchorPreset anchorPreset, bool setPivot, bool setPosition);
};

}  // namespace Hypercasual::Assistance
