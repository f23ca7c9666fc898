// Small catalogues and skins for the skin tests.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/color.h"
#include "skins/skin.h"
#include "skins/skin_tag.h"

namespace skin_test {

using Hypercasual::Core::Skin;
using Hypercasual::Core::SkinsTagManager;
using Hypercasual::Core::SkinTag;
using Hypercasual::Core::SkinTagType;

inline SkinTag ColorTag(const std::string& name) { return SkinTag(name, SkinTagType::Color); }
inline SkinTag GradientTag(const std::string& name) { return SkinTag(name, SkinTagType::Gradient); }
inline SkinTag SpriteTag(const std::string& name) { return SkinTag(name, SkinTagType::Sprite); }

// Position 0 of each kind holds its not-set tag.
inline std::unique_ptr<SkinsTagManager> Catalogue(const std::vector<std::string>& colors,
                                                  const std::vector<std::string>& gradients = {},
                                                  const std::vector<std::string>& sprites = {}) {
  // Each kind gets its not-set tag before the named ones, so the first name passed lands at
  // position 1. A kind with no names still holds its not-set tag.
  auto c = std::make_unique<SkinsTagManager>();
  c->ColorSkinTagsContainer().Add(SkinTag::NotSetColor);
  c->GradientSkinTagsContainer().Add(SkinTag::NotSetGradient);
  c->SpriteSkinTagsContainer().Add(SkinTag::NotSetSprite);
  for (const auto& n : colors) c->ColorSkinTagsContainer().Add(ColorTag(n));
  for (const auto& n : gradients) c->GradientSkinTagsContainer().Add(GradientTag(n));
  for (const auto& n : sprites) c->SpriteSkinTagsContainer().Add(SpriteTag(n));
  return c;
}

// A skin of `catalogue` whose colour entries are `colors`, in order.
inline std::unique_ptr<Skin> Painted(const SkinsTagManager& catalogue, const std::vector<platform::Color>& colors) {
  auto s = std::make_unique<Skin>();
  // Initialize creates the entries from the catalogue's tags, without one for not-set; colors[0]
  // therefore paints the first named tag. It has to run before the loop, which only fills entries
  // that exist.
  s->Initialize(catalogue);
  // Stops at the shorter list: surplus colours are ignored, and entries without a colour keep what
  // Initialize gave them.
  for (std::size_t i = 0; i < colors.size() && i < s->Colors.size(); ++i) s->Colors[i].color = colors[i];
  return s;
}

}  // namespace skin_test
