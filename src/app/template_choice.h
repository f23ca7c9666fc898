// --template NAME: the level chain builds every level from one catalogue
// template, so a template can be played (and measured) on its own.
#pragma once

#include <string>

#include "platform/assets/asset_database.h"

namespace app {

// Makes the running level provider offer only the template called `name`:
// a catalogue or special template's name ("Level 06") or its file name under
// levels/ without ".template.json" ("level_06"). On a name that is neither,
// says so in `error`, naming the templates there are, and changes nothing.
bool PlayOnlyTemplate(platform::AssetDatabase& assets, const std::string& name, std::string& error);

}  // namespace app
