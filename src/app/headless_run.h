// The game without a window: the same scene and frame loop, a fixed frame
// time so that a run is reproducible from its seed.
#pragma once

#include <functional>
#include <string>

#include "app/command_line.h"

namespace app {

// Plays the headless game; returns the process exit code.
int RunHeadless(const Options& options, const std::function<void(const std::string&)>& report);

}  // namespace app
