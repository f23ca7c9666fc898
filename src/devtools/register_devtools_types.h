// The hidden developer toggles' component types, registered under the names
// files use for them.
// Safe to call more than once: a type already registered under its name is
// skipped.
#pragma once

namespace Hypercasual::Core {

void RegisterDevtoolsTypes();

}  // namespace Hypercasual::Core
