/*
 * Holds one process-wide size and density behind static functions, starting from the portrait
 * defaults. The setters replace unusable values before storing them, so readers get a positive
 * size and density.
 */
#include "platform/device/screen.h"

namespace platform {
namespace {

struct ScreenState {
  int width = Screen::DEFAULT_WIDTH;
  int height = Screen::DEFAULT_HEIGHT;
  float dpi = Screen::DEFAULT_DPI;
};

ScreenState& State() {
  static ScreenState state;
  return state;
}

}  // namespace

int Screen::Width() { return State().width; }
int Screen::Height() { return State().height; }

void Screen::SetSize(int width, int height) {
  State().width = width > 0 ? width : 1;
  State().height = height > 0 ? height : 1;
}

float Screen::Dpi() { return State().dpi; }

// A NaN fails the comparison too and becomes DEFAULT_DPI.
void Screen::SetDpi(float dpi) { State().dpi = dpi > 0 && dpi < 10000 ? dpi : DEFAULT_DPI; }

}  // namespace platform
