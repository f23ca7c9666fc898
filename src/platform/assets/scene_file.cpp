/*
 * Builds object trees, scenes and data assets from parsed JSON, writes them back, and saves JSON
 * text to disk. Building a tree takes two passes: Builder creates the objects and components and
 * queues each component's JSON, then SetTops and ReadAllFields fill the fields, so a reference may
 * point at an object listed later. Writing goes through Writer, which leaves out component and
 * data fields equal to their defaults and names references through Namer. Both directions look
 * paths up with FindUnique, so a path is written only if it leads back to the same object. Failed
 * builds return null and set `error`.
 */
#include "platform/assets/scene_file.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <system_error>

#include "platform/scene/scene.h"
#include "platform/scene/type_registry.h"
#include "platform/scene/world.h"

// Sections: paths inside a file · building objects · writing objects · files.

namespace platform {
namespace {

// The keys BuildObject accepts. Its error message spells out the same list, so a new key has to be
// added in both places, and also read somewhere.
const char* const OBJECT_KEYS[] = {"name",     "tag",   "layer",      "active",   "position",
                                   "rotation", "scale", "components", "children", "template"};
// AddComponent reads these keys itself; naming them here keeps ReadFields from refusing them as
// unknown fields.
const std::vector<std::string> COMPONENT_RESERVED = {"type", "enabled"};
const std::vector<std::string> DATA_RESERVED = {"type"};

std::string Quote(const std::string& text) { return QuoteJson(Json(text)); }

// --- Paths inside a file: names from a top-level object down ("Track/Log").

bool SplitPath(const std::string& path, std::vector<std::string>& parts) {
  parts.clear();
  std::size_t start = 0;
  while (true) {
    std::size_t slash = path.find('/', start);
    std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    if (part.empty()) return false;
    parts.push_back(std::move(part));
    if (slash == std::string::npos) return true;
    start = slash + 1;
  }
}

// Every object the path names (two siblings may share a name).
void Match(const SceneObject& object, const std::vector<std::string>& parts, std::size_t at,
           std::vector<SceneObject*>& found) {
  // `at` is the part this object has to match. For "Track/Log" the top-level object is tested
  // against part 0 and its children against part 1; a mismatch drops the whole branch.
  if (object.Name() != parts[at]) return;
  if (at + 1 == parts.size()) {
    // The tree is walked as const, but a handle needs an object it can change, so the const is
    // taken off here.
    found.push_back(const_cast<SceneObject*>(&object));
    return;
  }
  // Two matches already prove the path ambiguous, so the search stops there.
  for (std::size_t i = 0; i < object.ChildCount() && found.size() < 2; ++i)
    Match(object.Child(i), parts, at + 1, found);
}

// Returns the one object that `path` names from the given tops down, or null with the reason in
// `error`. Two siblings with the same name make their shared path unusable rather than picking the
// first.
SceneObject* FindUnique(const std::vector<const SceneObject*>& tops, const std::string& path, std::string& error) {
  std::vector<std::string> parts;
  if (!SplitPath(path, parts)) {
    error = Quote(path) + " is not a path of object names such as \"Track/Log\"";
    return nullptr;
  }
  std::vector<SceneObject*> found;
  for (const SceneObject* top : tops) {
    if (found.size() < 2) Match(*top, parts, 0, found);
  }
  if (found.empty()) {
    error = "no object " + Quote(path) + " in this file";
    return nullptr;
  }
  if (found.size() > 1) {
    error = Quote(path) + " names more than one object; give them different names";
    return nullptr;
  }
  return found[0];
}

// Counts the object itself and everything below it: a root with two childless children gives 3.
std::size_t CountObjects(const SceneObject& object) {
  std::size_t count = 1;
  for (std::size_t i = 0; i < object.ChildCount(); ++i) count += CountObjects(object.Child(i));
  return count;
}

// --- Building objects

class Builder final : public ReferenceResolver {
 public:
  Builder(std::string fileName, AssetSource* assets) : file_(std::move(fileName)), assets_(assets) {}

  const std::string& Error() const { return error_; }
  bool Failed() const { return !error_.empty(); }
  void Fail(const std::string& path, const std::string& what) {
    if (error_.empty()) error_ = file_ + ": " + (path.empty() ? std::string() : path + ": ") + what;
  }
  void SetTops(std::vector<const SceneObject*> tops) { tops_ = std::move(tops); }

  // Pass one: the objects and their components, as constructed. With
  // `root` set the entry becomes the root template, else a child of `parent`.
  SceneObject* BuildObject(const Json& entry, SceneObject* parent, std::unique_ptr<SceneObject>* root,
                           const std::string& parentPath, const std::function<void(SceneObject&)>& onRoot) {
    // Stands in for the entry's own path in messages given before its name has been checked.
    const std::string here = parentPath.empty() ? "top level" : parentPath;
    if (!entry.is_object()) {
      Fail(here, "expected an object {\"name\": ...}, got " + QuoteJson(entry));
      return nullptr;
    }
    for (auto it = entry.begin(); it != entry.end(); ++it) {
      bool known = false;
      for (const char* k : OBJECT_KEYS) known = known || it.key() == k;
      if (!known) {
        Fail(ObjectPath(entry, parentPath), "unknown key " + Quote(it.key()) +
                                                "; an object has name, tag, layer, active, position, rotation, "
                                                "scale, components, children or template");
        return nullptr;
      }
    }
    const Json* name = Find(entry, "name");
    // A name with '/' would be split by SplitPath, and no path could then reach the object.
    if (name && (!name->is_string() || name->get_ref<const std::string&>().find('/') != std::string::npos)) {
      Fail(here, "\"name\": expected a name in quotes without '/', got " + QuoteJson(*name));
      return nullptr;
    }

    SceneObject* object = nullptr;
    std::string path;
    // A copy starts from the template's whole tree, and the entry's own properties, components and
    // children are then applied to it by the same steps as for a new object.
    if (const Json* copyOf = Find(entry, "template")) {
      path = ObjectPath(entry, parentPath);
      if (!copyOf->is_string()) {
        Fail(path, "\"template\": expected an asset path in quotes, got " + QuoteJson(*copyOf));
        return nullptr;
      }
      std::string why;
      const SceneObject* original = assets_ ? assets_->TemplateForCopy(copyOf->get<std::string>(), why) : nullptr;
      if (!original) {
        Fail(path, assets_ ? why : "templates cannot be copied here (no asset folder)");
        return nullptr;
      }
      // Charges the whole copied tree before copying it, so a file that exceeds the limit is
      // stopped before the memory is spent.
      if (!CountIn(CountObjects(*original), path)) return nullptr;
      if (root) {
        *root = World::CopyAsTemplate(*original);
        object = root->get();
      } else {
        object = &World::CopyAsTemplate(*original, *parent);
      }
      if (name) object->SetName(name->get<std::string>());
      // Replaces the provisional path, which may read "(copy of ...)", with the object's real
      // name, which comes from the template when the entry gives none.
      path = parentPath.empty() ? object->Name() : parentPath + "/" + object->Name();
    } else {
      std::string objectName = name ? name->get<std::string>() : std::string("Object");
      path = parentPath.empty() ? objectName : parentPath + "/" + objectName;
      if (!CountIn(1, path)) return nullptr;
      if (root) {
        *root = SceneObject::CreateTemplate(objectName);
        object = root->get();
      } else {
        object = &parent->CreateChild(objectName);
      }
    }
    // Runs before properties, components and children are read, so the callback sees the root
    // incomplete. An address kept from it dangles if the build later fails, as the root is
    // destroyed then.
    if (root && onRoot) onRoot(*object);

    if (!Properties(entry, *object, path)) return nullptr;
    if (const Json* components = Find(entry, "components")) {
      if (!components->is_array()) {
        Fail(path, "\"components\": expected a list [...], got " + QuoteJson(*components));
        return nullptr;
      }
      for (const Json& c : *components) {
        if (!AddComponent(c, *object, path)) return nullptr;
      }
    }
    if (const Json* children = Find(entry, "children")) {
      if (!children->is_array()) {
        Fail(path, "\"children\": expected a list [...], got " + QuoteJson(*children));
        return nullptr;
      }
      for (const Json& child : *children) {
        // Children pass neither `root` nor a callback, so they are attached to `object` and owned
        // by the tree.
        if (!BuildObject(child, object, nullptr, path, nullptr)) return nullptr;
      }
    }
    return object;
  }

  // Pass two, once every object of the file exists: the fields, whose
  // references may point anywhere in the file.
  bool ReadAllFields() {
    for (const Pending& p : pending_) {
      Component* c = p.component;
      if (!ReadFields(
              *p.json, [c](FieldVisitor& v) { c->Describe(v); }, file_ + ": " + p.path + ": ", p.type, this,
              COMPONENT_RESERVED, error_)) {
        return false;
      }
    }
    return true;
  }

  Object* FindInFile(const std::string& path, std::string& error) override {
    // Also the case for data assets, whose Builder never gets any tops: they can refer to assets
    // only.
    if (tops_.empty()) {
      error = "this file has no objects to refer to; assets are referred to as {\"asset\": \"folder/name\"}";
      return nullptr;
    }
    return FindUnique(tops_, path, error);
  }

  Object* FindAsset(const std::string& path, std::string& error) override {
    if (!assets_) {
      error = "assets cannot be referred to here (no asset folder)";
      return nullptr;
    }
    return assets_->AssetForReference(path, error);
  }

 private:
  // A component whose fields wait for the second pass. `json` points into the caller's document
  // and is not a copy.
  struct Pending {
    Component* component;
    const Json* json;
    std::string path;
    std::string type;
  };

  static const Json* Find(const Json& object, const char* key) {
    auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
  }

  // The path an entry will have, for messages before the object exists.
  static std::string ObjectPath(const Json& entry, const std::string& parentPath) {
    const Json* name = Find(entry, "name");
    const Json* copyOf = Find(entry, "template");
    std::string own = "Object";
    if (name && name->is_string()) {
      own = name->get<std::string>();
    } else if (copyOf && copyOf->is_string()) {
      own = "(copy of " + copyOf->get<std::string>() + ")";
    }
    return parentPath.empty() ? own : parentPath + "/" + own;
  }

  // `objects_` runs over the whole file, so many small template copies reach the limit just as one
  // large tree does.
  bool CountIn(std::size_t more, const std::string& path) {
    objects_ += more;
    if (objects_ <= MAX_OBJECTS_PER_FILE) return true;
    Fail(path,
         "the file builds more than " + std::to_string(MAX_OBJECTS_PER_FILE) + " objects (template copies included)");
    return false;
  }

  // Returns false both when the key is missing and when its value is bad; only the second records
  // an error. Callers therefore have to ask Failed() to tell them apart.
  bool Vector3(const Json& entry, const char* key, const std::string& path, glm::vec3& out) {
    const Json* value = Find(entry, key);
    if (!value) return false;
    float v[3] = {0, 0, 0};
    bool ok = value->is_array() && value->size() == 3;
    for (std::size_t i = 0; ok && i < 3; ++i) {
      const Json& n = (*value)[i];
      // Tests the value as a double, so one too large for a float is refused before it is
      // narrowed.
      ok = n.is_number() && std::isfinite(n.get<double>()) && std::fabs(n.get<double>()) <= 3.4e38;
      if (ok) v[i] = n.get<float>();
    }
    if (!ok) {
      Fail(path, std::string("\"") + key + "\": expected a list of 3 numbers, got " + QuoteJson(*value));
      return false;
    }
    out = glm::vec3(v[0], v[1], v[2]);
    return true;
  }

  bool Properties(const Json& entry, SceneObject& object, const std::string& path) {
    if (const Json* tag = Find(entry, "tag")) {
      if (!tag->is_string()) {
        Fail(path, "\"tag\": expected a tag name in quotes, got " + QuoteJson(*tag));
        return false;
      }
      object.SetTag(tag->get<std::string>());
    }
    if (const Json* layer = Find(entry, "layer")) {
      // Only numbers written as integers pass, so 3.0 is refused here although ToInt would take it
      // for a field.
      bool ok = layer->is_number_integer() && layer->get<std::int64_t>() >= 0 && layer->get<std::int64_t>() <= 31;
      if (!ok) {
        Fail(path, "\"layer\": expected a layer number from 0 to 31, got " + QuoteJson(*layer));
        return false;
      }
      object.SetLayer(layer->get<int>());
    }
    if (const Json* active = Find(entry, "active")) {
      if (!active->is_boolean()) {
        Fail(path, "\"active\": expected true or false, got " + QuoteJson(*active));
        return false;
      }
      object.SetActive(active->get<bool>());
    }
    Transform& t = object.GetTransform();
    glm::vec3 v;
    if (Vector3(entry, "position", path, v)) t.SetLocalPosition(v);
    if (Vector3(entry, "rotation", path, v)) t.SetLocalEulerAngles(v);
    if (Vector3(entry, "scale", path, v)) t.SetLocalScale(v);
    // A missing vector is no failure, so the result comes from the error state and not from the
    // three calls above.
    return !Failed();
  }

  bool AddComponent(const Json& entry, SceneObject& object, const std::string& path) {
    // An entry that is not an object counts as having no type, which gives it the same message and
    // keeps Find away from values without keys.
    const Json* type = entry.is_object() ? Find(entry, "type") : nullptr;
    if (!type || !type->is_string()) {
      Fail(path, "a component is {\"type\": \"TypeName\", field: value, ...}, got " + QuoteJson(entry));
      return false;
    }
    const std::string& typeName = type->get_ref<const std::string&>();
    const ComponentType* registered = TypeRegistry::FindComponent(typeName);
    if (!registered) {
      Fail(path, "unknown component type " + Quote(typeName));
      return false;
    }
    const Json* enabled = Find(entry, "enabled");
    if (enabled && !enabled->is_boolean()) {
      Fail(path, typeName + ".enabled: expected true or false, got " + QuoteJson(*enabled));
      return false;
    }
    // The component is created now, but only `enabled` is set. Its fields wait in `pending_`,
    // since they may refer to objects that do not exist yet.
    Component& component = registered->add(object);
    if (enabled) component.SetEnabled(enabled->get<bool>());
    pending_.push_back(Pending{&component, &entry, path, typeName});
    return true;
  }

  std::string file_;
  AssetSource* assets_;
  std::string error_;
  std::vector<const SceneObject*> tops_;
  std::vector<Pending> pending_;
  std::size_t objects_ = 0;
};

// Turns any escaping exception (memory exhausted, a component's own
// Describe throwing) into a refusal rather than a crash.
template <class F>
bool Guarded(const std::string& fileName, std::string& error, F&& build) {
  try {
    return build();
  } catch (const std::exception& e) {
    error = fileName + ": cannot be read: " + e.what();
  } catch (...) {
    error = fileName + ": cannot be read";
  }
  return false;
}

// --- Writing objects

class Namer final : public ReferenceNamer {
 public:
  Namer(std::vector<const SceneObject*> tops, const AssetSource* assets) : tops_(std::move(tops)), assets_(assets) {}

  bool PathInFile(const SceneObject& object, std::string& path, std::string& error) override {
    std::vector<const SceneObject*> chain;
    const SceneObject* top = nullptr;
    // Climbs from the object until it meets a top and stops there, so parents above a top never
    // enter the path. An object that is under none of them reaches the end of the parents with
    // `top` still null.
    for (const SceneObject* o = &object; o && !top; o = o->Parent()) {
      chain.push_back(o);
      for (const SceneObject* t : tops_) top = top ? top : (t == o ? t : nullptr);
    }
    // Leaves `error` empty, which tells FieldWriter to try the object as an asset.
    if (!top) return false;
    path.clear();
    // The chain was collected upwards, so it is joined in reverse: Log, Track becomes "Track/Log".
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) path += (path.empty() ? "" : "/") + (*it)->Name();
    std::string why;
    // The names alone may not be enough: a sibling can share one, or a name can be empty or hold a
    // '/'. Looking the path up as a reader would catches each of these.
    if (FindUnique(tops_, path, why) == &object) return true;
    error = "refers to " + Quote(path) +
            ", which a path cannot name alone: " + (why.empty() ? "another object has that path" : why);
    return false;
  }

  bool AssetPath(const Object& object, std::string& path) override {
    return assets_ && assets_->PathOfAsset(object, path);
  }

 private:
  std::vector<const SceneObject*> tops_;
  const AssetSource* assets_;
};

// Writes objects and data assets as JSON. One Writer serves a whole file, so the component
// defaults are worked out once per type. A false result comes with the reason in Error().
class Writer {
 public:
  Writer(std::vector<const SceneObject*> tops, const AssetSource* assets) : namer_(std::move(tops), assets) {}

  const std::string& Error() const { return error_; }

  // Writes the object, its components and then its children, leaving out values a new object
  // starts with. It never writes "template", so a copied template goes out with its full contents.
  // On failure `out` may be half filled.
  bool WriteObject(const SceneObject& object, const std::string& parentPath, OrderedJson& out) {
    const std::string path = parentPath.empty() ? object.Name() : parentPath + "/" + object.Name();
    if (object.Name().find('/') != std::string::npos) {
      error_ = path + ": the name holds a '/', which a file cannot hold (it separates names in paths)";
      return false;
    }
    out = OrderedJson::object();
    out["name"] = object.Name();
    if (object.Tag() != SceneObject::DEFAULT_TAG) out["tag"] = object.Tag();
    if (object.Layer() != 0) out["layer"] = object.Layer();
    if (!object.ActiveSelf()) out["active"] = false;
    const Transform& t = object.GetTransform();
    const glm::vec3 position = t.LocalPosition(), scale = t.LocalScale();
    const glm::quat& q = t.LocalRotation();
    const float rotationParts[4] = {q.x, q.y, q.z, q.w};
    // FloatsJson and EulerJson do not check this themselves, and JSON has no form for NaN or
    // infinity.
    if (!Finite(&position.x, 3) || !Finite(&scale.x, 3) || !Finite(rotationParts, 4)) {
      error_ = path + ": the transform holds a number that is not finite";
      return false;
    }
    if (position != glm::vec3(0)) out["position"] = FloatsJson(&position.x, 3);
    OrderedJson rotation = EulerJson(t.LocalRotation());
    // Compares the rounded degrees, so a turn of less than 0.00005 degree on each axis counts as
    // none. EulerJson writes whole 0s, and JSON comparison treats 0 and 0.0 as equal.
    if (rotation != OrderedJson::array({0.0, 0.0, 0.0})) out["rotation"] = rotation;
    if (scale != glm::vec3(1)) out["scale"] = FloatsJson(&scale.x, 3);

    OrderedJson components = OrderedJson::array();
    for (const auto& c : object.Components()) {
      if (!c->Alive()) continue;
      OrderedJson entry;
      if (!WriteComponent(*c, path, entry)) return false;
      components.push_back(std::move(entry));
    }
    if (!components.empty()) out["components"] = std::move(components);

    OrderedJson children = OrderedJson::array();
    for (std::size_t i = 0; i < object.ChildCount(); ++i) {
      OrderedJson child;
      if (!WriteObject(object.Child(i), path, child)) return false;
      children.push_back(std::move(child));
    }
    if (!children.empty()) out["children"] = std::move(children);
    return true;
  }

  // Writes the type name and the fields that differ from those of a newly created asset of the
  // same type, which serves only for this comparison.
  bool WriteData(DataAsset& asset, OrderedJson& out) {
    const DataAssetType* type = TypeRegistry::FindDataAsset(typeid(asset));
    if (!type) {
      error_ = TypeRegistry::DisplayName(typeid(asset).name()) + " is not a registered data asset type";
      return false;
    }
    OrderedJson full, defaults;
    std::string ignored;
    if (!WriteFields([&](FieldVisitor& v) { asset.Describe(v); }, type->name, &namer_, full, error_)) return false;
    std::unique_ptr<DataAsset> fresh = type->create();
    WriteFields([&](FieldVisitor& v) { fresh->Describe(v); }, type->name, nullptr, defaults, ignored);
    out = OrderedJson{{"type", type->name}};
    out.update(ChangedFields(full, defaults));
    return true;
  }

 private:
  static bool Finite(const float* v, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) {
      if (!std::isfinite(v[i])) return false;
    }
    return true;
  }

  bool WriteComponent(Component& component, const std::string& path, OrderedJson& out) {
    const ComponentType* type = TypeRegistry::FindComponent(typeid(component));
    if (!type) {
      error_ = path + ": " + TypeRegistry::DisplayName(typeid(component).name()) +
               " is not a registered component type, so it cannot be written";
      return false;
    }
    OrderedJson full;
    std::string why;
    if (!WriteFields([&](FieldVisitor& v) { component.Describe(v); }, type->name, &namer_, full, why)) {
      error_ = path + ": " + why;
      return false;
    }
    out = OrderedJson{{"type", type->name}};
    if (!component.Enabled()) out["enabled"] = false;
    // Merged after "type" and "enabled", so those keys come first in the ordered object.
    out.update(ChangedFields(full, Defaults(*type)));
    return true;
  }

  // The fields of a component as its constructor leaves them.
  const OrderedJson& Defaults(const ComponentType& type) {
    auto it = defaults_.find(type.name);
    if (it != defaults_.end()) return it->second;
    std::unique_ptr<SceneObject> scratch = SceneObject::CreateTemplate("defaults");
    Component& fresh = type.add(*scratch);
    OrderedJson fields;
    std::string ignored;
    WriteFields([&](FieldVisitor& v) { fresh.Describe(v); }, type.name, nullptr, fields, ignored);
    return defaults_[type.name] = std::move(fields);
  }

  Namer namer_;
  std::string error_;
  std::map<std::string, OrderedJson> defaults_;
};

}  // namespace

// --- Public entry points

std::unique_ptr<SceneObject> BuildTemplate(const Json& document, const std::string& fileName, AssetSource* assets,
                                           const std::function<void(SceneObject&)>& onRoot, std::string& error) {
  // Declared outside the guarded part, since BuildObject may already have filled it when a later
  // step fails; the reset below then destroys the partial tree.
  std::unique_ptr<SceneObject> root;
  bool ok = Guarded(fileName, error, [&] {
    Builder builder(fileName, assets);
    bool built = builder.BuildObject(document, nullptr, &root, "", onRoot) != nullptr;
    if (built) {
      // The root is the only top, so paths inside a template begin with the root's own name.
      builder.SetTops({root.get()});
      built = builder.ReadAllFields();
    }
    error = builder.Error();
    return built;
  });
  if (!ok) root.reset();
  return root;
}

std::unique_ptr<SceneObject> BuildScene(const Json& document, const std::string& fileName, const std::string& sceneName,
                                        AssetSource* assets, std::string& error) {
  // The file's top-level objects become children of this holder, which is returned. Its name is in
  // no path, because paths start at its children.
  std::unique_ptr<SceneObject> holder = SceneObject::CreateTemplate(sceneName);
  bool ok = Guarded(fileName, error, [&] {
    Builder builder(fileName, assets);
    if (!document.is_object()) {
      builder.Fail("", "a scene file is {\"objects\": [...]}, got " + QuoteJson(document));
    } else {
      for (auto it = document.begin(); it != document.end(); ++it) {
        if (it.key() != "objects")
          builder.Fail("", "unknown key " + Quote(it.key()) + "; a scene file has \"objects\"");
      }
      auto objects = document.find("objects");
      // A file without "objects" is accepted and gives a holder with no children.
      if (!builder.Failed() && objects != document.end()) {
        if (!objects->is_array()) builder.Fail("", "\"objects\": expected a list [...], got " + QuoteJson(*objects));
        for (std::size_t i = 0; !builder.Failed() && objects->is_array() && i < objects->size(); ++i) {
          builder.BuildObject((*objects)[i], holder.get(), nullptr, "", nullptr);
        }
      }
    }
    if (!builder.Failed()) {
      // Collected only after all objects are built, so each path can reach the whole file when the
      // fields are read.
      std::vector<const SceneObject*> tops;
      for (std::size_t i = 0; i < holder->ChildCount(); ++i) tops.push_back(&holder->Child(i));
      builder.SetTops(std::move(tops));
      builder.ReadAllFields();
    }
    error = builder.Error();
    return !builder.Failed();
  });
  if (!ok) holder.reset();
  return holder;
}

std::unique_ptr<DataAsset> BuildDataAsset(const Json& document, const std::string& fileName, AssetSource* assets,
                                          const std::function<void(DataAsset&)>& onCreated, std::string& error) {
  std::unique_ptr<DataAsset> asset;
  bool ok = Guarded(fileName, error, [&] {
    // `type` may be dereferenced only after the test below has ruled out both a document that is
    // not an object and a missing key.
    auto type = document.is_object() ? document.find("type") : document.end();
    if (!document.is_object() || type == document.end() || !type->is_string()) {
      error = fileName + ": a data asset is {\"type\": \"TypeName\", field: value, ...}, got " + QuoteJson(document);
      return false;
    }
    const DataAssetType* registered = TypeRegistry::FindDataAsset(type->get_ref<const std::string&>());
    if (!registered) {
      error = fileName + ": unknown data asset type " + Quote(type->get<std::string>());
      return false;
    }
    asset = registered->create();
    // Called before any field is read. As the asset is destroyed when reading fails, the
    // callback's receiver must not go on using its address after a null result.
    if (onCreated) onCreated(*asset);
    // Serves only as the resolver: with no tops set it refuses paths and passes asset references
    // to `assets`.
    Builder refs(fileName, assets);
    DataAsset* a = asset.get();
    return ReadFields(
        document, [a](FieldVisitor& v) { a->Describe(v); }, fileName + ": ", registered->name, &refs, DATA_RESERVED,
        error);
  });
  if (!ok) asset.reset();
  return asset;
}

bool WriteTemplate(const SceneObject& root, const AssetSource* assets, OrderedJson& out, std::string& error) {
  Writer writer({&root}, assets);
  bool ok = Guarded("template", error, [&] { return writer.WriteObject(root, "", out); });
  // Copied only when the writer has a message, because an empty one would wipe out what Guarded
  // wrote about an exception.
  if (!writer.Error().empty()) error = writer.Error();
  return ok;
}

bool WriteScene(const std::vector<const SceneObject*>& tops, const AssetSource* assets, OrderedJson& out,
                std::string& error) {
  Writer writer(tops, assets);
  OrderedJson objects = OrderedJson::array();
  bool ok = Guarded("scene", error, [&] {
    for (const SceneObject* top : tops) {
      OrderedJson entry;
      if (!writer.WriteObject(*top, "", entry)) return false;
      objects.push_back(std::move(entry));
    }
    return true;
  });
  if (!writer.Error().empty()) error = writer.Error();
  // `out` is assigned only on success, so a failed write leaves the caller's value as it was.
  if (ok) out = OrderedJson{{"objects", std::move(objects)}};
  return ok;
}

bool WriteScene(const Scene& scene, const AssetSource* assets, OrderedJson& out, std::string& error) {
  std::vector<const SceneObject*> tops;
  for (std::size_t i = 0; i < scene.RootCount(); ++i) tops.push_back(&scene.Root(i));
  return WriteScene(tops, assets, out, error);
}

bool WriteDataAsset(DataAsset& asset, const AssetSource* assets, OrderedJson& out, std::string& error) {
  // With no tops no object counts as being in the file, so references can be written only as
  // assets.
  Writer writer({}, assets);
  bool ok = Guarded("data asset", error, [&] { return writer.WriteData(asset, out); });
  if (!writer.Error().empty()) error = writer.Error();
  return ok;
}

// Writes the text to "<path>.tmp" first and then renames it over the target, so a write that fails
// halfway leaves the existing file untouched. The temporary file is removed on either failure.
bool SaveJsonFile(const std::string& path, const OrderedJson& json, std::string& error) {
  const std::string temporary = path + ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << JsonText(json);
    // Pushes buffered text out before the check, so that a write error such as a full disk shows
    // in the stream state.
    out.flush();
    if (!out) {
      error = path + ": cannot be written";
      std::error_code ignored;
      std::filesystem::remove(temporary, ignored);
      return false;
    }
  }
  std::error_code ec;
  // The stream has been closed by the end of the block above; Windows would refuse to rename a
  // file that is still open. An existing target is replaced.
  std::filesystem::rename(temporary, path, ec);
  if (ec) {
    error = path + ": cannot be written: " + ec.message();
    std::filesystem::remove(temporary, ec);
    return false;
  }
  return true;
}

}  // namespace platform
