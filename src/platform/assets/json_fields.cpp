/*
 * Moves the fields that an object lists in Describe() between C++ values and JSON. ReadFields
 * hands the describer a FieldReader and WriteFields a FieldWriter, so one field list serves both
 * directions. Nested records and lists run through the same visitors and share one context, where
 * the first error is kept and decides the result. References go through the caller's resolver or
 * namer, and Pick numbers the candidates on an object identically for both sides. A read has to
 * end with Finish, which turns away keys that no field asked for.
 */
#include "platform/assets/json_fields.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/scene/object.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"
#include "platform/scene/type_registry.h"

// Sections: reading fields · writing fields · entry points.

namespace platform {
namespace {

// --- Reading fields

struct ReadContext {
  std::string where;
  // May be null; VisitHandle then still accepts a JSON null but refuses any other reference.
  ReferenceResolver* refs = nullptr;
  // Empty means no failure so far. Nested readers hold this context by reference, so an error deep
  // inside a record also stops the readers around it.
  std::string error;
};

const char* const COLOR_EXPECTED =
    "expected a colour: [r, g, b] or [r, g, b, a] from 0 to 1, or \"#RRGGBB\" or \"#RRGGBBAA\"";

// Checks the range before narrowing, because a double beyond FLT_MAX has no float value: 1e39 is
// refused. `out` is left alone on failure.
bool ToFloat(const Json& j, float& out) {
  if (!j.is_number()) return false;
  double d = j.get<double>();
  if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(FLT_MAX)) return false;
  out = static_cast<float>(d);
  return true;
}

bool ToInt(const Json& j, int& out) {
  // Must come before the signed branch: is_number_integer() is true for unsigned numbers too, and
  // a value above the int64 maximum would turn negative there.
  if (j.is_number_unsigned()) {
    auto u = j.get<std::uint64_t>();
    if (u > static_cast<std::uint64_t>(INT_MAX)) return false;
    out = static_cast<int>(u);
    return true;
  }
  if (j.is_number_integer()) {
    auto i = j.get<std::int64_t>();
    if (i < INT_MIN || i > INT_MAX) return false;
    out = static_cast<int>(i);
    return true;
  }
  if (j.is_number_float()) {
    double d = j.get<double>();
    // Written as a negated range test so that NaN, for which each comparison is false, is refused
    // before the cast.
    if (!(d >= INT_MIN && d <= INT_MAX) || std::floor(d) != d) return false;
    out = static_cast<int>(d);
    return true;
  }
  return false;
}

// Needs exactly `count` numbers. `out` may be partly overwritten when a later entry fails, so
// callers pass a scratch array and copy it only on success.
bool ToFloats(const Json& j, std::size_t count, float* out) {
  if (!j.is_array() || j.size() != count) return false;
  for (std::size_t i = 0; i < count; ++i) {
    if (!ToFloat(j[i], out[i])) return false;
  }
  return true;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Takes "#RRGGBB", "#RRGGBBAA" or a list of 3 or 4 numbers; alpha stays 1 when it is left out.
// `out` changes only on success.
bool ToColor(const Json& j, Color& out) {
  if (j.is_string()) {
    const std::string& s = j.get_ref<const std::string&>();
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
    float channel[4] = {0, 0, 0, 1};
    // Each pass reads one pair of digits. With 7 characters k runs 0 to 2, with 9 it runs 0 to 3,
    // so s[2 + k * 2] stays inside the text. "#FF8000" gives 255, 128 and 0, that is 1, about
    // 0.502 and 0.
    for (std::size_t k = 0; k * 2 + 1 < s.size(); ++k) {
      int hi = HexDigit(s[1 + k * 2]), lo = HexDigit(s[2 + k * 2]);
      if (hi < 0 || lo < 0) return false;
      channel[k] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    out = Color(channel[0], channel[1], channel[2], channel[3]);
    return true;
  }
  if (!j.is_array() || (j.size() != 3 && j.size() != 4)) return false;
  float channel[4] = {0, 0, 0, 1};
  if (!ToFloats(j, j.size(), channel)) return false;
  out = Color(channel[0], channel[1], channel[2], channel[3]);
  return true;
}

// Lists the choices for an error message: names Left and Right with values 0 and 1 give "Left,
// Right (or 0, 1)".
std::string JoinNames(const EnumNames& names) {
  std::string list;
  for (std::size_t i = 0; i < names.names.size(); ++i) list += (i ? ", " : "") + std::string(names.names[i]);
  list += " (or ";
  for (std::size_t i = 0; i < names.values.size(); ++i) list += (i ? ", " : "") + std::to_string(names.values[i]);
  return list + ")";
}

// The object or component on `found` that a handle of `kind` takes: the
// object itself first (when the kind accepts it), then its components in
// order; `index` picks among those.
Object* Pick(Object* found, const HandleKind& kind, std::size_t index) {
  // Counts accepted candidates only. If the kind takes the object itself and two of its
  // components, index 0 is the object and 1 and 2 are the components; a component that is not
  // alive uses up no index. A null `found` gives null.
  std::size_t seen = 0;
  if (found && kind.accepts(found)) {
    if (seen++ == index) return found;
  }
  if (auto* object = dynamic_cast<SceneObject*>(found)) {
    for (const auto& c : object->Components()) {
      if (c->Alive() && kind.accepts(c.get())) {
        if (seen++ == index) return c.get();
      }
    }
  }
  return nullptr;
}

// Fills fields from one JSON object as Describe() visits them. Each visit fetches its value
// through Take, which yields nothing for a missing field or after an error, so the field keeps its
// value. The JSON and the context are held by address and must outlive the reader.
class FieldReader final : public FieldVisitor {
 public:
  FieldReader(const Json& object, std::string label, ReadContext& context)
      : object_(&object), label_(std::move(label)), ctx_(context) {}

  void Visit(const char* name, bool& value) override {
    Taken t = Take(name);
    if (!t.json) return;
    if (!t.json->is_boolean()) return Fail(t.label, "expected true or false, got " + QuoteJson(*t.json));
    value = t.json->get<bool>();
  }
  void Visit(const char* name, int& value) override {
    Taken t = Take(name);
    if (!t.json) return;
    if (!ToInt(*t.json, value)) {
      // Chooses the message: 3000000000 is whole but out of range and gets the limits, while 2.5
      // or a text is told that a whole number is needed.
      bool whole = t.json->is_number_integer() ||
                   (t.json->is_number_float() && std::floor(t.json->get<double>()) == t.json->get<double>());
      Fail(t.label,
           (whole ? "expected a whole number from -2147483648 to 2147483647, got " : "expected a whole number, got ") +
               QuoteJson(*t.json));
    }
  }
  void Visit(const char* name, float& value) override {
    Taken t = Take(name);
    if (!t.json) return;
    if (!ToFloat(*t.json, value)) {
      Fail(t.label, (t.json->is_number() ? "expected a number within +-3.4e38, got " : "expected a number, got ") +
                        QuoteJson(*t.json));
    }
  }
  void Visit(const char* name, std::string& value) override {
    Taken t = Take(name);
    if (!t.json) return;
    if (!t.json->is_string()) return Fail(t.label, "expected a text in quotes, got " + QuoteJson(*t.json));
    value = t.json->get<std::string>();
  }
  void Visit(const char* name, glm::vec2& value) override { Vector(name, &value.x, 2); }
  void Visit(const char* name, glm::vec3& value) override { Vector(name, &value.x, 3); }
  void Visit(const char* name, glm::vec4& value) override { Vector(name, &value.x, 4); }
  void Visit(const char* name, glm::quat& value) override {
    Taken t = Take(name);
    if (!t.json) return;
    float v[4] = {0, 0, 0, 0};
    // The number of entries decides the meaning: three are Euler degrees, four are a quaternion.
    if (ToFloats(*t.json, 3, v)) {
      value = Transform::FromEuler({v[0], v[1], v[2]});
    } else if (ToFloats(*t.json, 4, v) && (v[0] * v[0] + v[1] * v[1] + v[2] * v[2] + v[3] * v[3]) > 1e-12f) {
      // The file order is x, y, z, w, but this glm constructor takes w first.
      value = glm::normalize(glm::quat(v[3], v[0], v[1], v[2]));
    } else {
      Fail(t.label,
           "expected a rotation: [x, y, z] in degrees or a quaternion [x, y, z, w], got " + QuoteJson(*t.json));
    }
  }
  void Visit(const char* name, Color& value) override {
    Taken t = Take(name);
    if (!t.json) return;
    if (!ToColor(*t.json, value)) Fail(t.label, std::string(COLOR_EXPECTED) + ", got " + QuoteJson(*t.json));
  }
  // A text must equal one of the names exactly, and a number must be one of the listed values.
  // `value` is left alone when neither matches.
  void VisitEnum(const char* name, int& value, const EnumNames& names) override {
    Taken t = Take(name);
    if (!t.json) return;
    if (names.names.empty() && ToInt(*t.json, value)) return;  // no names given: any whole number
    if (t.json->is_string()) {
      const std::string& s = t.json->get_ref<const std::string&>();
      for (std::size_t i = 0; i < names.names.size() && i < names.values.size(); ++i) {
        if (s == names.names[i]) {
          value = names.values[i];
          return;
        }
      }
    } else {
      int number = 0;
      if (ToInt(*t.json, number)) {
        for (int v : names.values) {
          if (v == number) {
            value = number;
            return;
          }
        }
      }
    }
    Fail(t.label, "expected one of " + JoinNames(names) + ", got " + QuoteJson(*t.json));
  }
  // Turns null, a path text or a {"path" or "asset", "index"} object into a target for the handle.
  // The resolver finds the object, then Pick chooses what on it the handle's kind accepts.
  void VisitHandle(const char* name, HandleBase& handle, const HandleKind& kind) override {
    Taken t = Take(name);
    if (!t.json) return;
    const Json& j = *t.json;
    const std::string wanted = TypeRegistry::DisplayName(kind.typeName);
    // Null clears the handle and returns before the resolver is needed, so records read without
    // one can still hold empty references.
    if (j.is_null()) {
      kind.assign(handle, nullptr);
      return;
    }
    std::string path, asset;
    std::size_t index = 0;
    if (j.is_string()) {
      path = j.get<std::string>();
    } else if (j.is_object()) {
      for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& key = it.key();
        if ((key == "path" || key == "asset") && it->is_string()) {
          (key == "path" ? path : asset) = it->get<std::string>();
        } else if (key == "index") {
          int i = -1;
          if (!ToInt(*it, i) || i < 0) return Fail(t.label, "\"index\" is a whole number from 0");
          index = static_cast<std::size_t>(i);
        } else {
          return Fail(t.label, "unexpected " + QuoteJson(Json(key)) +
                                   " in a reference; expected \"path\" or \"asset\", "
                                   "and \"index\"");
        }
      }
      // True when both are empty or both are given, so {"index": 1} is refused just like an object
      // naming a path and an asset together.
      if (path.empty() == asset.empty()) {
        return Fail(t.label, "a reference names either a \"path\" in this file or an \"asset\"");
      }
    } else {
      return Fail(t.label, "expected a reference to a " + wanted +
                               ": a path in this file (\"Track/Log\"), {\"asset\": \"folder/name\"} or null, got " +
                               QuoteJson(j));
    }
    if (!ctx_.refs) return Fail(t.label, "references cannot be resolved here");
    std::string why;
    Object* found = asset.empty() ? ctx_.refs->FindInFile(path, why) : ctx_.refs->FindAsset(asset, why);
    if (!found) return Fail(t.label, why);
    // The text form leaves `index` at 0 and so takes the first match. {"path": "Track/Log",
    // "index": 1} takes the second thing on that object that the kind accepts.
    Object* target = Pick(found, kind, index);
    if (!target) {
      const std::string& named = asset.empty() ? path : asset;
      return Fail(t.label, QuoteJson(Json(named)) + " has no " + wanted +
                               (index > 0 ? " at index " + std::to_string(index) : std::string()));
    }
    kind.assign(handle, target);
  }
  void VisitRecord(const char* name, Serializable& record) override {
    Taken t = Take(name);
    if (!t.json) return;
    if (!t.json->is_object())
      return Fail(t.label, "expected a record {\"field\": value, ...}, got " + QuoteJson(*t.json));
    // The nested reader keeps its own list of known fields, so its Finish judges only the keys of
    // this record. It shares the context, so its errors end the outer read as well.
    FieldReader nested(*t.json, t.label, ctx_);
    record.Describe(nested);
    nested.Finish({});
  }
  void VisitList(const char* name, ListAccess& list) override {
    Taken t = Take(name);
    if (!t.json) return;
    if (!t.json->is_array()) return Fail(t.label, "expected a list [...], got " + QuoteJson(*t.json));
    // Checked before Resize, so an oversized file list never makes the target grow.
    if (t.json->size() > MAX_LIST_ENTRIES) {
      return Fail(t.label, "a list may hold at most " + std::to_string(MAX_LIST_ENTRIES) + " entries");
    }
    list.Resize(t.json->size());
    for (std::size_t i = 0; i < t.json->size() && !Failed(); ++i) {
      // The element waits here for the next Take, which returns it instead of looking up `name`.
      // Take clears it at once, so a list inside a list can set its own elements on this same
      // reader.
      element_ = &(*t.json)[i];
      elementLabel_ = t.label + "[" + std::to_string(i) + "]";
      list.VisitElement(*this, name, i);
      // Needed when VisitElement took nothing; otherwise the leftover element would be handed to
      // the next field.
      element_ = nullptr;
    }
  }

  bool IsReader() const override { return true; }
  bool Holds(const char* name) const override {
    if (element_) return true;
    return object_->find(name) != object_->end();
  }
  void Refuse(const std::string& what) override { Fail(label_, what); }

  // Refuses keys that are neither fields nor `reserved`.
  void Finish(const std::vector<std::string>& reserved) {
    // After an error Take no longer records names, so fields visited later would look unknown
    // here.
    if (Failed()) return;
    for (auto it = object_->begin(); it != object_->end(); ++it) {
      const std::string& key = it.key();
      bool known = false;
      for (const auto& k : known_) known = known || k == key;
      for (const auto& k : reserved) known = known || k == key;
      if (known) continue;
      std::string fields;
      for (const auto& k : known_) {
        // A field visited twice stands twice in `known_`; the search with quotes around the name
        // lists it once, and does not mistake "size" for part of "maxsize".
        if (fields.find("\"" + k + "\"") == std::string::npos)
          fields += (fields.empty() ? "" : ", ") + ("\"" + k + "\"");
      }
      Fail(label_, "unknown field " + QuoteJson(Json(key)) +
                       (fields.empty() ? "; it has no authored fields" : "; its fields are " + fields));
      return;
    }
  }

 private:
  struct Taken {
    const Json* json = nullptr;
    std::string label;
  };

  // The JSON value for field `name` (the pending list element inside a
  // list), or null when the file leaves the field out.
  Taken Take(const char* name) {
    if (Failed()) return {};
    if (element_) {
      Taken t{element_, elementLabel_};
      element_ = nullptr;
      return t;
    }
    // Recorded even if the JSON lacks the field, so that Finish can list every field visited.
    known_.emplace_back(name);
    auto it = object_->find(name);
    if (it == object_->end()) return {};
    return Taken{&*it, label_ + "." + name};
  }
  bool Failed() const { return !ctx_.error.empty(); }
  void Fail(const std::string& label, const std::string& what) {
    // Keeps the first error, as later ones may only follow from it.
    if (!Failed()) ctx_.error = ctx_.where + label + ": " + what;
  }
  void Vector(const char* name, float* values, std::size_t count) {
    Taken t = Take(name);
    if (!t.json) return;
    // Reads into a scratch array so a bad entry leaves the caller's vector whole. `values` points
    // at the vector's first member, and the others are reached as consecutive floats.
    float read[4] = {0, 0, 0, 0};
    if (!ToFloats(*t.json, count, read)) {
      return Fail(t.label, "expected a list of " + std::to_string(count) + " numbers, got " + QuoteJson(*t.json));
    }
    for (std::size_t i = 0; i < count; ++i) values[i] = read[i];
  }

  const Json* object_;
  std::string label_;
  ReadContext& ctx_;
  std::vector<std::string> known_;
  const Json* element_ = nullptr;
  std::string elementLabel_;
};

// --- Writing fields

struct WriteContext {
  ReferenceNamer* names = nullptr;
  std::string error;
};

// The shortest decimal that reads back as the same float, so 0.1f is
// written 0.1 and not 0.10000000149011612.
double ShortFloat(float value) {
  char text[32];
  // Tries more digits until the text reads back equal: 0.1f stops at 6, while 16777216 needs 8.
  // Nine significant digits are enough for any finite float, so the last try always fits.
  for (int digits = 6; digits <= 9; ++digits) {
    std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(value));
    if (std::strtof(text, nullptr) == value) break;
  }
  return std::strtod(text, nullptr);
}

// Whole numbers without a ".0", as a designer writes them.
OrderedJson NumberJson(float value) {
  double d = ShortFloat(value);
  // The bound lies below 2^53, where a double still holds each whole number exactly and the cast
  // to int64 cannot overflow. So 2.0 is written 2, and 1e20 stays a floating-point number.
  if (std::floor(d) == d && std::fabs(d) < 9.0e15) return static_cast<std::int64_t>(d);
  return d;
}

}  // namespace

// Euler degrees for a file: rounded to 1e-4 degree (well inside float
// precision of the rotation) and in (-180, 180], so [0, -90, 0] comes back as written.
OrderedJson EulerJson(const glm::quat& rotation) {
  glm::vec3 degrees = Transform::ToEuler(rotation);
  OrderedJson out = OrderedJson::array();
  for (int i = 0; i < 3; ++i) {
    double d = std::round(static_cast<double>(degrees[i]) * 1e4) / 1e4;
    // Wraps after rounding, so a value that rounds onto the edge is still caught: 270 becomes -90
    // and -180 becomes 180.
    if (d > 180.0) d -= 360.0;
    if (d <= -180.0) d += 360.0;
    if (d == 0.0) d = 0.0;  // no "-0"
    out.push_back(NumberJson(static_cast<float>(d)));
  }
  return out;
}

// Does not check for NaN or infinity; callers test the values first.
OrderedJson FloatsJson(const float* values, std::size_t count) {
  OrderedJson out = OrderedJson::array();
  for (std::size_t i = 0; i < count; ++i) out.push_back(NumberJson(values[i]));
  return out;
}

namespace {

// True when the channel is exactly n / 255 for a byte n, computed with the same division as
// ToColor, so the hex form loses nothing. 0.5 rounds to 128, and 128 / 255 is not 0.5, so it
// fails. The negated range test also refuses NaN.
bool ByteExact(float channel) {
  if (!(channel >= 0.0f && channel <= 1.0f)) return false;
  long byte = std::lround(static_cast<double>(channel) * 255.0);
  return static_cast<float>(byte) / 255.0f == channel;
}

// Writes visited fields into `out`, which may be an object or an array: Put sets a named member in
// the first and appends in the second, ignoring the name. That lets list elements use the same
// Visit methods as fields.
class FieldWriter final : public FieldVisitor {
 public:
  FieldWriter(OrderedJson& out, std::string label, WriteContext& context)
      : out_(&out), label_(std::move(label)), ctx_(context) {}

  void Visit(const char* name, bool& value) override { Put(name, value); }
  void Visit(const char* name, int& value) override { Put(name, value); }
  void Visit(const char* name, float& value) override {
    if (Finite(name, &value, 1)) Put(name, NumberJson(value));
  }
  void Visit(const char* name, std::string& value) override { Put(name, value); }
  void Visit(const char* name, glm::vec2& value) override { Vector(name, &value.x, 2); }
  void Visit(const char* name, glm::vec3& value) override { Vector(name, &value.x, 3); }
  void Visit(const char* name, glm::vec4& value) override { Vector(name, &value.x, 4); }
  void Visit(const char* name, glm::quat& value) override {
    const float q[4] = {value.x, value.y, value.z, value.w};
    if (Finite(name, q, 4)) Put(name, EulerJson(value));
  }
  void Visit(const char* name, Color& value) override {
    float c[4] = {value.r, value.g, value.b, value.a};
    if (!Finite(name, c, 4)) return;
    // The hex form is used only if all four channels survive it; one inexact channel sends the
    // whole colour out as a list of four numbers.
    if (ByteExact(c[0]) && ByteExact(c[1]) && ByteExact(c[2]) && ByteExact(c[3])) {
      char text[16];
      auto byte = [](float v) { return static_cast<unsigned>(std::lround(static_cast<double>(v) * 255.0)); };
      // An opaque colour drops its alpha digits, since ToColor fills in 1 for them.
      if (c[3] == 1.0f) {
        std::snprintf(text, sizeof text, "#%02X%02X%02X", byte(c[0]), byte(c[1]), byte(c[2]));
      } else {
        std::snprintf(text, sizeof text, "#%02X%02X%02X%02X", byte(c[0]), byte(c[1]), byte(c[2]), byte(c[3]));
      }
      Put(name, std::string(text));
    } else {
      Vector(name, c, 4);
    }
  }
  void VisitEnum(const char* name, int& value, const EnumNames& names) override {
    for (std::size_t i = 0; i < names.names.size() && i < names.values.size(); ++i) {
      if (names.values[i] == value) return Put(name, std::string(names.names[i]));
    }
    Put(name, value);
  }
  void VisitHandle(const char* name, HandleBase& handle, const HandleKind& kind) override {
    Object* target = handle.GetObject();
    if (!target) return Put(name, nullptr);
    // The object that carries the target, and the target's place among what the field can hold there.
    Object* holder = target;
    // A path or asset name leads to an object, so a component is written as its owner plus an
    // index.
    if (auto* component = dynamic_cast<Component*>(target)) holder = &component->Owner();
    std::size_t index = 0;
    // Walks the numbering that VisitHandle uses when reading until it meets the target. Running
    // out of candidates means no index would lead back to it, for instance because the component
    // is not alive.
    for (Object* o = Pick(holder, kind, 0); o != target; o = Pick(holder, kind, ++index)) {
      if (!o) return Fail(name, "refers to " + target->DebugName() + ", which a file cannot name");
    }
    std::string path, why;
    auto* holderObject = dynamic_cast<SceneObject*>(holder);
    if (ctx_.names && holderObject && ctx_.names->PathInFile(*holderObject, path, why)) {
      if (index == 0) return Put(name, path);
      return Put(name, OrderedJson{{"path", path}, {"index", index}});
    }
    // A reason means the object is in the file but its path is not unique. An empty one means it
    // lies outside the file, and the asset name is tried next.
    if (!why.empty()) return Fail(name, why);
    if (ctx_.names && ctx_.names->AssetPath(*holder, path)) {
      OrderedJson ref{{"asset", path}};
      if (index > 0) ref["index"] = index;
      return Put(name, ref);
    }
    Fail(name, "refers to " + target->DebugName() + ", which is neither in this file nor an asset");
  }
  void VisitRecord(const char* name, Serializable& record) override {
    OrderedJson nested = OrderedJson::object();
    FieldWriter writer(nested, Label(name), ctx_);
    record.Describe(writer);
    Put(name, std::move(nested));
  }
  void VisitList(const char* name, ListAccess& list) override {
    OrderedJson items = OrderedJson::array();
    // Handing over an array makes this writer append, and its labels end in "[]" with no element
    // number.
    FieldWriter writer(items, Label(name), ctx_);
    for (std::size_t i = 0; i < list.Size() && ctx_.error.empty(); ++i) list.VisitElement(writer, name, i);
    Put(name, std::move(items));
  }

 private:
  std::string Label(const char* name) const { return out_->is_array() ? label_ + "[]" : label_ + "." + name; }
  void Put(const char* name, OrderedJson value) {
    if (out_->is_array()) {
      out_->push_back(std::move(value));
    } else {
      (*out_)[name] = std::move(value);
    }
  }
  void Fail(const char* name, const std::string& what) {
    if (ctx_.error.empty()) ctx_.error = Label(name) + ": " + what;
  }
  bool Finite(const char* name, const float* values, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
      if (!std::isfinite(values[i])) {
        Fail(name, "is not a finite number, which a file cannot hold");
        return false;
      }
    }
    return true;
  }
  void Vector(const char* name, const float* values, std::size_t count) {
    if (Finite(name, values, count)) Put(name, FloatsJson(values, count));
  }

  OrderedJson* out_;
  std::string label_;
  WriteContext& ctx_;
};

}  // namespace

// --- Entry points

bool ReadFields(const Json& json, const Describer& describe, const std::string& where, const std::string& label,
                ReferenceResolver* refs, const std::vector<std::string>& reserved, std::string& error) {
  ReadContext context;
  context.where = where;
  context.refs = refs;
  if (!json.is_object()) {
    error = where + label + ": expected a record {\"field\": value, ...}, got " + QuoteJson(json);
    return false;
  }
  FieldReader reader(json, label, context);
  describe(reader);
  // Has to follow describe(), which is what fills the list of known fields.
  reader.Finish(reserved);
  error = context.error;
  return error.empty();
}

bool WriteFields(const Describer& describe, const std::string& label, ReferenceNamer* names, OrderedJson& out,
                 std::string& error) {
  WriteContext context;
  context.names = names;
  // Clears whatever `out` held. After a failure it may contain only some of the fields.
  out = OrderedJson::object();
  FieldWriter writer(out, label, context);
  describe(writer);
  error = context.error;
  return error.empty();
}

// Looks only at the members of `full`: one that `defaults` lacks is kept, and one found only in
// `defaults` does not appear.
OrderedJson ChangedFields(const OrderedJson& full, const OrderedJson& defaults) {
  OrderedJson changed = OrderedJson::object();
  for (auto it = full.begin(); it != full.end(); ++it) {
    auto d = defaults.find(it.key());
    if (d == defaults.end()) {
      changed[it.key()] = *it;
    } else if (*d != *it) {
      // A changed record is written whole: references are JSON objects too,
      // and half of one would mean something else.
      changed[it.key()] = *it;
    }
  }
  return changed;
}

// Passes no resolver, so any reference other than null makes the read fail.
bool ReadRecord(const Json& json, Serializable& record, std::string& error) {
  return ReadFields(
      json, [&](FieldVisitor& v) { record.Describe(v); }, "", "record", nullptr, {}, error);
}

bool WriteRecord(Serializable& record, OrderedJson& out, std::string& error) {
  return WriteFields([&](FieldVisitor& v) { record.Describe(v); }, "record", nullptr, out, error);
}

}  // namespace platform
