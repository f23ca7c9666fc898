#include "utilities/type_extensions.h"

#include <functional>

namespace Hypercasual::Assistance {

namespace {

using platform::FieldVisitor;
using platform::ListAccess;
using Describer = std::function<void(FieldVisitor&)>;

std::vector<std::string> SplitAtDots(std::string_view path) {
  std::vector<std::string> names;
  std::size_t start = 0;
  while (true) {
    std::size_t dot = path.find('.', start);
    names.emplace_back(path.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start));
    if (dot == std::string_view::npos) return names;
    start = dot + 1;
  }
}

// Runs `use` on element 0 of `list`, adding a default element for the time
// of the call when the list is empty.
void WithFirstElement(ListAccess& list, const std::function<void()>& use) {
  if (list.Size() > 0) {
    use();
    return;
  }
  list.Resize(1);
  use();
  list.Resize(0);
}

// Reports what one visited field is, records and lists included, without
// walking into them.
class KindProbe : public FieldVisitor {
 public:
  // Fed the kind and, for records and lists, a way in.
  std::function<void(FieldKind)> onValue;
  std::function<void(platform::Serializable&)> onRecord;
  std::function<void(ListAccess&)> onList;

  void Visit(const char*, bool&) override { onValue(FieldKind::Bool); }
  void Visit(const char*, int&) override { onValue(FieldKind::Int); }
  void Visit(const char*, float&) override { onValue(FieldKind::Float); }
  void Visit(const char*, std::string&) override { onValue(FieldKind::String); }
  void Visit(const char*, glm::vec2&) override { onValue(FieldKind::Vector2); }
  void Visit(const char*, glm::vec3&) override { onValue(FieldKind::Vector3); }
  void Visit(const char*, glm::vec4&) override { onValue(FieldKind::Vector4); }
  void Visit(const char*, glm::quat&) override { onValue(FieldKind::Quaternion); }
  void Visit(const char*, platform::Color&) override { onValue(FieldKind::Color); }
  void VisitEnum(const char*, int&, const platform::EnumNames&) override { onValue(FieldKind::Enum); }
  void VisitHandle(const char*, platform::HandleBase&, const platform::HandleKind&) override {
    onValue(FieldKind::Reference);
  }
  void VisitRecord(const char*, platform::Serializable& record) override { onRecord(record); }
  void VisitList(const char*, ListAccess& list) override { onList(list); }
};

FieldKind ElementKind(ListAccess& list) {
  FieldKind kind = FieldKind::Int;
  KindProbe probe;
  probe.onValue = [&](FieldKind k) { kind = k; };
  probe.onRecord = [&](platform::Serializable&) { kind = FieldKind::Record; };
  probe.onList = [&](ListAccess&) { kind = FieldKind::List; };
  WithFirstElement(list, [&] { list.VisitElement(probe, "", 0); });
  return kind;
}

// Passes only the field of one name on to a probe; the others are skipped
// without walking into them.
class NamedField : public FieldVisitor {
 public:
  NamedField(std::string_view name, KindProbe& probe) : name_(name), probe_(probe) {}
  bool Found() const { return found_; }

  void Visit(const char* n, bool& v) override {
    Pass(n, [&] { probe_.Visit(n, v); });
  }
  void Visit(const char* n, int& v) override {
    Pass(n, [&] { probe_.Visit(n, v); });
  }
  void Visit(const char* n, float& v) override {
    Pass(n, [&] { probe_.Visit(n, v); });
  }
  void Visit(const char* n, std::string& v) override {
    Pass(n, [&] { probe_.Visit(n, v); });
  }
  void Visit(const char* n, glm::vec2& v) override {
    Pass(n, [&] { probe_.Visit(n, v); });
  }
  void Visit(const char* n, glm::vec3& v) override {
    Pass(n, [&] { probe_.Visit(n, v); });
  }
  void Visit(const char* n, glm::vec4& v) override {
    Pass(n, [&] { probe_.Visit(n, v); });
  }
  void Visit(const char* n, glm::quat& v) override {
    Pass(n, [&] { probe_.Visit(n, v); });
  }
  void Visit(const char* n, platform::Color& v) override {
    Pass(n, [&] { probe_.Visit(n, v); });
  }
  void VisitEnum(const char* n, int& v, const platform::EnumNames& e) override {
    Pass(n, [&] { probe_.VisitEnum(n, v, e); });
  }
  void VisitHandle(const char* n, platform::HandleBase& h, const platform::HandleKind& k) override {
    Pass(n, [&] { probe_.VisitHandle(n, h, k); });
  }
  void VisitRecord(const char* n, platform::Serializable& r) override {
    Pass(n, [&] { probe_.VisitRecord(n, r); });
  }
  void VisitList(const char* n, ListAccess& l) override {
    Pass(n, [&] { probe_.VisitList(n, l); });
  }

 private:
  template <class F>
  void Pass(const char* name, F&& pass) {
    // The first field of the name counts, as a lookup by name would find.
    if (found_ || name_ != name) return;
    found_ = true;
    pass();
  }

  std::string_view name_;
  KindProbe& probe_;
  bool found_ = false;
};

// The walk along the names. Each step runs inside the visit of the field it
// stands on, because a list is only reachable while its owner describes it.
class PathWalk {
 public:
  explicit PathWalk(const std::vector<std::string>& names) : names_(names) {}

  std::optional<FieldInfo> Run(const Describer& root) {
    AtRecord(root, 0);
    if (failed_) return std::nullopt;
    return result_;
  }

 private:
  // The walk reads names up to the last but one; the last belongs to the
  // object whose holding field is the answer.
  bool Ends(std::size_t i) const { return i + 1 >= names_.size(); }

  void AtRecord(const Describer& describe, std::size_t i) {
    if (Ends(i)) return;
    LookUp(describe, i);
  }

  void AtList(ListAccess& list, std::size_t i) {
    if (Ends(i)) return;
    // Into the element type, past "Array" and "data[i]". When that reaches
    // the last name, the list holds the last name's object: stop on it.
    i += 2;
    if (Ends(i)) return;
    KindProbe element;
    element.onValue = [&](FieldKind) { failed_ = true; };
    // A list of lists: the next two names step into the inner list.
    element.onList = [&](ListAccess& inner) { AtList(inner, i); };
    element.onRecord = [&](platform::Serializable& record) {
      AtRecord([&record](FieldVisitor& v) { record.Describe(v); }, i);
    };
    WithFirstElement(list, [&] { list.VisitElement(element, "", 0); });
  }

  void AtValue(std::size_t i) {
    // A plain value has no fields to look a further name up in.
    if (!Ends(i)) failed_ = true;
  }

  void LookUp(const Describer& describe, std::size_t i) {
    const std::string& name = names_[i];
    KindProbe probe;
    probe.onValue = [&](FieldKind kind) {
      result_ = FieldInfo{name, kind, false};
      AtValue(i + 1);
    };
    probe.onRecord = [&](platform::Serializable& record) {
      result_ = FieldInfo{name, FieldKind::Record, false};
      AtRecord([&record](FieldVisitor& v) { record.Describe(v); }, i + 1);
    };
    probe.onList = [&](ListAccess& list) {
      result_ = FieldInfo{name, ElementKind(list), true};
      if (names_.size() - i <= 3) return;
      AtList(list, i + 1);
    };
    NamedField field(name, probe);
    describe(field);
    if (!field.Found()) failed_ = true;
  }

  const std::vector<std::string>& names_;
  std::optional<FieldInfo> result_;
  bool failed_ = false;
};

std::optional<FieldInfo> Walk(const Describer& root, const std::vector<std::string>& fieldNames) {
  PathWalk walk(fieldNames);
  return walk.Run(root);
}

}  // namespace

bool TypeExtensions::IsException(std::string_view fieldName) {
  for (std::string_view prefix : PATH_FIELD_NAMES_EXCEPTIONS_SUBSRTINGS) {
    if (fieldName.substr(0, prefix.size()) == prefix) return true;
  }
  return false;
}

std::optional<FieldInfo> TypeExtensions::GetParentObjectFieldInfoViaPath(platform::Component& type,
                                                                         std::string_view path) {
  return GetParentObjectFieldInfoViaPath(type, SplitAtDots(path));
}

std::optional<FieldInfo> TypeExtensions::GetParentObjectFieldInfoViaPath(platform::Serializable& type,
                                                                         std::string_view path) {
  return GetParentObjectFieldInfoViaPath(type, SplitAtDots(path));
}

std::optional<FieldInfo> TypeExtensions::GetParentObjectFieldInfoViaPath(platform::Component& type,
                                                                         const std::vector<std::string>& fieldNames) {
  return Walk([&type](FieldVisitor& v) { type.Describe(v); }, fieldNames);
}

std::optional<FieldInfo> TypeExtensions::GetParentObjectFieldInfoViaPath(platform::Serializable& type,
                                                                         const std::vector<std::string>& fieldNames) {
  return Walk([&type](FieldVisitor& v) { type.Describe(v); }, fieldNames);
}

}  // namespace Hypercasual::Assistance
