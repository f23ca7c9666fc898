// Scene, template and data-asset files (the format is described for
// designers in docs/scene-format.md).
//
//   template  "*.template.json": one object entry
//   scene     "*.scene.json":    {"objects": [object entry, ...]}
//   data      "*.data.json":     {"type": "<registered data type>", field: value, ...}
//
// An object entry: {"name", "tag", "layer", "active", "position",
// "rotation" (Euler degrees), "scale", "components": [{"type", "enabled",
// field: value, ...}], "children": [entry, ...]}, or the same with
// "template": "<asset path>" to copy a template there (the other keys then
// override the copy's own or add to it). Every key may be left out; fields
// left out keep the defaults of their component's constructor.
//
// Building is all or nothing: the objects are built outside every scene, and
// on the first fault the whole file is refused with one message that names
// the file and the line, or the object path and the field.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/assets/json_fields.h"
#include "platform/scene/data_asset.h"
#include "platform/scene/scene_object.h"

namespace platform {

class Scene;

// Bounds on what one file may build, nested template copies included.
inline constexpr std::size_t MAX_OBJECTS_PER_FILE = 100000;

// What a file being read or written needs from the assets around it
// (the asset database provides it).
class AssetSource {
 public:
  virtual ~AssetSource() = default;
  // An asset for a reference field. One still being read may be handed
  // out, so that a template can refer to itself.
  virtual Object* AssetForReference(const std::string& path, std::string& error) = 0;
  // A complete template, to copy into the file being read; asking for one
  // still being read is a cycle between templates.
  virtual const SceneObject* TemplateForCopy(const std::string& path, std::string& error) = 0;
  // The asset path of a loaded asset; false when `object` is not one.
  virtual bool PathOfAsset(const Object& object, std::string& path) const = 0;
};

// --- Reading. `fileName` names the file in messages; `assets` may be null
// (then every asset reference and template copy is refused).

// The template of a template file. `onRoot` is called as soon as the root
// object exists, before any field is read.
std::unique_ptr<SceneObject> BuildTemplate(const Json& document, const std::string& fileName, AssetSource* assets,
                                           const std::function<void(SceneObject&)>& onRoot, std::string& error);
// A scene file's objects, as the children of one holder template named
// `sceneName` (references between top-level objects need one tree).
std::unique_ptr<SceneObject> BuildScene(const Json& document, const std::string& fileName, const std::string& sceneName,
                                        AssetSource* assets, std::string& error);
// A data asset. `onCreated` is called once it exists, before its fields are read.
std::unique_ptr<DataAsset> BuildDataAsset(const Json& document, const std::string& fileName, AssetSource* assets,
                                          const std::function<void(DataAsset&)>& onCreated, std::string& error);

// --- Writing. Only what differs from the defaults is written; nested
// template copies are written out in full. `assets` names asset references
// (null: a reference outside the file cannot be written).

bool WriteTemplate(const SceneObject& root, const AssetSource* assets, OrderedJson& out, std::string& error);
// {"objects": [...]} with `tops` as the top-level objects.
bool WriteScene(const std::vector<const SceneObject*>& tops, const AssetSource* assets, OrderedJson& out,
                std::string& error);
bool WriteScene(const Scene& scene, const AssetSource* assets, OrderedJson& out, std::string& error);
bool WriteDataAsset(DataAsset& asset, const AssetSource* assets, OrderedJson& out, std::string& error);

// Writes JSON text to `path` through a temporary file, so that a failed
// write leaves the old file whole.
bool SaveJsonFile(const std::string& path, const OrderedJson& json, std::string& error);

}  // namespace platform
