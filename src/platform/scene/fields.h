// Authored fields. A component or record describes its authored fields once,
// in Describe(); visitors walk that description to load, save, copy-remap
// and inspect. A visitor overrides only the kinds it cares about.
#pragma once

#include <cstddef>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <string>
#include <vector>

#include "platform/color.h"

namespace platform {

class FieldVisitor;
class HandleBase;
struct HandleKind;

// A record made of authored fields (a range, a skin entry, ...).
class Serializable {
 public:
  virtual ~Serializable() = default;
  virtual void Describe(FieldVisitor& visitor) = 0;
};

// Names of an enum's values; `values[i]` is the number of `names[i]`.
struct EnumNames {
  std::vector<const char*> names;
  std::vector<int> values;
};

// Type-erased access to a std::vector field.
class ListAccess {
 public:
  virtual ~ListAccess() = default;
  virtual std::size_t Size() const = 0;
  virtual void Resize(std::size_t size) = 0;
  // Visits element `index` as a field named `name`.
  virtual void VisitElement(FieldVisitor& visitor, const char* name, std::size_t index) = 0;
};

class FieldVisitor {
 public:
  virtual ~FieldVisitor() = default;

  virtual void Visit(const char* name, bool& value) { (void)name, (void)value; }
  virtual void Visit(const char* name, int& value) { (void)name, (void)value; }
  virtual void Visit(const char* name, float& value) { (void)name, (void)value; }
  virtual void Visit(const char* name, std::string& value) { (void)name, (void)value; }
  virtual void Visit(const char* name, glm::vec2& value) { (void)name, (void)value; }
  virtual void Visit(const char* name, glm::vec3& value) { (void)name, (void)value; }
  virtual void Visit(const char* name, glm::vec4& value) { (void)name, (void)value; }
  virtual void Visit(const char* name, glm::quat& value) { (void)name, (void)value; }
  virtual void Visit(const char* name, Color& value) { (void)name, (void)value; }
  // An enum stored as its number.
  virtual void VisitEnum(const char* name, int& value, const EnumNames& names) { (void)name, (void)value, (void)names; }
  // A reference to a scene object or component (or, later, an asset).
  virtual void VisitHandle(const char* name, HandleBase& handle, const HandleKind& kind) {
    (void)name, (void)handle, (void)kind;
  }
  // A reference to what the component copies, placed under `under`'s object
  // (null: under the component's own object). The asset check follows these
  // to refuse a template that would be copied into itself; every other
  // visitor takes it as a plain reference.
  virtual void VisitCopiedHandle(const char* name, HandleBase& handle, const HandleKind& kind,
                                 const HandleBase* under) {
    (void)under;
    VisitHandle(name, handle, kind);
  }
  // For records whose fields depend on one another (a name and the id
  // hashed from it). Readers answer true; `Holds` says whether the source
  // has the field (writers and other visitors: always), and `Refuse` fails
  // the read with `what`, naming the record being read.
  virtual bool IsReader() const { return false; }
  virtual bool Holds(const char* name) const {
    (void)name;
    return true;
  }
  virtual void Refuse(const std::string& what) { (void)what; }
  // A nested record; the default walks into it.
  virtual void VisitRecord(const char* name, Serializable& record) {
    (void)name;
    record.Describe(*this);
  }
  // A list; the default visits each element in order.
  virtual void VisitList(const char* name, ListAccess& list) {
    for (std::size_t i = 0; i < list.Size(); ++i) list.VisitElement(*this, name, i);
  }
};

template <class E>
void VisitEnumField(FieldVisitor& visitor, const char* name, E& value, const EnumNames& names) {
  int number = static_cast<int>(value);
  visitor.VisitEnum(name, number, names);
  value = static_cast<E>(number);
}

// Dispatches one field to the visitor by its C++ type. Handles, records and
// lists get overloads where their types are declared (handle.h, below).
inline void VisitField(FieldVisitor& v, const char* name, bool& x) { v.Visit(name, x); }
inline void VisitField(FieldVisitor& v, const char* name, int& x) { v.Visit(name, x); }
inline void VisitField(FieldVisitor& v, const char* name, float& x) { v.Visit(name, x); }
inline void VisitField(FieldVisitor& v, const char* name, std::string& x) { v.Visit(name, x); }
inline void VisitField(FieldVisitor& v, const char* name, glm::vec2& x) { v.Visit(name, x); }
inline void VisitField(FieldVisitor& v, const char* name, glm::vec3& x) { v.Visit(name, x); }
inline void VisitField(FieldVisitor& v, const char* name, glm::vec4& x) { v.Visit(name, x); }
inline void VisitField(FieldVisitor& v, const char* name, glm::quat& x) { v.Visit(name, x); }
inline void VisitField(FieldVisitor& v, const char* name, Color& x) { v.Visit(name, x); }
inline void VisitField(FieldVisitor& v, const char* name, Serializable& x) { v.VisitRecord(name, x); }

template <class T>
class VectorListAccess final : public ListAccess {
 public:
  explicit VectorListAccess(std::vector<T>& items) : items_(items) {}
  std::size_t Size() const override { return items_.size(); }
  void Resize(std::size_t size) override { items_.resize(size); }
  void VisitElement(FieldVisitor& visitor, const char* name, std::size_t index) override {
    VisitField(visitor, name, items_[index]);
  }

 private:
  std::vector<T>& items_;
};

template <class T>
void VisitField(FieldVisitor& v, const char* name, std::vector<T>& items) {
  VectorListAccess<T> access(items);
  v.VisitList(name, access);
}

}  // namespace platform
