// fuzz-seeds: fuzz/seeds/wav
// A sound file as the asset database reads it.
#include "fuzz_support.h"
#include "fuzz_target.h"
#include "platform/assets/asset_database.h"

// The bytes go through a real file because LoadSound takes a name under the database's folder.
LOGJAM_FUZZ_TARGET(wav) {
  fuzz::Quiet();
  const std::filesystem::path folder = fuzz::ScratchFolder("wav");
  fuzz::WriteFile(folder / "fuzz.wav", data, size);
  platform::AssetDatabase assets(folder.string());
  std::string error;
  if (platform::SoundAsset* sound = assets.LoadSound("fuzz.wav", &error)) {
    const platform::Sound& s = sound->Data();
    FUZZ_CHECK(s.channels == 1 || s.channels == 2);
    FUZZ_CHECK(s.sampleRate > 0);
    // Written as two comparisons that must both hold, so NaN fails as well: it compares false with
    // everything.
    for (float v : s.samples) FUZZ_CHECK(v >= -1.0f && v <= 1.0f);
  } else {
    FUZZ_CHECK(!error.empty());
  }
}
