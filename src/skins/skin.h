// Skins: a palette for the whole scene, its colours, gradients and sprites
// filed by tag, and the blend of two skins that animates a skin change.
//
// The entry lists run parallel to the catalogue's kind containers: entry k
// holds the tag at container position k + 1 (position 0 is reserved). Two
// skins of one catalogue therefore line up entry by entry, as Lerp needs.
//
// Authored as a data asset ("skins/meadow.data.json"): {"type": "Skin",
// "skinsTagManager": {"asset": ...}, "Colors": [{"SkinTag": {"name": ...},
// "Color": "#RRGGBB"}, ...], "Gradients": [...], "Sprites": [...]}. With a
// catalogue named, reading refuses a tag the catalogue lacks, a tag of the
// wrong kind and a catalogue tag without an entry, and puts the entries in
// catalogue order.
#pragma once

#include <memory>
#include <vector>

#include "platform/color.h"
#include "platform/render/gradient.h"
#include "platform/render/sprite.h"
#include "platform/scene/data_asset.h"
#include "platform/scene/object.h"
#include "skins/skin_tag.h"

namespace Hypercasual::Core {

// Authored as {"SkinTag": tag, "Color": colour}.
struct SkinColor final : platform::Serializable {
  SkinTag skinTag;
  platform::Color color = platform::Color::White();

  SkinColor() = default;
  SkinColor(const SkinTag& tag, const platform::Color& value) : skinTag(tag), color(value) {}
  void SetColor(const platform::Color& value) { color = value; }
  void Describe(platform::FieldVisitor& v) override;
};

// Authored as {"SkinTag": tag, "Gradient": gradient}. The gradient is
// shared, not cloned, when an entry is copied.
struct SkinGradient final : platform::Serializable {
  SkinTag skinTag;
  std::shared_ptr<platform::Gradient> gradient;  // null: missing

  SkinGradient() = default;
  SkinGradient(const SkinTag& tag, std::shared_ptr<platform::Gradient> value)
      : skinTag(tag), gradient(std::move(value)) {}
  void Describe(platform::FieldVisitor& v) override;
};

// Authored as {"SkinTag": tag, "Sprite": reference to a sprite asset}.
struct SkinSprite final : platform::Serializable {
  SkinTag skinTag;
  platform::Handle<platform::Sprite> sprite;

  SkinSprite() = default;
  SkinSprite(const SkinTag& tag, platform::Sprite* value) : skinTag(tag), sprite(value) {}
  void Describe(platform::FieldVisitor& v) override;
};

class Skin final : public platform::DataAsset {
 public:
  std::vector<SkinColor> Colors;
  std::vector<SkinGradient> Gradients;
  std::vector<SkinSprite> Sprites;

  // Runs the creation rule: with no colour entries, Initialize from the
  // catalogue of the scene's skins manager (when there is one).
  Skin();
  Skin(const Skin& other) = default;

  // Lookups compare tags by id and take the first equal entry.
  // Transparent black when no entry is equal.
  platform::Color GetColor(const SkinTag& skinTag) const;
  // The shared default gradient when no entry is equal or its gradient is missing.
  std::shared_ptr<platform::Gradient> GetGradient(const SkinTag& skinTag) const;
  std::vector<std::shared_ptr<platform::Gradient>> GetGradients(const SkinTag& skinTag) const;
  // Null when no entry is equal.
  platform::Sprite* GetSprite(const SkinTag& skinTag) const;
  std::vector<platform::Sprite*> GetSprites(const SkinTag& skinTag) const;
  // Replace the first equal entry (its stored tag becomes `skinTag`); no
  // equal entry: nothing.
  void SetColor(const SkinTag& skinTag, const platform::Color& color);
  void SetGradient(const SkinTag& skinTag, std::shared_ptr<platform::Gradient> gradient);
  void SetSprite(const SkinTag& skinTag, platform::Sprite* sprite);

  // A new skin blending `left` into `right` at t (clamped to 0..1): colours
  // by position, gradients resampled at six keys, no sprites.
  static std::unique_ptr<Skin> Lerp(const Skin& left, const Skin& right, float t);

  // Re-aligns the entries with the catalogue, keeping the values of tags it still has.
  void UpdateSkin(const SkinsTagManager& skinsTagManager);
  // Rebuilds every entry with its default: white, a new default gradient, no sprite.
  void Initialize(const SkinsTagManager& skinsTagManager);

  // The one default gradient, the same object every time.
  static const std::shared_ptr<platform::Gradient>& DefaultGradient();

  // Authoring only: the catalogue a skin file is checked against.
  const SkinsTagManager* CheckedAgainst() const { return catalogue_.Get(); }

  void Describe(platform::FieldVisitor& v) override;

 private:
  // Runs Initialize when there are no colour entries.
  void ApplyCreationRule(const SkinsTagManager* fallback);
  void CheckAgainstCatalogue(platform::FieldVisitor& v);

  platform::Handle<SkinsTagManager> catalogue_;
};

}  // namespace Hypercasual::Core
