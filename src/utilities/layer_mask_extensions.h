// Layer-mask membership. Objects sit on one of 32 layers (0..31); a mask is
// the set of layers that a query or a camera cares about.
#pragma once

#include <cstdint>
#include <initializer_list>

namespace platform {
class Component;
class SceneObject;
}  // namespace platform

namespace Hypercasual::Assistance {

// A set of layers: bit n stands for layer n.
struct LayerMask {
  std::uint32_t value = 0;

  constexpr LayerMask() = default;
  constexpr explicit LayerMask(std::uint32_t bits) : value(bits) {}
  // The mask of the given layers (each counted modulo 32).
  static LayerMask Of(std::initializer_list<int> layers);

  friend constexpr bool operator==(LayerMask, LayerMask) = default;
};

class LayerMaskExtensions {
 public:
  LayerMaskExtensions() = delete;

  // Whether layer `layer` is in the mask. Layer numbers count modulo 32, so
  // 33 is layer 1 and -1 is layer 31.
  static bool Contains(LayerMask mask, int layer);
  // Whether the object's layer (the component's object's) is in the mask.
  static bool Contains(LayerMask mask, const platform::SceneObject& object);
  static bool Contains(LayerMask mask, const platform::Component& component);
  // Whether the two masks share at least one layer.
  static bool Contains(LayerMask mask, LayerMask other);
};

}  // namespace Hypercasual::Assistance
