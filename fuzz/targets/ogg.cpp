// fuzz-seeds: fuzz/seeds/ogg
// An Ogg Vorbis clip as the asset database decodes it: refused with a reason,
// or samples the mixer can play.
#include <string>

#include "fuzz_support.h"
#include "fuzz_target.h"
#include "platform/formats/sound.h"

LOGJAM_FUZZ_TARGET(ogg) {
  fuzz::Quiet();
  platform::Sound sound;
  std::string error;
  if (platform::Sound::LoadOggFromMemory(data, size, sound, error)) {
    FUZZ_CHECK(sound.channels == 1 || sound.channels == 2);
    FUZZ_CHECK(sound.sampleRate > 0);
    FUZZ_CHECK(sound.samples.size() % static_cast<std::size_t>(sound.channels) == 0);
    for (float v : sound.samples) FUZZ_CHECK(v >= -1.0f && v <= 1.0f);
  } else {
    FUZZ_CHECK(!error.empty());
  }
}
