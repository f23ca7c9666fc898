// Checks the skin tags that scene objects hold (skin setters, setter groups,
// the fog setter) against a tag catalogue, for the asset check: a tag the
// catalogue lacks, or one filed under another kind than its field takes,
// would silently show the lookup's neutral value (transparent black) in the
// game.
#pragma once

#include <string>
#include <vector>

#include "platform/scene/scene_object.h"
#include "skins/skin_tag.h"

namespace Hypercasual::Core {

// One message per bad tag in `root` and its descendants:
// "<where><object path from root's name>: <Type>.<field>: <what>".
std::vector<std::string> CheckSkinTags(const platform::SceneObject& root, const SkinsTagManager& catalogue,
                                       const std::string& where);

}  // namespace Hypercasual::Core
