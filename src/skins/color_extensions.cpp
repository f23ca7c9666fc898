/*
 * Blends an overlay onto a colour in float arithmetic, and separately writes an 8-bit colour,
 * scaled to 0..1, into a renderer's material. The two share no state.
 */
#include "skins/color_extensions.h"

#include "platform/render/renderer.h"

namespace Hypercasual::Assistance {

platform::Color ColorExtensions::NormalBlend(const platform::Color& color, const platform::Color& overlayColor) {
  // The base is weighted by its own alpha as well: with both alphas 0.5, keep is 0.25 and the
  // resulting alpha 0.375.
  const float keep = (1 - overlayColor.a) * color.a;
  const float over = overlayColor.a;
  return {color.r * keep + overlayColor.r * over, color.g * keep + overlayColor.g * over,
          color.b * keep + overlayColor.b * over, color.a * keep + overlayColor.a * over};
}

}  // namespace Hypercasual::Assistance

namespace Hypercasual::Core {

void MaterialColorizer::Colorize(Color32 color32, platform::SceneObject& object) {
  auto* renderer = object.GetComponent<platform::Renderer>();
  if (!renderer) return;
  platform::Material* own = renderer->GetMaterial();
  if (!own) return;
  own->SetColor(platform::Material::BASE_COLOR,
                platform::Color(color32.r / 255.0f, color32.g / 255.0f, color32.b / 255.0f, color32.a / 255.0f));
}

}  // namespace Hypercasual::Core
