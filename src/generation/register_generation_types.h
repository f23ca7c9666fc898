// Level generation's component and data-asset types, registered under the
// names files use for them.
// Safe to call more than once: a type already registered under its name is
// skipped.
#pragma once

namespace Hypercasual::Core {

void RegisterGenerationTypes();

}  // namespace Hypercasual::Core
