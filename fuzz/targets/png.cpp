// fuzz-seeds: fuzz/seeds/png
// A picture file as the asset database reads it.
#include "fuzz_support.h"
#include "fuzz_target.h"
#include "platform/assets/asset_database.h"

// Both ways out are checked: a loaded picture must have sides and bytes within the database's
// limits, and a refused one must say why.
LOGJAM_FUZZ_TARGET(png) {
  fuzz::Quiet();
  const std::filesystem::path folder = fuzz::ScratchFolder("png");
  fuzz::WriteFile(folder / "fuzz.png", data, size);
  platform::AssetDatabase assets(folder.string());
  std::string error;
  if (platform::PictureAsset* picture = assets.LoadPicture("fuzz.png", &error)) {
    const platform::Picture& p = picture->picture;
    FUZZ_CHECK(p.width > 0 && p.height > 0);
    FUZZ_CHECK(p.width <= platform::AssetDatabase::MAX_PICTURE_SIDE &&
               p.height <= platform::AssetDatabase::MAX_PICTURE_SIDE);
    // Four bytes a pixel, so 3 by 2 gives 24. Each factor is widened first, so the product is
    // formed in size_t.
    FUZZ_CHECK(p.rgba.size() == static_cast<std::size_t>(p.width) * static_cast<std::size_t>(p.height) * 4);
    FUZZ_CHECK(p.rgba.size() <= platform::AssetDatabase::MAX_PICTURE_BYTES);
  } else {
    FUZZ_CHECK(!error.empty());
  }
}
