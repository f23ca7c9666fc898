// The screens' and progress widgets' component types, registered under the
// names files use for them.
// Safe to call more than once: a type already registered under its name is
// skipped.
#pragma once

namespace Hypercasual::Core {

void RegisterUiTypes();

}  // namespace Hypercasual::Core
