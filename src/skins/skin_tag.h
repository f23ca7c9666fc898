// Skin tags: the names under which a skin files its colours, gradients and
// sprites ("Button", "SliderFill", ...), and the tag catalogue that says which
// tags exist, per kind.
//
// A tag's identity is its id, a 32-bit FNV-1a hash of the name's UTF-8
// bytes (platform::HashName). Ids are stored in scene files, skin assets and
// the preference store, so the hash must never change: a test pins it.
#pragma once

#include <string>
#include <vector>

#include "platform/scene/data_asset.h"
#include "platform/scene/fields.h"

namespace Hypercasual::Core {

enum class SkinTagType { Undefined = 0, Color = 1, Gradient = 2, Sprite = 3 };
extern const platform::EnumNames SKIN_TAG_TYPE_NAMES;

class SkinTag final : public platform::Serializable {
 public:
  static constexpr const char* NOT_SET_SKIN_TAG_NAME = "NotSet";

  // Authored as {"name": "Track", "skinTagType": "Color"}; "id" may be left
  // out (it is computed), and a stored id that is not the name's hash is
  // refused.
  std::string name;
  int id = 0;
  SkinTagType skinTagType = SkinTagType::Undefined;

  // The not-set tag of kind Undefined.
  SkinTag();
  SkinTag(std::string tagName, SkinTagType type);

  const std::string& Name() const { return name; }
  int Id() const { return id; }

  static int HashOf(const std::string& tagName);

  // Tags are the same tag when their ids are: the kind does not count.
  bool Equals(const SkinTag& other) const { return id == other.id; }
  // All three fields equal (what a boxed comparison of two tags gives).
  bool EqualsValue(const SkinTag& other) const {
    return id == other.id && name == other.name && skinTagType == other.skinTagType;
  }
  int GetHashCode() const { return id; }
  // The name as shown: "SliderFill" reads "Slider Fill".
  std::string ToString() const;

  friend bool operator==(const SkinTag& a, const SkinTag& b) { return a.id == b.id; }
  friend bool operator!=(const SkinTag& a, const SkinTag& b) { return a.id != b.id; }

  void Describe(platform::FieldVisitor& v) override;

  // The predefined tags, in the order they are created.
  static const SkinTag NotSet;
  static const SkinTag NotSetColor;
  static const SkinTag NotSetGradient;
  static const SkinTag NotSetSprite;
  static const SkinTag Button;
  static const SkinTag ButtonText;
  static const SkinTag SliderBackground;
  static const SkinTag SliderFill;
  static const SkinTag Text;
  static const SkinTag SliderRace;
  static const SkinTag GradientBackground;
};

// An ordered list of tags. Position 0 is reserved: skins give it no entry,
// and FindIndex answers 0 for a tag the container lacks.
class SkinsTagsContainer final : public platform::Serializable {
 public:
  static constexpr int DEFAULT_SKIN_TAGS_CAPACITY = 32;

  SkinsTagsContainer() { skinTags.reserve(DEFAULT_SKIN_TAGS_CAPACITY); }

  // A copy of the list.
  std::vector<SkinTag> SkinTags() const { return skinTags; }
  const std::vector<SkinTag>& Tags() const { return skinTags; }
  int Count() const { return static_cast<int>(skinTags.size()); }

  void Add(const SkinTag& skinTag, bool preventAdditionOfDuplicateTags = true);
  int FindIndex(const SkinTag& skinTag) const;
  bool Contains(const SkinTag& skinTag) const;
  bool Remove(const SkinTag& skinTag);
  void Clear() { skinTags.clear(); }

  void Describe(platform::FieldVisitor& v) override;

 private:
  std::vector<SkinTag> skinTags;
};

// The tag catalogue, a data asset ("skins/skin_tags.data.json"). Reading one
// refuses a tag in a kind container whose kind is neither that kind nor
// Undefined, and a tag given twice in one container.
class SkinsTagManager final : public platform::DataAsset {
 public:
  const SkinsTagsContainer& AllSkinTagsContainer() const { return allSkinTagsContainer; }
  const SkinsTagsContainer& ColorSkinTagsContainer() const { return colorSkinTagsContainer; }
  const SkinsTagsContainer& GradientSkinTagsContainer() const { return gradientSkinTagsContainer; }
  const SkinsTagsContainer& SpriteSkinTagsContainer() const { return spriteSkinTagsContainer; }
  // For tools and tests that build catalogues in code.
  SkinsTagsContainer& AllSkinTagsContainer() { return allSkinTagsContainer; }
  SkinsTagsContainer& ColorSkinTagsContainer() { return colorSkinTagsContainer; }
  SkinsTagsContainer& GradientSkinTagsContainer() { return gradientSkinTagsContainer; }
  SkinsTagsContainer& SpriteSkinTagsContainer() { return spriteSkinTagsContainer; }

  // The container of a kind; null for Undefined.
  const SkinsTagsContainer* ContainerFor(SkinTagType type) const;

  void Describe(platform::FieldVisitor& v) override;

 private:
  SkinsTagsContainer allSkinTagsContainer;
  SkinsTagsContainer colorSkinTagsContainer;
  SkinsTagsContainer gradientSkinTagsContainer;
  SkinsTagsContainer spriteSkinTagsContainer;
};

// "colour", "gradient", "sprite" or "undefined", for messages.
const char* SkinTagTypeWord(SkinTagType type);

}  // namespace Hypercasual::Core
