// The utilities' component types (transform shifters, the debugger), registered
// under the names files use for them.
// Safe to call more than once: a type already registered under its name is
// skipped.
#pragma once

namespace Hypercasual::Assistance {

void RegisterUtilitiesTypes();

}  // namespace Hypercasual::Assistance
