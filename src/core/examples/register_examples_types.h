// The framework's example game's component types, registered under the names
// its scene uses for them.
// Safe to call more than once: a type already registered under its name is
// skipped.
#pragma once

namespace Hypercasual::Examples {

void RegisterExamplesTypes();

}  // namespace Hypercasual::Examples
