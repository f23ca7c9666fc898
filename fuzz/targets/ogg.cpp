// fuzz-seeds: fuzz/seeds/ogg
// An Ogg Vorbis clip as the asset database takes it, with every page's
// checksum made right first so that changes reach the decoder: refused with
// a reason, or samples the mixer can play.
#include <memory>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "fuzz_target.h"
#include "platform/formats/sound.h"

namespace {

// Longer clips are only decoded through: a few bytes may claim minutes.
constexpr float MAX_WHOLE_SECONDS = 30;

bool Playable(float x) { return x >= -1.0f && x <= 1.0f; }  // false for NaN

}  // namespace

LOGJAM_FUZZ_TARGET(ogg) {
  fuzz::Quiet();
  std::vector<std::uint8_t> bytes(data, data + size);
  fuzz::RecomputeOggChecksums(bytes);
  std::string error;
  std::unique_ptr<platform::OggVorbisDecoder> decoder =
      platform::OggVorbisDecoder::Open(bytes.data(), bytes.size(), error);
  if (!decoder) {
    FUZZ_CHECK(!error.empty());
    return;
  }
  FUZZ_CHECK(decoder->Channels() == 1 || decoder->Channels() == 2);
  FUZZ_CHECK(decoder->SampleRate() > 0);
  const double seconds = static_cast<double>(decoder->DeclaredFrames()) / decoder->SampleRate();
  if (seconds <= MAX_WHOLE_SECONDS) {
    platform::Sound whole;
    if (platform::Sound::LoadOggFromMemory(bytes.data(), bytes.size(), whole, error)) {
      FUZZ_CHECK(whole.channels == decoder->Channels() && whole.sampleRate == decoder->SampleRate());
      FUZZ_CHECK(whole.samples.size() % static_cast<std::size_t>(whole.channels) == 0);
      FUZZ_CHECK(whole.FrameCount() <= decoder->DeclaredFrames());
      for (float v : whole.samples) FUZZ_CHECK(Playable(v));
    } else {
      FUZZ_CHECK(!error.empty());
    }
  }
  std::string checked;
  FUZZ_CHECK(platform::Sound::CheckOgg(bytes.data(), bytes.size(), checked) || !checked.empty());
}
