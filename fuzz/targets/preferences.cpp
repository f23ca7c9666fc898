// fuzz-seeds: fuzz/seeds/preferences
// The preference file as found at start: whatever it holds, the store either
// uses it or moves it aside, and what it then writes reads back the same.
#include <filesystem>

#include "fuzz_support.h"
#include "fuzz_target.h"
#include "platform/device/preference_store.h"

LOGJAM_FUZZ_TARGET(preferences) {
  fuzz::Quiet();
  namespace fs = std::filesystem;
  const fs::path folder = fuzz::ScratchFolder("preferences");
  const fs::path path = folder / "prefs.json";
  fuzz::WriteFile(path, data, size);

  int level = 0;
  std::string skin;
  {
    platform::PreferenceStore store(path);
    FUZZ_CHECK(!store.IsMemoryOnly());
    level = store.GetInt("Level", 1);
    skin = store.GetString("Skin 0");
    (void)store.HasKey("BestScore");
    store.SetInt("Level", level == 2147483647 ? 1 : level + 1);
    store.SetString("Skin 0", skin + "x");
    FUZZ_CHECK(store.Flush());
  }
  platform::PreferenceStore again(path);
  FUZZ_CHECK(again.GetInt("Level", 1) == (level == 2147483647 ? 1 : level + 1));
  FUZZ_CHECK(again.GetString("Skin 0") == skin + "x");
}
