// fuzz-seeds: fuzz/seeds/skin_json
// A skin as the preference store keeps it: refused whole with a reason, or
// read, and what is read writes and reads back to the same text.
#include <optional>
#include <string>

#include "fuzz_support.h"
#include "fuzz_target.h"
#include "platform/scene/world.h"
#include "skins/skin.h"
#include "skins/skins_serialize_manager.h"

LOGJAM_FUZZ_TARGET(skin_json) {
  fuzz::Quiet();
  using Hypercasual::Core::Skin;
  using Hypercasual::Core::SkinsSerializeManager;
  // Stored sprites are looked up in the world's skins manager; with none they read as no sprite.
  std::optional<platform::World> world;
  if (!platform::World::CurrentOrNull()) world.emplace();
  const std::string text(fuzz::Text(data, size));
  Skin skin;
  std::string error;
  if (!SkinsSerializeManager::SkinFromJson(text, skin, error)) {
    FUZZ_CHECK(!error.empty());
    return;
  }
  const std::string stored = SkinsSerializeManager::SkinToJson(skin);
  Skin again;
  FUZZ_CHECK(SkinsSerializeManager::SkinFromJson(stored, again, error));
  FUZZ_CHECK(SkinsSerializeManager::SkinToJson(again) == stored);
}
