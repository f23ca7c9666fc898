// Operations offered on values of any type.
#pragma once

#include <any>
#include <typeinfo>

#include "utilities/static_utility.h"

namespace Hypercasual::Assistance {

class GenericExtensions {
 public:
  GenericExtensions() = delete;

  // StaticUtility::InvokeStaticConstructor for the static type of `value`:
  // always throws platform::NotImplementedError.
  template <class T, class... Parameters>
  [[noreturn]] static void InvokeStaticConstructor(const T& value, const Parameters&... parameters) {
    (void)value;
    UTILITY::StaticUtility::InvokeStaticConstructor(typeid(T), {std::any(parameters)...});
  }
};

}  // namespace Hypercasual::Assistance
