/*
 * Turns skins into JSON text in the preference store and back, as two separate sets: the default
 * one and the custom one. Each set is a count plus one text per index, and the count alone decides
 * how many skins are read. Saving goes from the manager's list through SkinToJson to the store;
 * loading goes through SkinFromJson and its strict Reader, then hands the new skins to the
 * manager, which owns them. A text that fails a check is refused whole, and its skin falls back to
 * a newly constructed one. Loading changes the manager's list but not the active skin, so the
 * caller must switch skins to show the result.
 */
#include "skins/skins_serialize_manager.h"

#include <cmath>
#include <vector>

#include "platform/formats/json_text.h"
#include "platform/log.h"
#include "platform/scene/world.h"
#include "skins/skins_manager.h"

namespace Hypercasual::Core {

using platform::Color;
using platform::Json;
using platform::OrderedJson;

namespace {

// Entries of one stored list; a catalogue holds at most a few dozen tags.
constexpr std::size_t MAX_STORED_ENTRIES = 1024;
// Applies to the colour keys and the alpha keys separately, so one gradient may hold up to 64 of
// each.
constexpr std::size_t MAX_GRADIENT_KEYS = 64;

platform::PreferenceStore& Prefs() { return platform::World::Current().Preferences(); }

// The kind is stored as its number, so renumbering SkinTagType would change the meaning of texts
// already stored. The id can be derived from the name, but Reader::Tag requires it and uses it as
// a check.
OrderedJson TagJson(const SkinTag& tag) {
  OrderedJson j = OrderedJson::object();
  j["name"] = tag.name;
  j["id"] = tag.id;
  j["skinTagType"] = static_cast<int>(tag.skinTagType);
  return j;
}

OrderedJson ColorJson(const Color& c) {
  OrderedJson j = OrderedJson::object();
  j["r"] = c.r;
  j["g"] = c.g;
  j["b"] = c.b;
  j["a"] = c.a;
  return j;
}

// Colour and alpha keys are separate lists with their own times, so their lengths may differ.
// Member names here must match those in Reader::GradientValue, which refuses both extra and absent
// ones.
OrderedJson GradientJson(const platform::Gradient& g) {
  OrderedJson colorKeys = OrderedJson::array(), alphaKeys = OrderedJson::array();
  for (const auto& k : g.ColorKeys()) {
    OrderedJson key = OrderedJson::object();
    key["color"] = ColorJson(k.color);
    key["time"] = k.time;
    colorKeys.push_back(std::move(key));
  }
  for (const auto& k : g.AlphaKeys()) {
    OrderedJson key = OrderedJson::object();
    key["alpha"] = k.alpha;
    key["time"] = k.time;
    alphaKeys.push_back(std::move(key));
  }
  OrderedJson j = OrderedJson::object();
  j["colorKeys"] = std::move(colorKeys);
  j["alphaKeys"] = std::move(alphaKeys);
  j["mode"] = static_cast<int>(g.Mode());
  return j;
}

// Strict readers: each takes exactly the members written above.
struct Reader {
  // Holds the first failure only; empty means that nothing has failed so far. SkinFromJson tests
  // it to stop its loops and to decide whether to keep the result.
  std::string error;

  // Returns false so that a check can report and leave in one statement. Later calls do not
  // replace the message, so the most specific one, from the innermost check, survives.
  bool Fail(const std::string& what) {
    if (error.empty()) error = what;
    return false;
  }
  // Demands exactly the given names: the first loop refuses extras, the second refuses gaps.
  // Callers index the members straight afterwards without testing for them, so this must run
  // first.
  bool Members(const Json& j, const std::vector<const char*>& names, const std::string& where) {
    if (!j.is_object()) return Fail(where + " is not an object");
    for (auto it = j.begin(); it != j.end(); ++it) {
      bool known = false;
      for (const char* n : names) known = known || it.key() == n;
      if (!known) return Fail(where + " has an unknown member \"" + it.key() + "\"");
    }
    for (const char* n : names) {
      if (!j.contains(n)) return Fail(where + " lacks \"" + n + "\"");
    }
    return true;
  }
  // The limit of 1e30 lies well below the largest float, about 3.4e38, so the narrowing cast
  // cannot overflow to infinity. Colour channels are not held to 0..1 here: 2.5 is accepted.
  bool Number(const Json& j, float& out, const std::string& where) {
    if (!j.is_number()) return Fail(where + " is not a number");
    const double d = j.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > 1e30) return Fail(where + " is out of range");
    out = static_cast<float>(d);
    return true;
  }
  bool Tag(const Json& j, SkinTag& tag, const std::string& where) {
    if (!Members(j, {"name", "id", "skinTagType"}, where)) return false;
    if (!j["name"].is_string()) return Fail(where + ".name is not text");
    if (!j["id"].is_number_integer()) return Fail(where + ".id is not a whole number");
    if (!j["skinTagType"].is_number_integer()) return Fail(where + ".skinTagType is not a whole number");
    const std::string name = j["name"].get<std::string>();
    const std::int64_t id = j["id"].get<std::int64_t>();
    const std::int64_t type = j["skinTagType"].get<std::int64_t>();
    // Checked before the cast, so that only the four declared kinds become a SkinTagType.
    if (type < 0 || type > 3) return Fail(where + ".skinTagType is not a tag kind");
    SkinTag read(name, static_cast<SkinTagType>(type));
    // The tag built from the name carries the expected id. Comparing in 64 bits keeps an oversized
    // number from matching by wrapping round: 4294967295 is not taken for -1.
    if (id != read.id) return Fail(where + ".id does not match the name \"" + name + "\"");
    tag = read;
    return true;
  }
  bool ColorValue(const Json& j, Color& c, const std::string& where) {
    return Members(j, {"r", "g", "b", "a"}, where) && Number(j["r"], c.r, where + ".r") &&
           Number(j["g"], c.g, where + ".g") && Number(j["b"], c.b, where + ".b") && Number(j["a"], c.a, where + ".a");
  }
  // Builds both key lists aside and assigns the gradient last, so a failure at any key leaves g as
  // it was. The size limits are tested before the loops, which bounds the work a stored text can
  // cause.
  bool GradientValue(const Json& j, platform::Gradient& g, const std::string& where) {
    if (!Members(j, {"colorKeys", "alphaKeys", "mode"}, where)) return false;
    const Json& ck = j["colorKeys"];
    const Json& ak = j["alphaKeys"];
    if (!ck.is_array() || ck.size() > MAX_GRADIENT_KEYS) return Fail(where + ".colorKeys is not a list of keys");
    if (!ak.is_array() || ak.size() > MAX_GRADIENT_KEYS) return Fail(where + ".alphaKeys is not a list of keys");
    if (!j["mode"].is_number_integer()) return Fail(where + ".mode is not a whole number");
    const std::int64_t mode = j["mode"].get<std::int64_t>();
    if (mode != 0 && mode != 1) return Fail(where + ".mode is not a gradient mode");
    std::vector<platform::GradientColorKey> colors;
    std::vector<platform::GradientAlphaKey> alphas;
    for (std::size_t i = 0; i < ck.size(); ++i) {
      const std::string at = where + ".colorKeys[" + std::to_string(i) + "]";
      platform::GradientColorKey key;
      if (!Members(ck[i], {"color", "time"}, at) || !ColorValue(ck[i]["color"], key.color, at + ".color") ||
          !Number(ck[i]["time"], key.time, at + ".time"))
        return false;
      colors.push_back(key);
    }
    for (std::size_t i = 0; i < ak.size(); ++i) {
      const std::string at = where + ".alphaKeys[" + std::to_string(i) + "]";
      platform::GradientAlphaKey key;
      if (!Members(ak[i], {"alpha", "time"}, at) || !Number(ak[i]["alpha"], key.alpha, at + ".alpha") ||
          !Number(ak[i]["time"], key.time, at + ".time"))
        return false;
      alphas.push_back(key);
    }
    g = platform::Gradient(std::move(colors), std::move(alphas), static_cast<platform::GradientMode>(mode));
    return true;
  }
  bool List(const Json& j, const std::string& where) {
    if (!j.is_array()) return Fail(where + " is not a list");
    if (j.size() > MAX_STORED_ENTRIES) return Fail(where + " has too many entries");
    return true;
  }
};

// A stored sprite name, found among the sprites the manager's skins hold.
platform::Sprite* KnownSprite(const std::string& name) {
  // The first match in list order wins when two sprites share a name. Only sprites in the
  // manager's current list can be found, so the result depends on which skins are listed at the
  // time of the call. An unknown name gives null.
  SkinsManager* manager = SkinsManager::Instance();
  if (!manager) return nullptr;
  for (const auto& skin : manager->Skins()) {
    if (!skin) continue;
    for (const SkinSprite& entry : skin->Sprites) {
      if (entry.sprite && entry.sprite->Name() == name) return entry.sprite.Get();
    }
  }
  return nullptr;
}

}  // namespace

std::string SkinsSerializeManager::SkinToJson(const Skin& skin) {
  OrderedJson colors = OrderedJson::array(), gradients = OrderedJson::array(), sprites = OrderedJson::array();
  for (const SkinColor& e : skin.Colors) {
    OrderedJson j = OrderedJson::object();
    j["SkinTag"] = TagJson(e.skinTag);
    j["Color"] = ColorJson(e.color);
    colors.push_back(std::move(j));
  }
  for (const SkinGradient& e : skin.Gradients) {
    OrderedJson j = OrderedJson::object();
    j["SkinTag"] = TagJson(e.skinTag);
    // The reader accepts no null gradient, so an entry without one is written with the default
    // gradient and reads back as a real gradient.
    j["Gradient"] = GradientJson(e.gradient ? *e.gradient : *Skin::DefaultGradient());
    gradients.push_back(std::move(j));
  }
  for (const SkinSprite& e : skin.Sprites) {
    OrderedJson j = OrderedJson::object();
    j["SkinTag"] = TagJson(e.skinTag);
    if (e.sprite) {
      OrderedJson s = OrderedJson::object();
      s["name"] = e.sprite->Name();
      j["Sprite"] = std::move(s);
    } else {
      // Null is a legal stored value here, unlike for gradients: the entry and its tag survive
      // without a sprite.
      j["Sprite"] = nullptr;
    }
    sprites.push_back(std::move(j));
  }
  OrderedJson out = OrderedJson::object();
  out["Colors"] = std::move(colors);
  out["Gradients"] = std::move(gradients);
  out["Sprites"] = std::move(sprites);
  return out.dump();
}

// Each of the three lists may be absent, but whatever is present must be exact. Entries collect in
// local vectors and reach the skin only after all lists have passed, so a false result leaves the
// skin untouched and sets error.
bool SkinsSerializeManager::SkinFromJson(const std::string& text, Skin& skin, std::string& error) {
  if (text.empty()) return true;  // nothing stored: the skin stays as constructed
  if (text.size() > MAX_SKIN_TEXT_BYTES) {
    error = "longer than " + std::to_string(MAX_SKIN_TEXT_BYTES) + " bytes";
    return false;
  }
  Json doc;
  // The parse checks depth before the library sees the text.
  if (!platform::ParseJsonText(text, "text", doc, error)) return false;
  Reader r;
  if (!doc.is_object()) {
    error = "not a JSON object";
    return false;
  }
  for (auto it = doc.begin(); it != doc.end(); ++it) {
    if (it.key() != "Colors" && it.key() != "Gradients" && it.key() != "Sprites") {
      error = "unknown member \"" + it.key() + "\"";
      return false;
    }
  }
  std::vector<SkinColor> colors;
  std::vector<SkinGradient> gradients;
  std::vector<SkinSprite> sprites;
  const bool hasColors = doc.contains("Colors"), hasGradients = doc.contains("Gradients"),
             hasSprites = doc.contains("Sprites");
  if (hasColors && r.List(doc["Colors"], "Colors")) {
    const Json& list = doc["Colors"];
    for (std::size_t i = 0; i < list.size() && r.error.empty(); ++i) {
      const std::string at = "Colors[" + std::to_string(i) + "]";
      SkinColor e;
      if (r.Members(list[i], {"SkinTag", "Color"}, at) && r.Tag(list[i]["SkinTag"], e.skinTag, at + ".SkinTag") &&
          r.ColorValue(list[i]["Color"], e.color, at + ".Color"))
        colors.push_back(e);
    }
  }
  if (hasGradients && r.error.empty() && r.List(doc["Gradients"], "Gradients")) {
    const Json& list = doc["Gradients"];
    for (std::size_t i = 0; i < list.size() && r.error.empty(); ++i) {
      const std::string at = "Gradients[" + std::to_string(i) + "]";
      SkinGradient e;
      // A new gradient for each entry: it is held by shared pointer, so reusing one object would
      // make every entry show the last gradient read.
      e.gradient = std::make_shared<platform::Gradient>();
      if (r.Members(list[i], {"SkinTag", "Gradient"}, at) && r.Tag(list[i]["SkinTag"], e.skinTag, at + ".SkinTag") &&
          r.GradientValue(list[i]["Gradient"], *e.gradient, at + ".Gradient"))
        gradients.push_back(e);
    }
  }
  if (hasSprites && r.error.empty() && r.List(doc["Sprites"], "Sprites")) {
    const Json& list = doc["Sprites"];
    for (std::size_t i = 0; i < list.size() && r.error.empty(); ++i) {
      const std::string at = "Sprites[" + std::to_string(i) + "]";
      SkinSprite e;
      if (!r.Members(list[i], {"SkinTag", "Sprite"}, at) || !r.Tag(list[i]["SkinTag"], e.skinTag, at + ".SkinTag"))
        break;
      const Json& s = list[i]["Sprite"];
      if (!s.is_null()) {
        if (!r.Members(s, {"name"}, at + ".Sprite") || !s["name"].is_string()) {
          // If Members has already failed, its message is the one kept; this text appears only
          // when the name is present but is not a string.
          r.Fail(at + ".Sprite is neither null nor {\"name\": text}");
          break;
        }
        // A name that no listed skin knows is not an error: the entry is kept with a null sprite.
        e.sprite = KnownSprite(s["name"].get<std::string>());
      }
      sprites.push_back(e);
    }
  }
  if (!r.error.empty()) {
    error = r.error;
    return false;
  }
  // An absent list differs from an empty one: {"Colors": []} clears the colours and leaves the
  // gradients and sprites as they were.
  if (hasColors) skin.Colors = std::move(colors);
  if (hasGradients) skin.Gradients = std::move(gradients);
  if (hasSprites) skin.Sprites = std::move(sprites);
  return true;
}

std::string SkinsSerializeManager::GetSerializedSkinsCountKey(bool isDefault) {
  return isDefault ? std::string(DEFAULT_KEY) + SKINS_COUNT_KEY : std::string(SKINS_COUNT_KEY);
}

// The prefix, a space and the index, with DEFAULT_KEY in front for the default set. Stored data is
// found by this exact text, so changing the format would cut off what is already saved.
std::string SkinsSerializeManager::GetSkinKey(int index, bool isDefault) {
  std::string key = std::string(SKINS_PREFIX_KEY) + " " + std::to_string(index);
  return isDefault ? DEFAULT_KEY + key : key;
}

// A count never written reads as 0, the same as a saved set of no skins; callers cannot tell the
// two apart.
int SkinsSerializeManager::GetSerializedSkinsCount(bool isDefault) const {
  return Prefs().GetInt(GetSerializedSkinsCountKey(isDefault), 0);
}

void SkinsSerializeManager::SetSerializedSkinsCount(int count, bool isDefault) {
  Prefs().SetInt(GetSerializedSkinsCountKey(isDefault), count);
}

// Leaves the stored count alone, so a skin saved at an index at or past the count is not read by
// LoadSkins.
void SkinsSerializeManager::SaveSkin(int index, Skin& skin, bool isDefault) {
  Prefs().SetString(GetSkinKey(index, isDefault), SkinToJson(skin));
}

// Returns a skin in every case, so that a bad text costs one skin's contents and does not shift
// the indexes after it. The text is read into a copy, and a refused text returns the untouched
// one.
std::unique_ptr<Skin> SkinsSerializeManager::LoadSkin(int index, bool isDefault) {
  const std::string key = GetSkinKey(index, isDefault);
  const std::string text = Prefs().GetString(key);
  auto skin = std::make_unique<Skin>();
  skin->SetName("Skin " + std::to_string(index));
  auto read = std::make_unique<Skin>(*skin);
  std::string error;
  if (SkinFromJson(text, *read, error)) {
    read->SetName(skin->Name());
    skin = std::move(read);
    // Covers a missing text, which reads as success with nothing filled in, as well as a stored
    // empty colour list: the skin is then initialised from the tag catalogue if there is one.
    if (skin->Colors.empty()) {
      if (SkinsManager* manager = SkinsManager::Instance()) {
        if (manager->SkinsTagManager()) skin->Initialize(*manager->SkinsTagManager());
      }
    }
  } else {
    platform::Log::Warning("The stored skin \"" + key + "\" is refused (" + error + "); it keeps its defaults", this);
  }
  return skin;
}

void SkinsSerializeManager::SerializeSkins(bool isDefault) {
  SkinsManager* manager = SkinsManager::Instance();
  if (!manager) return;
  const auto& skins = manager->Skins();
  for (std::size_t i = 0; i < skins.size(); ++i) {
    // A null skin is not written but still counts below, so a stored index always equals the
    // position in the manager's list.
    if (skins[i]) SaveSkin(static_cast<int>(i), *skins[i], isDefault);
  }
  SetSerializedSkinsCount(static_cast<int>(skins.size()), isDefault);
  // One flush after the count, rather than one for each skin.
  Prefs().Flush();
}

void SkinsSerializeManager::TryToSerializeDefaultSkins() {
  if (GetSerializedSkinsCount(true) == 0) SerializeSkins(true);
}

// Replaces the manager's whole list, even with an empty one when the count is 0; TryToLoadSkins is
// the variant that leaves the list alone in that case.
void SkinsSerializeManager::LoadSkins(bool isDefault) {
  SkinsManager* manager = SkinsManager::Instance();
  if (!manager) return;
  // A damaged count must not make the loop run away.
  int count = GetSerializedSkinsCount(isDefault);
  if (count < 0) count = 0;
  std::vector<std::unique_ptr<Skin>> loaded;
  platform::Log::Info("Trying to load " + std::to_string(count) + " skins", this);
  constexpr int MAX_STORED_SKINS = 1024;
  if (count > MAX_STORED_SKINS) {
    platform::Log::Warning("The stored count \"" + GetSerializedSkinsCountKey(isDefault) + "\" (" +
                               std::to_string(count) + ") is refused; at most " + std::to_string(MAX_STORED_SKINS) +
                               " skins are read",
                           this);
    count = MAX_STORED_SKINS;
  }
  // All skins are read before any is adopted, because KnownSprite looks sprites up in the list
  // that AdoptSkins is about to replace.
  for (int i = 0; i < count; ++i) loaded.push_back(LoadSkin(i, isDefault));
  manager->AdoptSkins(std::move(loaded));
}

void SkinsSerializeManager::TryToLoadSkins(bool isDefault) {
  if (GetSerializedSkinsCount(isDefault) != 0) LoadSkins(isDefault);
}

void SkinsSerializeManager::ResetSkin(int index) {
  SkinsManager* manager = SkinsManager::Instance();
  if (!manager) return;
  // AdoptSkin would ignore a bad index too; testing here avoids reading a skin, and perhaps
  // logging a warning, for nothing.
  if (index < 0 || index >= static_cast<int>(manager->Skins().size())) return;
  manager->AdoptSkin(index, LoadSkin(index, true));
}

// Setting the custom count to 0 is enough to retire the custom set: its texts stay in the store,
// but TryToLoadSkins(false) then does nothing until skins are saved again. Make sure a default set
// is stored before calling this.
void SkinsSerializeManager::ResetSkins() {
  LoadSkins(true);
  SetSerializedSkinsCount(0, false);
}

}  // namespace Hypercasual::Core
