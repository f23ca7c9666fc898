// The services' component types (ads, analytics), registered under the names
// files use for them.
// Safe to call more than once: a type already registered under its name is
// skipped.
#pragma once

namespace Hypercasual::Core {

void RegisterServicesTypes();

}  // namespace Hypercasual::Core
