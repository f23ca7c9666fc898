/*
 * Walks an object tree depth first and gathers one list of messages about tags the catalogue
 * cannot resolve. For each component of the three handled types, it runs Describe with a
 * collecting visitor, once on the component and once on a freshly built one. The first run gives
 * the tags in use, the second the kind each field expects.
 */
#include "skins/skin_tag_check.h"

#include "skins/skin_setter.h"

namespace Hypercasual::Core {

namespace {

struct FoundTag {
  std::string field;
  SkinTag tag;
};

// Every SkinTag record a Describe visits, with its field path.
class TagCollector final : public platform::FieldVisitor {
 public:
  // Kept in visiting order, which CheckComponent relies on to pair two collections.
  std::vector<FoundTag> found;

  void VisitRecord(const char* name, platform::Serializable& record) override {
    const std::string field = path_.empty() ? name : path_ + "." + name;
    if (auto* tag = dynamic_cast<SkinTag*>(&record)) {
      found.push_back({field, *tag});
      return;
    }
    const std::string outer = path_;
    path_ = field;
    record.Describe(*this);
    // Without this the next sibling would inherit the record's name: tag b inside record a is
    // filed as "a.b", and a tag c after that record as plain "c".
    path_ = outer;
  }

 private:
  std::string path_;
};

// A tag field takes the kind of its default (the not-set tag of that kind).
template <class T>
void CheckComponent(const T& component, const SkinsTagManager& catalogue, const std::string& where,
                    std::vector<std::string>& messages) {
  TagCollector held, defaults;
  // Describe only reads here: the visitor writes nothing back.
  const_cast<T&>(component).Describe(held);
  T fresh;
  fresh.Describe(defaults);
  // Held and default tags are matched by position, so a Describe must visit its tags in the same
  // order on both objects.
  for (std::size_t i = 0; i < held.found.size() && i < defaults.found.size(); ++i) {
    const SkinTag& tag = held.found[i].tag;
    // Equality is by id, so this skips the not-set tags of all four kinds.
    if (tag == SkinTag::NotSet) continue;
    const SkinTagType kind = defaults.found[i].tag.skinTagType;
    const std::string at = where + component.TypeName() + "." + held.found[i].field + ": ";
    // A field with no kind of its own accepts a tag from any of the three lists. Index 0 is the
    // reserved position and does not count as found.
    if (kind == SkinTagType::Undefined) {
      bool known = false;
      for (SkinTagType k : {SkinTagType::Color, SkinTagType::Gradient, SkinTagType::Sprite}) {
        known = known || catalogue.ContainerFor(k)->FindIndex(tag) > 0;
      }
      if (!known) messages.push_back(at + "\"" + tag.name + "\" is not a tag of the catalogue");
      continue;
    }
    if (catalogue.ContainerFor(kind)->FindIndex(tag) > 0) continue;
    std::string other;
    for (SkinTagType k : {SkinTagType::Color, SkinTagType::Gradient, SkinTagType::Sprite}) {
      // The last match wins: a tag missing from the colours but filed under both gradient and
      // sprite is reported as a sprite tag.
      if (k != kind && catalogue.ContainerFor(k)->FindIndex(tag) > 0) other = SkinTagTypeWord(k);
    }
    messages.push_back(at + "\"" + tag.name + "\" is not a " + SkinTagTypeWord(kind) + " tag of the catalogue" +
                       (other.empty() ? std::string() : " (it is a " + other + " tag)"));
  }
}

void Walk(const platform::SceneObject& object, const std::string& path, const SkinsTagManager& catalogue,
          const std::string& where, std::vector<std::string>& messages) {
  const std::string at = where + path + ": ";
  for (const auto& c : object.Components()) {
    if (auto* setter = dynamic_cast<const SkinSetter*>(c.get())) CheckComponent(*setter, catalogue, at, messages);
    if (auto* group = dynamic_cast<const SkinSetterGroupGraphic*>(c.get())) {
      CheckComponent(*group, catalogue, at, messages);
    }
    if (auto* fog = dynamic_cast<const SkinColorSetterFogBehaviour*>(c.get())) {
      CheckComponent(*fog, catalogue, at, messages);
    }
  }
  for (std::size_t i = 0; i < object.ChildCount(); ++i) {
    const platform::SceneObject& child = object.Child(i);
    // The path grows with each level, so child "Bar" of root "Canvas" is reported as "Canvas/Bar".
    Walk(child, path + "/" + child.Name(), catalogue, where, messages);
  }
}

}  // namespace

std::vector<std::string> CheckSkinTags(const platform::SceneObject& root, const SkinsTagManager& catalogue,
                                       const std::string& where) {
  std::vector<std::string> messages;
  Walk(root, root.Name(), catalogue, where, messages);
  return messages;
}

}  // namespace Hypercasual::Core
