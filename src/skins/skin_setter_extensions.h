// Tagging a component from code: each operation takes the component's skin
// setter (adding one, which registers modules for the components present),
// the module of its kind, and writes the tag, which applies the active skin.
#pragma once

#include "skins/skin_setter.h"

namespace Hypercasual::Assistance {

using Hypercasual::Core::SkinTag;

struct CameraExtensions {
  static void SkinSetBackgroundColorType(platform::Camera& camera, const SkinTag& tag);
};
struct GraphicExtensions {
  static void SkinSetColorType(platform::ui::Graphic& graphic, const SkinTag& tag);
};
struct ParticleSystemExtensions {
  static void SkinSetStartColorType(platform::ParticleEffect& effect, const SkinTag& tag);
  static void SkinSetGradientColorOverLifetimeType(platform::ParticleEffect& effect, const SkinTag& tag);
  static void SkinSetGradientColorBySpeedType(platform::ParticleEffect& effect, const SkinTag& tag);
};
struct RendererExtensions {
  static void SkinSetBaseColorType(platform::Renderer& renderer, const SkinTag& tag);
  static void SkinSetEmissionColorType(platform::Renderer& renderer, const SkinTag& tag);
};
struct SpriteRendererExtensions {
  static void SkinSetColorType(platform::SpriteRenderer& renderer, const SkinTag& tag);
  static void SkinSetSpriteType(platform::SpriteRenderer& renderer, const SkinTag& tag);
};
struct TextLabelExtensions {
  static void SkinSetOutlineColorType(platform::ui::Label& label, const SkinTag& tag);
};
struct TrailRendererExtensions {
  static void SkinSetGradientType(platform::TrailRenderer& trail, const SkinTag& tag);
};

}  // namespace Hypercasual::Assistance
