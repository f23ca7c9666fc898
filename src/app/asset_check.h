// Checks every file of an assets folder, for the program's asset check and
// for continuous integration.
#pragma once

#include <functional>
#include <string>

namespace app {

// Registers the game's types, reads every asset under `root` and reports
// each fault on its own line. Returns the process exit code: 0 when every
// file is good, 1 otherwise.
int CheckAssets(const std::string& root, const std::function<void(const std::string&)>& report);

}  // namespace app
