// The engine's own component and data-asset types, registered under the
// names files use for them ("Camera", "BoxCollider", "Label", ...). Safe to
// call more than once: a type already registered under its name is skipped.
#pragma once

namespace platform {

void RegisterPlatformTypes();

}  // namespace platform
