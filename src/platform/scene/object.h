// Engine objects and the handles through which everything reaches them.
//
// A handle tests as absent once its object has been destroyed, exactly like
// an empty handle, so code can keep references to objects that may be gone
// (`if (log) ...`). The object's memory may already be freed by then: the
// handle only keeps the small shared life record alive.
#pragma once

#include <cassert>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>

#include "platform/scene/fields.h"

namespace platform {

struct ObjectLife {
  bool alive = true;
};

class Object {
 public:
  Object();
  explicit Object(std::string name);
  // A copy is a new object with the same name: it has a life of its own.
  Object(const Object& other);
  Object& operator=(const Object&) = delete;
  virtual ~Object();

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  // Text naming the object in log messages.
  virtual std::string DebugName() const { return name_; }

  bool Alive() const { return life_->alive; }
  const std::shared_ptr<ObjectLife>& Life() const { return life_; }

 protected:
  // Called by the engine when the object is destroyed: every handle to it
  // tests absent from now on.
  void MarkDestroyed() { life_->alive = false; }

 private:
  std::shared_ptr<ObjectLife> life_;
  std::string name_;
};

// The untyped part of a handle, which is what copy re-pointing and scene
// files work on.
class HandleBase {
 public:
  HandleBase() = default;
  explicit operator bool() const { return life_ && life_->alive; }
  // The object, or null when it is absent.
  Object* GetObject() const { return *this ? object_ : nullptr; }

  friend bool operator==(const HandleBase& a, const HandleBase& b) { return a.GetObject() == b.GetObject(); }
  friend bool operator==(const HandleBase& a, std::nullptr_t) { return !a; }

 protected:
  void Reset(Object* object) {
    object_ = object;
    life_ = object ? object->Life() : nullptr;
  }
  Object* object_ = nullptr;
  std::shared_ptr<ObjectLife> life_;

  template <class>
  friend class Handle;
  friend struct HandleKind;
};

// What a handle field may point at: a check that an object fits, and a way to
// point the handle at an object (used by copy re-pointing and scene files).
struct HandleKind {
  bool (*accepts)(Object*) = nullptr;
  void (*assign)(HandleBase&, Object*) = nullptr;
  const char* typeName = "";
};

template <class T>
class Handle : public HandleBase {
 public:
  Handle() = default;
  Handle(std::nullptr_t) {}             // NOLINT: an empty handle from nullptr reads naturally
  Handle(T* pointer) { Set(pointer); }  // NOLINT: implicit, like a pointer
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Handle(const Handle<U>& other) {  // NOLINT
    Set(other.Get());
  }

  T* Get() const { return *this ? typed_ : nullptr; }
  T* operator->() const {
    assert(*this && "use of an absent handle");
    return typed_;
  }
  T& operator*() const {
    assert(*this && "use of an absent handle");
    return *typed_;
  }

  static const HandleKind& Kind() {
    static const HandleKind kind{
        [](Object* o) { return o == nullptr || dynamic_cast<T*>(o) != nullptr; },
        [](HandleBase& h, Object* o) { static_cast<Handle&>(h).Set(o ? dynamic_cast<T*>(o) : nullptr); },
        typeid(T).name()};
    return kind;
  }

  friend bool operator==(const Handle& a, const Handle& b) { return a.GetObject() == b.GetObject(); }
  friend bool operator==(const Handle& a, std::nullptr_t) { return !a; }
  friend bool operator==(const Handle& a, const T* b) { return a.Get() == b; }

 private:
  void Set(T* pointer) {
    typed_ = pointer;
    if constexpr (std::is_base_of_v<Object, T>) {
      Reset(pointer);
    } else {
      // An interface implemented by an engine object (a crowd counter, ...).
      Reset(pointer ? dynamic_cast<Object*>(pointer) : nullptr);
      assert((!pointer || object_) && "handles point at engine objects only");
    }
  }
  T* typed_ = nullptr;
};

template <class T>
void VisitField(FieldVisitor& v, const char* name, Handle<T>& handle) {
  v.VisitHandle(name, handle, Handle<T>::Kind());
}

// A reference to what the component copies under `under`'s object (null:
// under its own object); see FieldVisitor::VisitCopiedHandle.
template <class T>
void VisitCopiedField(FieldVisitor& v, const char* name, Handle<T>& handle, const HandleBase* under = nullptr) {
  v.VisitCopiedHandle(name, handle, Handle<T>::Kind(), under);
}

}  // namespace platform
