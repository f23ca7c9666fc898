// Copies of the skins manager's list in the preference store, in two sets:
// the default set (as a rule written once, while still empty) and the
// custom set. Nothing here runs on its own: every operation is an entry
// point for controls and tools.
//
// Keys: "SkinCount" / "DefaultSkinCount" (ints), "Skin " + i /
// "DefaultSkin " + i (one skin each, as one line of JSON text with the
// members "Colors", "Gradients" and "Sprites").
//
// Stored text is outside input: a skin string that is too long, nested too
// deep, not the shape written here, or whose tag ids do not match their
// names is refused whole with one warning naming its key, and the skin read
// from it keeps its constructed state. A sprite is stored by its asset's
// name and found again among the sprites of the manager's skins; a name that
// none of them has reads as no sprite.
#pragma once

#include <memory>
#include <string>

#include "core/scene_singleton.h"
#include "skins/skin.h"

namespace Hypercasual::Core {

class SkinsSerializeManager : public SceneSingleton<SkinsSerializeManager> {
 public:
  static constexpr const char* SKINS_PREFIX_KEY = "Skin";
  static constexpr const char* SKINS_COUNT_KEY = "SkinCount";
  static constexpr const char* DEFAULT_KEY = "Default";
  // Longest skin text read back, in bytes; a catalogue of 32 tags a kind
  // with full gradients stays far below it.
  static constexpr std::size_t MAX_SKIN_TEXT_BYTES = 256u * 1024u;

  static std::string GetSerializedSkinsCountKey(bool isDefault);
  static std::string GetSkinKey(int index, bool isDefault);
  int GetSerializedSkinsCount(bool isDefault) const;
  void SetSerializedSkinsCount(int count, bool isDefault);
  bool AreSkinsSet(bool isDefault) const { return GetSerializedSkinsCount(isDefault) != 0; }

  void SaveSkin(int index, Skin& skin, bool isDefault);
  std::unique_ptr<Skin> LoadSkin(int index, bool isDefault);

  void SerializeSkins(bool isDefault);
  void SaveCurrentSkins() { SerializeSkins(false); }
  void TryToSerializeDefaultSkins();
  void LoadSkins(bool isDefault);
  void TryToLoadSkins(bool isDefault);
  void TryToLoadDefaultSkins() { TryToLoadSkins(true); }
  void TryToLoadCustomSkins() { TryToLoadSkins(false); }
  void ResetSkin(int index);
  void ResetSkins();

  // The stored form of one skin, and reading it back into `skin` (all or
  // nothing; false with `error` saying what is wrong).
  static std::string SkinToJson(const Skin& skin);
  static bool SkinFromJson(const std::string& text, Skin& skin, std::string& error);
};

}  // namespace Hypercasual::Core
