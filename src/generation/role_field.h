// How a generic base holds a role object it is given as a type argument
// (its collector, positioner or selector).
#pragma once

#include <memory>
#include <type_traits>

#include "platform/scene/object.h"

namespace Hypercasual::Core {

// A plain role object owned by the component or asset that holds it. It is
// made with its holder when its type can be made from nothing (an abstract
// role starts empty until an Initialize puts one in), and a copy of the
// holder, such as a copy of a template, gets a fresh one of its own instead
// of sharing the original's state.
template <class T>
class Owned {
 public:
  Owned() { MakeDefault(); }
  Owned(const Owned&) { MakeDefault(); }
  Owned& operator=(const Owned&) {
    MakeDefault();
    return *this;
  }
  Owned(Owned&&) noexcept = default;
  Owned& operator=(Owned&&) noexcept = default;

  template <class U>
  void Reset(std::unique_ptr<U> value) {
    object_ = std::move(value);
  }
  T* Get() const { return object_.get(); }
  T* operator->() const { return object_.get(); }
  T& operator*() const { return *object_; }
  explicit operator bool() const { return object_ != nullptr; }

 private:
  void MakeDefault() {
    if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>) {
      object_ = std::make_unique<T>();
    } else {
      object_.reset();
    }
  }
  std::unique_ptr<T> object_;
};

// Engine objects (components, assets) belong to the engine and are held by
// handle; plain objects are owned.
template <class T>
using RoleField = std::conditional_t<std::is_base_of_v<platform::Object, T>, platform::Handle<T>, Owned<T>>;

template <class T>
inline constexpr bool IS_ENGINE_ROLE = std::is_base_of_v<platform::Object, T>;

}  // namespace Hypercasual::Core
