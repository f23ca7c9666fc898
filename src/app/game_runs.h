// The two ways the program plays: in a window, and headless. Both return the
// process exit code; `report` takes the lines meant for standard output.
#pragma once

#include <functional>
#include <string>

#include "app/command_line.h"

namespace app {

using Report = std::function<void(const std::string&)>;

// Headless: a fixed 1/60 s frame, reproducible from the seed. A headless run
// has no finger, so the built-in player always plays; it quits after
// --levels completed levels (1 when not given).
int RunHeadless(const Options& options, const Report& report);

// The window; the mouse (or touch) is the finger unless --autoplay.
int RunWindowed(const Options& options, const Report& report);

}  // namespace app
