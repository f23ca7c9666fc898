// The interface's rectangles are the plain rectangle of the draw data, so
// what the layout works out goes into a draw list as it is.
#pragma once

#include "platform/render/rect.h"

namespace platform::ui {

using Rect = platform::Rect;

}  // namespace platform::ui
