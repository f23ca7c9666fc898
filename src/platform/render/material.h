// Materials: a shader name and named colour properties ("_BaseColor", ...)
// that the renderer feeds to that shader. A material is an engine object
// shared by every renderer that references it; a renderer that wants to
// change colours for itself alone takes its own copy (Renderer::GetMaterial).
//
// Properties are found by name or by id (PropertyId, computed once by the
// caller). Setting a property the material lacks adds it, so assets and code
// may carry properties that no built-in shader declares.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/color.h"
#include "platform/scene/data_asset.h"
#include "platform/scene/fields.h"
#include "platform/scene/object.h"

namespace platform {

// A pattern the renderer works out on a surface from its position (no
// picture to load): a track's tiles and kerbs, a log's bark and end rings,
// hazard stripes, a pit going down under an opening, a checkered line or
// banner. Each pattern shades the material's own colours, so a skin that
// recolours the material recolours its pattern too.
enum class Surface { Plain = 0, Tiles = 1, Bark = 2, Hazard = 3, Pit = 4, Checker = 5, Foliage = 6 };
extern const EnumNames SURFACE_NAMES;

// A data asset, so scenes and templates can share materials authored as files.
class Material final : public DataAsset {
 public:
  static constexpr const char* BASE_COLOR = "_BaseColor";
  static constexpr const char* EMISSION_COLOR = "_EmissionColor";
  static constexpr const char* TOP_COLOR = "_TopColor";
  static constexpr const char* BOTTOM_COLOR = "_BottomColor";

  // Built-in shaders. Lit and Unlit declare _BaseColor (white) and
  // _EmissionColor (black); Gradient declares _TopColor and _BottomColor
  // (white), shaded from top to bottom of a sprite.
  static constexpr const char* LIT_SHADER = "Lit";
  static constexpr const char* UNLIT_SHADER = "Unlit";
  static constexpr const char* GRADIENT_SHADER = "Shader Graphs/Gradient";

  struct ColorProperty final : Serializable {
    std::string name;
    Color value;
    int id = 0;  // HashName(name); kept in step by the material

    ColorProperty() = default;
    ColorProperty(std::string propertyName, const Color& propertyValue);
    void Describe(FieldVisitor& v) override;
  };

  // A material of `shader` with the properties the shader declares.
  explicit Material(std::string shader = LIT_SHADER);
  // A new object with the same name, shader and property values.
  Material(const Material& other) = default;

  static int PropertyId(std::string_view name);

  const std::string& ShaderName() const { return shaderName_; }
  Surface GetSurface() const { return surface_; }
  void SetSurface(Surface surface) { surface_ = surface; }
  // Switching shader adds the properties the new shader declares and keeps
  // every value already set.
  void SetShaderName(std::string shader);

  bool HasProperty(std::string_view name) const { return Find(PropertyId(name)) != nullptr; }
  bool HasProperty(int id) const { return Find(id) != nullptr; }
  // A property the material lacks reads as transparent black.
  Color GetColor(std::string_view name) const { return GetColor(PropertyId(name)); }
  Color GetColor(int id) const;
  void SetColor(std::string_view name, const Color& color);
  // `id` must come from PropertyId; an id no name was ever turned into
  // changes nothing and returns false.
  bool SetColor(int id, const Color& color);

  const std::vector<ColorProperty>& ColorProperties() const { return colors_; }

  // Authored content of a material asset: "shader", "surface" and "colors". The
  // shader's own properties are added when the file leaves them out.
  void Describe(FieldVisitor& v) override;

 private:
  const ColorProperty* Find(int id) const;
  ColorProperty* Find(int id);
  void DeclareShaderProperties();

  std::string shaderName_;
  Surface surface_ = Surface::Plain;
  std::vector<ColorProperty> colors_;
};

}  // namespace platform
