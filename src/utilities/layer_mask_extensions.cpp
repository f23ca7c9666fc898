/*
 * Tests layers against masks by turning a layer number into a single bit; the object and component
 * overloads reduce to the numeric one.
 */
#include "utilities/layer_mask_extensions.h"

#include "platform/scene/component.h"

namespace Hypercasual::Assistance {

namespace {

// Masking with 31 keeps the shift count below 32; shifting a 32-bit value by more would be
// undefined.
constexpr std::uint32_t Bit(int layer) { return std::uint32_t{1} << (static_cast<unsigned>(layer) & 31u); }

}  // namespace

LayerMask LayerMask::Of(std::initializer_list<int> layers) {
  LayerMask mask;
  for (int layer : layers) mask.value |= Bit(layer);
  return mask;
}

bool LayerMaskExtensions::Contains(LayerMask mask, int layer) { return (mask.value & Bit(layer)) != 0; }

bool LayerMaskExtensions::Contains(LayerMask mask, const platform::SceneObject& object) {
  return Contains(mask, object.Layer());
}

bool LayerMaskExtensions::Contains(LayerMask mask, const platform::Component& component) {
  return Contains(mask, component.Owner());
}

// An empty mask on either side gives false.
bool LayerMaskExtensions::Contains(LayerMask mask, LayerMask other) { return (mask.value & other.value) != 0; }

}  // namespace Hypercasual::Assistance
