// Checks an assets folder: every file on its own, then what the game needs
// of them together. For the program's asset check, continuous integration
// and the start of every run.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/assets/asset_database.h"

namespace app {

// What the game needs of its assets beyond each file being good: the main
// scene with the services the game runs on, and a level catalogue of level
// templates, each wired the way a level must be (its spawners, the log, both
// flags). One message per fault, naming the file; empty when the game can start.
std::vector<std::string> CheckGameContract(platform::AssetDatabase& assets);

// What the game refuses at its start, and the asset check with it: templates
// that would be copied into themselves (a field copying the template it is
// in, however indirectly), skin tags the catalogue lacks, and with
// `mainScene` the game's contract. One message per fault, naming the file.
std::vector<std::string> CheckBeforeStart(platform::AssetDatabase& assets, bool mainScene = true);

// Registers the game's types, reads every asset under `root`, checks the
// game's contract and reports each fault on its own line. Returns the
// process exit code: 0 when all is good, 1 otherwise.
int CheckAssets(const std::string& root, const std::function<void(const std::string&)>& report);

}  // namespace app
