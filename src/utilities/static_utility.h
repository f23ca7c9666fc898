// Calling a type's static constructor on demand. Declared for the tools but
// not supported: every call fails with a not-implemented error.
#pragma once

#include <any>
#include <typeinfo>
#include <vector>

#include "platform/not_implemented.h"

namespace Hypercasual::Assistance::UTILITY {

class StaticUtility {
 public:
  StaticUtility() = delete;

  // Always throws platform::NotImplementedError.
  [[noreturn]] static void InvokeStaticConstructor(const std::type_info& type,
                                                   const std::vector<std::any>& parameters = {}) {
    (void)type, (void)parameters;
    throw platform::NotImplementedError(
        "There is some kind of problem. Not a problem to call base class static constructor though. Weird.");
  }
};

}  // namespace Hypercasual::Assistance::UTILITY
