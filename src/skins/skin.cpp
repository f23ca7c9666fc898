/*
 * Stores a skin's colours, gradients and sprites by tag and keeps the lists lined up with a tag
 * catalogue. A new skin fills itself with defaults from the scene's catalogue when there is one;
 * reading then replaces the lists the input holds, checks them against the catalogue the file
 * names and sorts them into its order. Lookups go by tag, while Lerp pairs entries by position and
 * so depends on that order. Gradients are held by shared pointer, so copies of an entry, and
 * callers of the getters, see the same object.
 */
#include "skins/skin.h"

#include <algorithm>
#include <string>

#include "platform/scene/world.h"
#include "skins/skins_manager.h"

namespace Hypercasual::Core {

using platform::Color;
using platform::Gradient;

void SkinColor::Describe(platform::FieldVisitor& v) {
  platform::VisitField(v, "SkinTag", skinTag);
  platform::VisitField(v, "Color", color);
}

void SkinGradient::Describe(platform::FieldVisitor& v) {
  platform::VisitField(v, "SkinTag", skinTag);
  // Reading fills a gradient of its own: the one held may be shared.
  if (v.IsReader() || !gradient) gradient = std::make_shared<Gradient>();
  // The line above has made sure there is a gradient to visit. It also means that writing an entry
  // whose gradient is missing leaves it holding a new default one.
  platform::VisitField(v, "Gradient", *gradient);
}

void SkinSprite::Describe(platform::FieldVisitor& v) {
  platform::VisitField(v, "SkinTag", skinTag);
  platform::VisitField(v, "Sprite", sprite);
}

namespace {

// The catalogue of the current scene's skins manager, or null. The world is tested first, so that
// a skin made outside any world, as when an asset is loaded on its own, does not ask for a
// manager.
const SkinsTagManager* SceneCatalogue() {
  if (!platform::World::CurrentOrNull()) return nullptr;
  SkinsManager* manager = SkinsManager::Instance();
  return manager ? manager->SkinsTagManager() : nullptr;
}

// Linear search for the first entry with an equal tag. The pointer leads into the vector and holds
// only until that vector is changed.
template <class Entry>
const Entry* FindEntry(const std::vector<Entry>& entries, const SkinTag& tag) {
  for (const Entry& e : entries) {
    if (e.skinTag == tag) return &e;
  }
  return nullptr;
}

// Overwrites the first entry with an equal tag, the tag included. The return inside the loop
// matters: `value` has been moved from by then and could not fill a second match.
template <class Entry, class Value>
void ReplaceEntry(std::vector<Entry>& entries, const SkinTag& tag, Value value) {
  for (Entry& e : entries) {
    if (e.skinTag == tag) {
      e = Entry(tag, std::move(value));
      return;
    }
  }
}

}  // namespace

// No catalogue has been read into the skin at this point, so there is no fallback to offer.
Skin::Skin() { ApplyCreationRule(nullptr); }

// Built on the first call and then shared by all skins. Changing the gradient through the returned
// pointer would show wherever the default is in use.
const std::shared_ptr<Gradient>& Skin::DefaultGradient() {
  static const std::shared_ptr<Gradient> s_defaultGradient = std::make_shared<Gradient>();
  return s_defaultGradient;
}

// Only the colour list decides: with no colours, Initialize rebuilds the gradients and sprites
// too, dropping what they held. The scene's catalogue takes precedence over `fallback`.
void Skin::ApplyCreationRule(const SkinsTagManager* fallback) {
  if (!Colors.empty()) return;
  const SkinsTagManager* catalogue = SceneCatalogue();
  if (!catalogue) catalogue = fallback;
  if (catalogue) Initialize(*catalogue);
}

Color Skin::GetColor(const SkinTag& skinTag) const {
  const SkinColor* e = FindEntry(Colors, skinTag);
  return e ? e->color : Color::Clear();
}

std::shared_ptr<Gradient> Skin::GetGradient(const SkinTag& skinTag) const {
  const SkinGradient* e = FindEntry(Gradients, skinTag);
  return e && e->gradient ? e->gradient : DefaultGradient();
}

// Unlike GetGradient, this returns entries as they are: a missing gradient comes back as a null
// element, and no match gives an empty vector.
std::vector<std::shared_ptr<Gradient>> Skin::GetGradients(const SkinTag& skinTag) const {
  std::vector<std::shared_ptr<Gradient>> found;
  for (const SkinGradient& e : Gradients) {
    if (e.skinTag == skinTag) found.push_back(e.gradient);
  }
  return found;
}

platform::Sprite* Skin::GetSprite(const SkinTag& skinTag) const {
  const SkinSprite* e = FindEntry(Sprites, skinTag);
  return e ? e->sprite.Get() : nullptr;
}

// An entry without a sprite still counts, as a null element, so the result's size is the number of
// equal tags.
std::vector<platform::Sprite*> Skin::GetSprites(const SkinTag& skinTag) const {
  std::vector<platform::Sprite*> found;
  for (const SkinSprite& e : Sprites) {
    if (e.skinTag == skinTag) found.push_back(e.sprite.Get());
  }
  return found;
}

void Skin::SetColor(const SkinTag& skinTag, const Color& color) { ReplaceEntry(Colors, skinTag, color); }

void Skin::SetGradient(const SkinTag& skinTag, std::shared_ptr<Gradient> gradient) {
  ReplaceEntry(Gradients, skinTag, std::move(gradient));
}

void Skin::SetSprite(const SkinTag& skinTag, platform::Sprite* sprite) { ReplaceEntry(Sprites, skinTag, sprite); }

// The new skin may already hold default entries from the scene's catalogue. With 5 colours on the
// left, 3 on the right and 4 defaults, the first 3 are overwritten with blends and the fourth
// stays white. Tags are taken from `left`; those of `right` are not compared, so both skins must
// list their entries in the same order.
std::unique_ptr<Skin> Skin::Lerp(const Skin& left, const Skin& right, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  auto blend = std::make_unique<Skin>();
  // Without a catalogue in the scene the new skin starts empty: the common
  // part is appended instead of written over defaults.
  const std::size_t colors = std::min(left.Colors.size(), right.Colors.size());
  for (std::size_t k = 0; k < colors; ++k) {
    SkinColor entry(left.Colors[k].skinTag, platform::Lerp(left.Colors[k].color, right.Colors[k].color, t));
    if (k < blend->Colors.size()) {
      blend->Colors[k] = entry;
    } else {
      blend->Colors.push_back(entry);
    }
  }
  const std::size_t gradients = std::min(left.Gradients.size(), right.Gradients.size());
  for (std::size_t k = 0; k < gradients; ++k) {
    // A missing gradient blends as the default one, matching what GetGradient would return for it.
    const Gradient& a = left.Gradients[k].gradient ? *left.Gradients[k].gradient : *DefaultGradient();
    const Gradient& b = right.Gradients[k].gradient ? *right.Gradients[k].gradient : *DefaultGradient();
    std::vector<platform::GradientColorKey> keys;
    keys.reserve(6);
    for (int i = 0; i < 6; ++i) {
      // Times 0, 2/6, 3/6, 4/6, 5/6, 1: there is no key at 1/6.
      const float time = i == 0 ? 0.0f : static_cast<float>(i + 1) / 6.0f;
      keys.emplace_back(platform::Lerp(a.Evaluate(time), b.Evaluate(time), t), time);
    }
    // Alpha is 1 at both ends, so the blended gradient is opaque; the sources' alpha keys are not
    // carried over.
    std::vector<platform::GradientAlphaKey> alphas{{1, 0}, {1, 1}};
    // A gradient object of its own, so changing the blend cannot alter either source skin.
    SkinGradient entry(left.Gradients[k].skinTag, std::make_shared<Gradient>(std::move(keys), std::move(alphas)));
    if (k < blend->Gradients.size()) {
      blend->Gradients[k] = entry;
    } else {
      blend->Gradients.push_back(entry);
    }
  }
  return blend;
}

// The new lists are built beside the old ones, because FindEntry still searches the old ones until
// the moves at the end. For catalogue tags [reserved, A, B, C] and colours [C, A], the result is
// [A, B, C] with B white. Entries whose tag the catalogue lacks are dropped, and of duplicates the
// first is kept.
void Skin::UpdateSkin(const SkinsTagManager& skinsTagManager) {
  const std::vector<SkinTag> colorTags = skinsTagManager.ColorSkinTagsContainer().SkinTags();
  const std::vector<SkinTag> gradientTags = skinsTagManager.GradientSkinTagsContainer().SkinTags();
  const std::vector<SkinTag> spriteTags = skinsTagManager.SpriteSkinTagsContainer().SkinTags();
  std::vector<SkinColor> colors;
  std::vector<SkinGradient> gradients;
  std::vector<SkinSprite> sprites;
  // Position 0 of a container is reserved, so entry k comes from tag k + 1. An empty container
  // gives no entries.
  for (std::size_t i = 1; i < colorTags.size(); ++i) {
    const SkinColor* found = FindEntry(Colors, colorTags[i]);
    colors.push_back(found ? *found : SkinColor(colorTags[i], Color::White()));
  }
  for (std::size_t i = 1; i < gradientTags.size(); ++i) {
    const SkinGradient* found = FindEntry(Gradients, gradientTags[i]);
    gradients.push_back(found ? *found : SkinGradient(gradientTags[i], std::make_shared<Gradient>()));
  }
  for (std::size_t i = 1; i < spriteTags.size(); ++i) {
    const SkinSprite* found = FindEntry(Sprites, spriteTags[i]);
    sprites.push_back(found ? *found : SkinSprite(spriteTags[i], nullptr));
  }
  Colors = std::move(colors);
  Gradients = std::move(gradients);
  Sprites = std::move(sprites);
}

void Skin::Initialize(const SkinsTagManager& skinsTagManager) {
  const std::vector<SkinTag> colorTags = skinsTagManager.ColorSkinTagsContainer().SkinTags();
  const std::vector<SkinTag> gradientTags = skinsTagManager.GradientSkinTagsContainer().SkinTags();
  const std::vector<SkinTag> spriteTags = skinsTagManager.SpriteSkinTagsContainer().SkinTags();
  Colors = std::vector<SkinColor>();
  Colors.reserve(colorTags.size());
  Gradients = std::vector<SkinGradient>();
  Gradients.reserve(gradientTags.size());
  Sprites = std::vector<SkinSprite>();
  Sprites.reserve(spriteTags.size());
  for (std::size_t i = 1; i < colorTags.size(); ++i) Colors.emplace_back(colorTags[i], Color::White());
  for (std::size_t i = 1; i < gradientTags.size(); ++i) {
    // One new gradient per entry instead of DefaultGradient(), so editing one entry's gradient
    // leaves the others alone.
    Gradients.emplace_back(gradientTags[i], std::make_shared<Gradient>());
  }
  for (std::size_t i = 1; i < spriteTags.size(); ++i) Sprites.emplace_back(spriteTags[i], nullptr);
}

namespace {

// Refuses the first problem found and returns false. Passing both loops means that entries and
// catalogue tags match one to one, though perhaps in a different order.
template <class Entry>
bool CheckEntries(platform::FieldVisitor& v, const char* field, const std::vector<Entry>& entries,
                  const SkinsTagManager& catalogue, SkinTagType kind) {
  const SkinsTagsContainer& container = *catalogue.ContainerFor(kind);
  const std::string word = SkinTagTypeWord(kind);
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const SkinTag& tag = entries[i].skinTag;
    const std::string where = std::string(field) + "[" + std::to_string(i) + "].SkinTag: ";
    // A tag of undefined kind passes here; the catalogue lookup below decides whether it belongs.
    if (tag.skinTagType != kind && tag.skinTagType != SkinTagType::Undefined) {
      v.Refuse(where + "\"" + tag.name + "\" is a " + SkinTagTypeWord(tag.skinTagType) + " tag, not a " + word +
               " tag");
      return false;
    }
    const int at = container.FindIndex(tag);
    // FindIndex gives 0 for a tag without a usable position, since real tags start at 1. The other
    // kinds are searched only to make the message more helpful.
    if (at == 0) {
      std::string other;
      for (SkinTagType k : {SkinTagType::Color, SkinTagType::Gradient, SkinTagType::Sprite}) {
        if (k != kind && catalogue.ContainerFor(k)->FindIndex(tag) > 0) other = SkinTagTypeWord(k);
      }
      v.Refuse(where + "\"" + tag.name + "\" is not a " + word + " tag of the catalogue" +
               (other.empty() ? std::string() : " (it is a " + other + " tag)"));
      return false;
    }
    // Compares with earlier entries only, so the later duplicate is the one reported: equal tags
    // at 0 and 2 are refused as entry 2, with "at 0" in the message.
    for (std::size_t j = 0; j < i; ++j) {
      if (entries[j].skinTag == tag) {
        v.Refuse(where + "\"" + tag.name + "\" has an entry already, at " + std::to_string(j));
        return false;
      }
    }
  }
  const auto& tags = container.Tags();
  // The opposite direction: each catalogue tag past the reserved one must have an entry.
  for (std::size_t k = 1; k < tags.size(); ++k) {
    if (!FindEntry(entries, tags[k])) {
      v.Refuse(std::string(field) + ": no entry for the " + word + " tag \"" + tags[k].name + "\"");
      return false;
    }
  }
  return true;
}

}  // namespace

// Without a named catalogue nothing is checked and the order stays as read. UpdateSkin runs only
// after all three lists pass; by then it loses no entry and adds none, it only sorts. After a
// refusal the lists are left as they were read.
void Skin::CheckAgainstCatalogue(platform::FieldVisitor& v) {
  const SkinsTagManager* catalogue = catalogue_.Get();
  if (!catalogue) return;
  if (!CheckEntries(v, "Colors", Colors, *catalogue, SkinTagType::Color)) return;
  if (!CheckEntries(v, "Gradients", Gradients, *catalogue, SkinTagType::Gradient)) return;
  if (!CheckEntries(v, "Sprites", Sprites, *catalogue, SkinTagType::Sprite)) return;
  UpdateSkin(*catalogue);
}

void Skin::Describe(platform::FieldVisitor& v) {
  platform::VisitField(v, "skinsTagManager", catalogue_);
  // The constructor may have filled the lists with defaults. A list the input holds is emptied
  // before it is read; one it leaves out keeps what it had.
  if (v.IsReader() && v.Holds("Colors")) Colors.clear();
  if (v.IsReader() && v.Holds("Gradients")) Gradients.clear();
  if (v.IsReader() && v.Holds("Sprites")) Sprites.clear();
  platform::VisitField(v, "Colors", Colors);
  platform::VisitField(v, "Gradients", Gradients);
  platform::VisitField(v, "Sprites", Sprites);
  // The check comes first, so that it sees the lists as authored and not defaults put in by the
  // creation rule. The rule then fills a skin still without colours, using the catalogue just read
  // when the scene has none.
  if (v.IsReader()) {
    CheckAgainstCatalogue(v);
    ApplyCreationRule(catalogue_.Get());
  }
}

}  // namespace Hypercasual::Core
