// Field lookups along the property paths of the authoring tools
// ("pieces.Array.data[2].color"): the names of nested fields, with two extra
// parts ("Array", "data[i]") wherever the path steps into a list element.
//
// There is no run-time reflection, so a type is known by an instance of it:
// the lookups read the fields that its Describe() reports, walking into
// records through VisitRecord and into lists through VisitList. A list's
// element type is read from its first element; an empty list on the way is
// grown by one default element while the walk looks at it and shrunk back
// before the lookup returns.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/fields.h"

namespace Hypercasual::Assistance {

// What a field holds, as its Describe() reports it.
enum class FieldKind {
  Bool,
  Int,
  Float,
  String,
  Vector2,
  Vector3,
  Vector4,
  Quaternion,
  Color,
  Enum,
  Reference,  // a scene object, component or asset
  Record,     // a nested record with fields of its own
  List,       // only as the element kind of a list of lists
};

// One described field.
struct FieldInfo {
  std::string name;
  // For a list: the kind of its elements.
  FieldKind kind = FieldKind::Int;
  bool isList = false;

  friend bool operator==(const FieldInfo&, const FieldInfo&) = default;
};

class TypeExtensions {
 public:
  TypeExtensions() = delete;

  // The path parts with which property paths step into list elements.
  static constexpr std::array<std::string_view, 2> PATH_FIELD_NAMES_EXCEPTIONS_SUBSRTINGS = {"Array", "data["};

  // Whether `fieldName` starts with "Array" or "data[".
  static bool IsException(std::string_view fieldName);

  // `path` split at "." and passed to the list form.
  static std::optional<FieldInfo> GetParentObjectFieldInfoViaPath(platform::Component& type, std::string_view path);
  static std::optional<FieldInfo> GetParentObjectFieldInfoViaPath(platform::Serializable& type, std::string_view path);

  // The field that holds the object the last name belongs to. Walks the
  // names from the first to the last but one, looking each up on the
  // current type; a list moves the walk to its element type and skips the
  // "Array" and "data[i]" parts after it. A list field with at most three
  // names left from it (itself, "Array", "data[i]") is the answer at once.
  //   "speed"                           -> none (one name has no parent)
  //   "settings.speed"                  -> settings
  //   "pieces.Array.data[2]"            -> pieces
  //   "pieces.Array.data[2].color"      -> pieces
  //   "pieces.Array.data[2].tint.alpha" -> tint
  // None when a name on the way is not a field of the current type.
  static std::optional<FieldInfo> GetParentObjectFieldInfoViaPath(platform::Component& type,
                                                                  const std::vector<std::string>& fieldNames);
  static std::optional<FieldInfo> GetParentObjectFieldInfoViaPath(platform::Serializable& type,
                                                                  const std::vector<std::string>& fieldNames);
};

}  // namespace Hypercasual::Assistance
