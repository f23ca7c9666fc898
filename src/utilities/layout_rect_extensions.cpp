/*
 * Applies anchor and pivot presets to a layout rectangle by table lookup. Two tables map a preset
 * number to a stored action that calls the rectangle's setters, and a third maps each anchor
 * preset to its pivot. Reset combines them in a fixed order: anchors, then pivot, then offsets and
 * position. A new preset needs its entry in the tables, and a stretching one also a case in the
 * switch of Reset.
 */
#include "utilities/layout_rect_extensions.h"

#include <cassert>
#include <functional>
#include <glm/vec2.hpp>
#include <map>

#include "platform/ui/layout_rect.h"

namespace Hypercasual::Assistance {

namespace {

using platform::ui::LayoutRect;
using RectAction = std::function<void(LayoutRect&)>;

// The two points are captured by value because the action stays in a static table long after the
// arguments are gone.
RectAction Anchors(glm::vec2 min, glm::vec2 max) {
  return [min, max](LayoutRect& rect) {
    rect.SetAnchorMin(min);
    rect.SetAnchorMax(max);
  };
}

RectAction PivotAt(glm::vec2 pivot) {
  return [pivot](LayoutRect& rect) { rect.SetPivot(pivot); };
}

// The tables, by preset number, built on first use.
const std::map<int, RectAction>& AnchorTable() {
  static const std::map<int, RectAction> table = {
      {0, Anchors({0, 1}, {0, 1})},       {1, Anchors({0.5f, 1}, {0.5f, 1})},       {2, Anchors({1, 1}, {1, 1})},
      {3, Anchors({0, 0.5f}, {0, 0.5f})}, {4, Anchors({0.5f, 0.5f}, {0.5f, 0.5f})}, {5, Anchors({1, 0.5f}, {1, 0.5f})},
      {6, Anchors({0, 0}, {0, 0})},       {7, Anchors({0.5f, 0}, {0.5f, 0})},       {8, Anchors({1, 0}, {1, 0})},
      {9, Anchors({0, 1}, {1, 1})},       {10, Anchors({0, 0.5f}, {1, 0.5f})},      {11, Anchors({0, 0}, {1, 0})},
      {12, Anchors({0, 0}, {0, 1})},      {13, Anchors({0.5f, 0}, {0.5f, 1})},      {14, Anchors({1, 0}, {1, 1})},
      {15, Anchors({0, 0}, {1, 1})},
  };
  return table;
}

const std::map<int, RectAction>& PivotTable() {
  static const std::map<int, RectAction> table = {
      {0, PivotAt({0, 1})},    {1, PivotAt({0.5f, 1})},    {2, PivotAt({1, 1})},
      {3, PivotAt({0, 0.5f})}, {4, PivotAt({0.5f, 0.5f})}, {5, PivotAt({1, 0.5f})},
      {6, PivotAt({0, 0})},    {7, PivotAt({0.5f, 0})},    {8, PivotAt({1, 0})},
  };
  return table;
}

// A stretch preset pairs with the pivot in the middle of its stretched axis: 9 spans the top edge,
// so it takes TopCenter.
const std::map<int, PivotPreset>& PairedPivotTable() {
  static const std::map<int, PivotPreset> table = {
      {0, PivotPreset::TopLeft},       {1, PivotPreset::TopCenter},     {2, PivotPreset::TopRight},
      {3, PivotPreset::MiddleLeft},    {4, PivotPreset::MiddleCenter},  {5, PivotPreset::MiddleRight},
      {6, PivotPreset::BottomLeft},    {7, PivotPreset::BottomCenter},  {8, PivotPreset::BottomRight},
      {9, PivotPreset::TopCenter},     {10, PivotPreset::MiddleCenter}, {11, PivotPreset::BottomCenter},
      {12, PivotPreset::MiddleLeft},   {13, PivotPreset::MiddleCenter}, {14, PivotPreset::MiddleRight},
      {15, PivotPreset::MiddleCenter},
  };
  return table;
}

// The returned pointer stays valid after the call because the tables are static and const. With
// asserts compiled out, an unknown preset gives null, which callers must check.
template <class V>
const V* Entry(const std::map<int, V>& table, int preset) {
  auto it = table.find(preset);
  assert(it != table.end() && "no such layout preset");
  return it == table.end() ? nullptr : &it->second;
}

}  // namespace

void LayoutRectExtensions::SetAnchor(LayoutRect& rect, AnchorPreset anchorPreset) {
  if (const RectAction* set = Entry(AnchorTable(), static_cast<int>(anchorPreset))) (*set)(rect);
}

void LayoutRectExtensions::SetPivot(LayoutRect& rect, PivotPreset pivotPreset) {
  if (const RectAction* set = Entry(PivotTable(), static_cast<int>(pivotPreset))) (*set)(rect);
}

void LayoutRectExtensions::Reset(LayoutRect& rect, AnchorPreset anchorPreset, bool setPivot, bool setPosition) {
  // Looked up before anything is set, so an unknown preset leaves anchors, pivot and position all
  // untouched.
  const PivotPreset* paired = Entry(PairedPivotTable(), static_cast<int>(anchorPreset));
  if (!paired) return;
  SetAnchor(rect, anchorPreset);
  if (setPivot) SetPivot(rect, *paired);
  if (!setPosition) return;

  switch (anchorPreset) {
    case AnchorPreset::HorizontalStretchTop:
    case AnchorPreset::HorizontalStretchMiddle:
    case AnchorPreset::HorizontalStretchBottom:
      // Only x is stretched, so y is read back and kept: an offset of (12, -40) becomes (0, -40).
      // The vertical cases below do the same with the axes swapped.
      rect.SetOffsetMin({0, rect.OffsetMin().y});
      rect.SetOffsetMax({0, rect.OffsetMax().y});
      break;
    case AnchorPreset::VerticalStretchLeft:
    case AnchorPreset::VerticalStretchCenter:
    case AnchorPreset::VerticalStretchRight:
      rect.SetOffsetMin({rect.OffsetMin().x, 0});
      rect.SetOffsetMax({rect.OffsetMax().x, 0});
      break;
    case AnchorPreset::FullRectStretch:
      rect.SetOffsetMin({0, 0});
      rect.SetOffsetMax({0, 0});
      break;
    // The nine point presets stretch no axis, so their offsets are not zeroed here; just the
    // anchored position below is set.
    default:
      break;
  }
  rect.SetAnchoredPosition({0, 0});
}

}  // namespace Hypercasual::Assistance
