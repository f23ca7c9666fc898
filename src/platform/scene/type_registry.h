// Component and data-asset types by name, so that files can say
// {"type": "LevelManager"} and the engine can make one. Registration is
// process-wide and happens once at start-up (the game does it in
// app::RegisterTypes); registering the same type under the same name again
// does nothing.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/data_asset.h"
#include "platform/scene/scene_object.h"

namespace platform {

struct ComponentType {
  std::string name;
  const std::type_info* cppType = nullptr;
  // Adds a new component of the type, as constructed, to `object`.
  Component& (*add)(SceneObject& object) = nullptr;
};

struct DataAssetType {
  std::string name;
  const std::type_info* cppType = nullptr;
  std::unique_ptr<DataAsset> (*create)() = nullptr;
};

class TypeRegistry {
 public:
  template <class T>
  static void RegisterComponent(const char* name) {
    static_assert(std::is_base_of_v<Component, T>, "components derive from platform::Component");
    static_assert(!std::is_abstract_v<T> && std::is_default_constructible_v<T>,
                  "a registered component can be made from nothing");
    AddComponentType(ComponentType{name, &typeid(T), [](SceneObject& o) -> Component& { return o.AddComponent<T>(); }});
  }

  template <class T>
  static void RegisterDataAsset(const char* name) {
    static_assert(std::is_base_of_v<DataAsset, T>, "data assets derive from platform::DataAsset");
    static_assert(!std::is_abstract_v<T> && std::is_default_constructible_v<T>,
                  "a registered data asset can be made from nothing");
    AddDataAssetType(
        DataAssetType{name, &typeid(T), []() -> std::unique_ptr<DataAsset> { return std::make_unique<T>(); }});
  }

  // Null when no type has that name (or C++ type).
  static const ComponentType* FindComponent(std::string_view name);
  static const ComponentType* FindComponent(const std::type_info& type);
  static const DataAssetType* FindDataAsset(std::string_view name);
  static const DataAssetType* FindDataAsset(const std::type_info& type);

  // Every registered type, in registration order (for documentation and tools).
  static std::vector<const ComponentType*> Components();
  static std::vector<const DataAssetType*> DataAssets();

  // The registered name of a component or data-asset type; null when it is not registered.
  static const char* NameOf(const std::type_info& type);
  // A name for messages: the registered name, else the readable C++ name of
  // a type_info name (as HandleKind::typeName holds).
  static std::string DisplayName(const char* cppTypeName);

 private:
  static void AddComponentType(ComponentType type);
  static void AddDataAssetType(DataAssetType type);
};

}  // namespace platform
