/*
 * Keeps a material's colours in a flat list searched by hashed name. Calls that take a name also
 * record it in a table shared by the whole process, and a write by id looks there for the name of
 * a property it has to add. Construction, a shader change and Describe each finish by adding the
 * colours the shader declares and the list lacks.
 */
#include "platform/render/material.h"

#include <unordered_map>

#include "platform/render/name_hash.h"

namespace platform {
namespace {

// Every name turned into an id so far, so that a write by id can add a
// property the material lacks. Append-only; the same for every world.
std::unordered_map<int, std::string>& KnownNames() {
  static std::unordered_map<int, std::string> names;
  return names;
}

}  // namespace

const EnumNames SURFACE_NAMES{{"Plain", "Tiles", "Bark", "Hazard", "Pit", "Checker", "Foliage"}, {0, 1, 2, 3, 4, 5, 6}};

Material::ColorProperty::ColorProperty(std::string propertyName, const Color& propertyValue)
    : name(std::move(propertyName)), value(propertyValue), id(HashName(name)) {}

void Material::ColorProperty::Describe(FieldVisitor& v) {
  VisitField(v, "name", name);
  VisitField(v, "value", value);
  // The visitor may have replaced the name, and lookups compare ids only, so a stale id would hide
  // the property.
  id = HashName(name);
}

Material::Material(std::string shader) : shaderName_(std::move(shader)) { DeclareShaderProperties(); }

int Material::PropertyId(std::string_view name) {
  int id = HashName(name);
  auto& names = KnownNames();
  // The string is built only the first time an id is seen; repeated calls cost a hash and a
  // lookup.
  if (names.find(id) == names.end()) names.emplace(id, std::string(name));
  return id;
}

void Material::SetShaderName(std::string shader) {
  shaderName_ = std::move(shader);
  DeclareShaderProperties();
}

void Material::DeclareShaderProperties() {
  auto declare = [this](const char* name, const Color& value) {
    // Only absent names are added, so colours already set or loaded keep their values.
    if (!Find(HashName(name))) colors_.emplace_back(name, value);
  };
  if (shaderName_ == LIT_SHADER || shaderName_ == UNLIT_SHADER) {
    declare(BASE_COLOR, Color::White());
    declare(EMISSION_COLOR, Color::Black());
  } else if (shaderName_ == GRADIENT_SHADER) {
    declare(TOP_COLOR, Color::White());
    declare(BOTTOM_COLOR, Color::White());
  }
}

const Material::ColorProperty* Material::Find(int id) const {
  for (const auto& p : colors_) {
    if (p.id == id) return &p;
  }
  return nullptr;
}

Material::ColorProperty* Material::Find(int id) {
  // The pointer goes into `colors_`, so it is good only until a property is added.
  return const_cast<ColorProperty*>(static_cast<const Material*>(this)->Find(id));
}

Color Material::GetColor(int id) const {
  const ColorProperty* p = Find(id);
  return p ? p->value : Color::Clear();
}

void Material::SetColor(std::string_view name, const Color& color) {
  // PropertyId rather than a bare hash: recording the name lets a later write by id add this
  // property to another material.
  if (ColorProperty* p = Find(PropertyId(name))) {
    p->value = color;
  } else {
    colors_.emplace_back(std::string(name), color);
  }
}

bool Material::SetColor(int id, const Color& color) {
  if (ColorProperty* p = Find(id)) {
    p->value = color;
    return true;
  }
  auto& names = KnownNames();
  auto known = names.find(id);
  if (known == names.end()) return false;
  colors_.emplace_back(known->second, color);
  return true;
}

void Material::Describe(FieldVisitor& v) {
  VisitField(v, "shader", shaderName_);
  VisitEnumField(v, "surface", surface_, SURFACE_NAMES);
  VisitField(v, "colors", colors_);
  // Must follow the visits, since loading can change both the shader name and the list.
  DeclareShaderProperties();
}

}  // namespace platform
