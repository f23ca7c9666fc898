// Authored fields as JSON: the reader and writer visitors over Describe().
// Scene and template files (scene_file.h) and data assets build on them; a
// plain record (a stored skin, ...) is read and written with ReadRecord /
// WriteRecord.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/formats/json_text.h"
#include "platform/scene/fields.h"

namespace platform {

class Object;
class SceneObject;

// Where the references of a file being read point.
class ReferenceResolver {
 public:
  virtual ~ReferenceResolver() = default;
  // An object of this file by path ("Track/Log"); null, with `error` saying why, when there is none.
  virtual Object* FindInFile(const std::string& path, std::string& error) = 0;
  // An asset by path under the assets folder; null, with `error` saying why, when it cannot be had.
  virtual Object* FindAsset(const std::string& path, std::string& error) = 0;
};

// How the references of a file being written are named.
class ReferenceNamer {
 public:
  virtual ~ReferenceNamer() = default;
  // The path of `object` inside this file. False when it is not in the file
  // (`error` left empty) or cannot be named unambiguously (`error` set).
  virtual bool PathInFile(const SceneObject& object, std::string& path, std::string& error) = 0;
  // The asset path of `object`; false when it is not a loaded asset.
  virtual bool AssetPath(const Object& object, std::string& path) = 0;
};

using Describer = std::function<void(FieldVisitor&)>;

// Reads the fields `describe` visits from the JSON object `json`; fields the
// JSON leaves out keep their values. Messages read
// "<where><label>.<field>: <what>" (where = "assets/x.json: Track/Log: ",
// label = "LogBehaviour"). `reserved`: keys of `json` that belong to the
// caller ("type", "enabled"). `refs` may be null: then every reference other
// than null is refused. On failure the fields may be partly written: read
// into a fresh object and discard it.
bool ReadFields(const Json& json, const Describer& describe, const std::string& where, const std::string& label,
                ReferenceResolver* refs, const std::vector<std::string>& reserved, std::string& error);

// Writes every field `describe` visits into the JSON object `out`. Fails (with
// "<label>.<field>: <what>") on a value a file cannot hold: a number that is
// not finite, a reference that is neither in the file nor an asset.
bool WriteFields(const Describer& describe, const std::string& label, ReferenceNamer* names, OrderedJson& out,
                 std::string& error);

// The members of `full` that differ from `defaults`.
OrderedJson ChangedFields(const OrderedJson& full, const OrderedJson& defaults);

// Numbers for writers: the shortest decimals that read back as the same
// floats; rotations as Euler degrees in (-180, 180], rounded to 1e-4 degree.
OrderedJson FloatsJson(const float* values, std::size_t count);
OrderedJson EulerJson(const glm::quat& rotation);

// A plain record without references, as JSON text members.
bool ReadRecord(const Json& json, Serializable& record, std::string& error);
bool WriteRecord(Serializable& record, OrderedJson& out, std::string& error);

}  // namespace platform
