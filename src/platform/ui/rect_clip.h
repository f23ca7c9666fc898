// Cuts what is drawn at and under its object to its rectangle (a scrolling
// list's window, a bar's frame): the screen box around the rectangle, so a
// turned one cuts to its bounding box. Clips inside clips cut to their
// overlap. Presses outside the cut do not reach the graphics it hides.
#pragma once

#include "platform/scene/component.h"

namespace platform::ui {

// Nothing to author: the object's LayoutRect is the cut.
class RectClip : public Component {};

}  // namespace platform::ui
