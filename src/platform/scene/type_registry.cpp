/*
 * Holds the process-wide tables of component and data-asset types and searches them in
 * registration order, by name or by C++ type. The register templates build an entry with its
 * factory function and hand it to the add methods, which append it once CheckNew finds it new.
 * Nothing removes an entry, so the pointers that lookups return last as long as the tables.
 */
#include "platform/scene/type_registry.h"

#include <cxxabi.h>

#include <cassert>
#include <cstdlib>
#include <cstring>
#include <deque>

namespace platform {
namespace {

// Deques keep element addresses, so names handed out as const char* stay valid.
struct Registry {
  std::deque<ComponentType> components;
  std::deque<DataAssetType> dataAssets;
};

// Built on first use, so a registration made during static initialisation still finds the tables
// ready.
Registry& Types() {
  static Registry registry;
  return registry;
}

template <class List>
auto* FindByName(List& list, std::string_view name) {
  for (auto& t : list) {
    if (t.name == name) return &t;
  }
  // The cast gives both returns the same deduced type. decltype doesn't evaluate front(), so an
  // empty list is fine here.
  return static_cast<decltype(&list.front())>(nullptr);
}

template <class List>
auto* FindByType(List& list, const std::type_info& type) {
  for (auto& t : list) {
    // Compares by value, since one type may have several type_info objects across shared
    // libraries.
    if (*t.cppType == type) return &t;
  }
  return static_cast<decltype(&list.front())>(nullptr);
}

// True when the pair is new; a second name for a type, or a second type for
// a name, is a programmer error.
template <class List, class Entry>
bool CheckNew(List& list, const Entry& entry) {
  assert(!entry.name.empty() && "a registered type needs a name");
  auto* byName = FindByName(list, entry.name);
  auto* byType = FindByType(list, *entry.cppType);
  // Both searches found the same entry: a repeated registration, which is skipped quietly.
  if (byName && byName == byType) return false;
  assert(!byName && "another type is registered under this name");
  assert(!byType && "this type is registered under another name");
  // With asserts compiled out, a clashing entry is dropped and the earlier one stays.
  return !byName && !byType;
}

}  // namespace

std::vector<const ComponentType*> TypeRegistry::Components() {
  std::vector<const ComponentType*> all;
  for (const auto& t : Types().components) all.push_back(&t);
  return all;
}

std::vector<const DataAssetType*> TypeRegistry::DataAssets() {
  std::vector<const DataAssetType*> all;
  for (const auto& t : Types().dataAssets) all.push_back(&t);
  return all;
}

void TypeRegistry::AddComponentType(ComponentType type) {
  Registry& r = Types();
  if (!CheckNew(r.components, type)) return;
  assert(!FindByName(r.dataAssets, type.name) && "a data asset type has this name");
  r.components.push_back(std::move(type));
}

void TypeRegistry::AddDataAssetType(DataAssetType type) {
  Registry& r = Types();
  if (!CheckNew(r.dataAssets, type)) return;
  assert(!FindByName(r.components, type.name) && "a component type has this name");
  r.dataAssets.push_back(std::move(type));
}

const ComponentType* TypeRegistry::FindComponent(std::string_view name) { return FindByName(Types().components, name); }

const ComponentType* TypeRegistry::FindComponent(const std::type_info& type) {
  return FindByType(Types().components, type);
}

const DataAssetType* TypeRegistry::FindDataAsset(std::string_view name) { return FindByName(Types().dataAssets, name); }

const DataAssetType* TypeRegistry::FindDataAsset(const std::type_info& type) {
  return FindByType(Types().dataAssets, type);
}

// The text belongs to the table entry, so callers don't free it.
const char* TypeRegistry::NameOf(const std::type_info& type) {
  if (const ComponentType* c = FindComponent(type)) return c->name.c_str();
  if (const DataAssetType* d = FindDataAsset(type)) return d->name.c_str();
  return nullptr;
}

std::string TypeRegistry::DisplayName(const char* cppTypeName) {
  if (!cppTypeName || !*cppTypeName) return "object";
  for (const auto& c : Types().components) {
    // Only the name text is at hand here, not a type_info, so the raw names are compared.
    if (std::strcmp(c.cppType->name(), cppTypeName) == 0) return c.name;
  }
  for (const auto& d : Types().dataAssets) {
    if (std::strcmp(d.cppType->name(), cppTypeName) == 0) return d.name;
  }
  int status = 0;
  // The demangler allocates its result with malloc, hence the free below, which also accepts the
  // null of a failure. On failure the raw name is used.
  char* readable = abi::__cxa_demangle(cppTypeName, nullptr, nullptr, &status);
  std::string name = status == 0 && readable ? readable : cppTypeName;
  std::free(readable);
  // Engine types read better without their namespace.
  const std::string prefix = "platform::";
  // Only a leading prefix goes: "platform::Transform" becomes "Transform", while a template
  // argument inside the name keeps its namespace.
  if (name.compare(0, prefix.size(), prefix) == 0) name.erase(0, prefix.size());
  return name;
}

}  // namespace platform
