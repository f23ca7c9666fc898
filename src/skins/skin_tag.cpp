/*
 * Computes a tag's id from its name, both when the tag is built and when it is read, and keeps
 * lists that look tags up by that id alone. The catalogue visits its four lists field by field; on
 * reading it then checks the three kind lists and refuses bad content through the same visitor.
 */
#include "skins/skin_tag.h"

#include "platform/render/name_hash.h"
#include "utilities/string_extensions.h"

namespace Hypercasual::Core {

// Names and numbers pair up by position and must match SkinTagType, so a new kind needs an entry
// in both lists.
const platform::EnumNames SKIN_TAG_TYPE_NAMES{{"Undefined", "Color", "Gradient", "Sprite"}, {0, 1, 2, 3}};

// These four share one name and so one id: == finds them equal, and only EqualsValue tells their
// kinds apart.
const SkinTag SkinTag::NotSet(NOT_SET_SKIN_TAG_NAME, SkinTagType::Undefined);
const SkinTag SkinTag::NotSetColor(NOT_SET_SKIN_TAG_NAME, SkinTagType::Color);
const SkinTag SkinTag::NotSetGradient(NOT_SET_SKIN_TAG_NAME, SkinTagType::Gradient);
const SkinTag SkinTag::NotSetSprite(NOT_SET_SKIN_TAG_NAME, SkinTagType::Sprite);
const SkinTag SkinTag::Button("Button", SkinTagType::Undefined);
const SkinTag SkinTag::ButtonText("ButtonText", SkinTagType::Undefined);
const SkinTag SkinTag::SliderBackground("SliderBackground", SkinTagType::Undefined);
const SkinTag SkinTag::SliderFill("SliderFill", SkinTagType::Undefined);
const SkinTag SkinTag::Text("Text", SkinTagType::Undefined);
const SkinTag SkinTag::SliderRace("SliderRace", SkinTagType::Undefined);
const SkinTag SkinTag::GradientBackground("GradientBackground", SkinTagType::Undefined);

SkinTag::SkinTag() : SkinTag(NOT_SET_SKIN_TAG_NAME, SkinTagType::Undefined) {}

// The id is hashed from the member, not from the moved-from parameter; this relies on name being
// declared before id in the class.
SkinTag::SkinTag(std::string tagName, SkinTagType type)
    : name(std::move(tagName)), id(HashOf(name)), skinTagType(type) {}

int SkinTag::HashOf(const std::string& tagName) { return platform::HashName(tagName); }

std::string SkinTag::ToString() const {
  if (name.empty()) return name;
  return Assistance::StringExtensions::ToDisplayValue(name);
}

void SkinTag::Describe(platform::FieldVisitor& v) {
  platform::VisitField(v, "name", name);
  const int hashed = HashOf(name);
  if (v.IsReader()) {
    // The id follows the name; a stored one must agree with it.
    id = hashed;
    if (v.Holds("id")) {
      // Starts as the computed hash, so a visit that leaves it untouched passes the comparison.
      // Even when a stored id is refused, the tag keeps the computed one.
      int stored = hashed;
      platform::VisitField(v, "id", stored);
      if (stored != hashed) {
        v.Refuse("the id " + std::to_string(stored) + " is not the id of the name \"" + name + "\" (" +
                 std::to_string(hashed) + "); leave \"id\" out and it is computed");
      }
    }
  } else {
    platform::VisitField(v, "id", id);
  }
  platform::VisitEnumField(v, "skinTagType", skinTagType, SKIN_TAG_TYPE_NAMES);
}

void SkinsTagsContainer::Add(const SkinTag& skinTag, bool preventAdditionOfDuplicateTags) {
  // Duplicates are judged by id, so a Color tag named "Button" is dropped if an Undefined one of
  // that name is already there.
  if (preventAdditionOfDuplicateTags && Contains(skinTag)) return;
  skinTags.push_back(skinTag);
}

// Gives the first match. In the list NotSet, Button, Text, looking for Text gives 2, while NotSet
// and an absent tag both give 0, so callers test for a result above 0.
int SkinsTagsContainer::FindIndex(const SkinTag& skinTag) const {
  for (std::size_t i = 0; i < skinTags.size(); ++i) {
    if (skinTags[i] == skinTag) return static_cast<int>(i);
  }
  return 0;
}

bool SkinsTagsContainer::Contains(const SkinTag& skinTag) const {
  for (const SkinTag& t : skinTags) {
    if (t == skinTag) return true;
  }
  return false;
}

bool SkinsTagsContainer::Remove(const SkinTag& skinTag) {
  for (auto it = skinTags.begin(); it != skinTags.end(); ++it) {
    if (*it == skinTag) {
      // Later tags move down one position, so indexes found for them earlier no longer hold. The
      // loop must end here because erase invalidates the iterator.
      skinTags.erase(it);
      return true;
    }
  }
  return false;
}

void SkinsTagsContainer::Describe(platform::FieldVisitor& v) { platform::VisitField(v, "skinTags", skinTags); }

const SkinsTagsContainer* SkinsTagManager::ContainerFor(SkinTagType type) const {
  switch (type) {
    case SkinTagType::Color:
      return &colorSkinTagsContainer;
    case SkinTagType::Gradient:
      return &gradientSkinTagsContainer;
    case SkinTagType::Sprite:
      return &spriteSkinTagsContainer;
    default:
      return nullptr;
  }
}

const char* SkinTagTypeWord(SkinTagType type) {
  switch (type) {
    case SkinTagType::Color:
      return "colour";
    case SkinTagType::Gradient:
      return "gradient";
    case SkinTagType::Sprite:
      return "sprite";
    default:
      return "undefined";
  }
}

namespace {

// A kind container holds tags of its kind, or of no kind (the predefined
// named tags are Undefined), each once.
void CheckContainer(platform::FieldVisitor& v, const char* field, const SkinsTagsContainer& container,
                    SkinTagType kind) {
  const auto& tags = container.Tags();
  for (std::size_t i = 0; i < tags.size(); ++i) {
    const SkinTag& t = tags[i];
    const std::string where = std::string(field) + ".skinTags[" + std::to_string(i) + "]";
    if (t.skinTagType != kind && t.skinTagType != SkinTagType::Undefined) {
      v.Refuse(where + ": the " + SkinTagTypeWord(t.skinTagType) + " tag \"" + t.name + "\" cannot stand in the " +
               SkinTagTypeWord(kind) + " tags");
      return;
    }
    // Looks only at earlier tags, so the later copy is reported: for A, B, A the message names
    // index 2 and position 0. The first problem ends the check of this container.
    for (std::size_t j = 0; j < i; ++j) {
      if (tags[j] == t) {
        v.Refuse(where + ": the tag \"" + t.name + "\" is already at position " + std::to_string(j));
        return;
      }
    }
  }
}

}  // namespace

void SkinsTagManager::Describe(platform::FieldVisitor& v) {
  platform::VisitField(v, "allSkinTagsContainer", allSkinTagsContainer);
  platform::VisitField(v, "colorSkinTagsContainer", colorSkinTagsContainer);
  platform::VisitField(v, "gradientSkinTagsContainer", gradientSkinTagsContainer);
  platform::VisitField(v, "spriteSkinTagsContainer", spriteSkinTagsContainer);
  if (v.IsReader()) {
    CheckContainer(v, "colorSkinTagsContainer", colorSkinTagsContainer, SkinTagType::Color);
    CheckContainer(v, "gradientSkinTagsContainer", gradientSkinTagsContainer, SkinTagType::Gradient);
    CheckContainer(v, "spriteSkinTagsContainer", spriteSkinTagsContainer, SkinTagType::Sprite);
  }
}

}  // namespace Hypercasual::Core
