// Colour helpers beside the skins: an overlay blend, dictionary values as an
// array, and a component that recolours an object's own material.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/color.h"
#include "platform/scene/component.h"

namespace Hypercasual::Assistance {

struct ColorExtensions {
  // Each of r, g, b and a: color * (1 - overlay.a) * color.a + overlay * overlay.a.
  static platform::Color NormalBlend(const platform::Color& color, const platform::Color& overlayColor);

  // The values in the map's own order.
  template <class Map>
  static std::vector<typename Map::mapped_type> ValuesToArray(const Map& dictionary) {
    std::vector<typename Map::mapped_type> values;
    values.reserve(dictionary.size());
    for (const auto& entry : dictionary) values.push_back(entry.second);
    return values;
  }
};

}  // namespace Hypercasual::Assistance

namespace Hypercasual::Core {

// 8 bits a channel.
struct Color32 {
  std::uint8_t r = 0, g = 0, b = 0, a = 255;
};

class MaterialColorizer : public platform::Component {
 public:
  // Sets "_BaseColor" of `object`'s renderer's own material; nothing without a renderer.
  void Colorize(Color32 color32, platform::SceneObject& object);
};

}  // namespace Hypercasual::Core
