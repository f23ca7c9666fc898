// The framework core's component types (level, score, input, camera and target
// managers), registered under the names files use for them.
// Safe to call more than once: a type already registered under its name is
// skipped.
#pragma once

namespace Hypercasual::Core {

void RegisterCoreTypes();

}  // namespace Hypercasual::Core
