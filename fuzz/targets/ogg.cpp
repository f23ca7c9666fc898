// fuzz-seeds: fuzz/seeds/ogg
// An Ogg Vorbis clip as the asset database takes it, with every page's
// checksum made right first so that changes reach the decoder: refused with
// a reason, or samples the mixer can play, whole or streamed through the mixer.
#include <memory>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "fuzz_target.h"
#include "platform/audio/mixer.h"
#include "platform/formats/sound.h"

namespace {

// Longer clips are only streamed: a few bytes may claim minutes.
constexpr float MAX_WHOLE_SECONDS = 30;
// Blocks of the mixer's output a streamed clip is played for.
constexpr int MIX_BLOCKS = 24;

bool Playable(float x) { return x >= -1.0f && x <= 1.0f; }  // false for NaN

}  // namespace

LOGJAM_FUZZ_TARGET(ogg) {
  fuzz::Quiet();
  std::vector<std::uint8_t> bytes(data, data + size);
  fuzz::RecomputeOggChecksums(bytes);
  auto streamed = std::make_shared<platform::Sound>();
  std::string error;
  if (!platform::Sound::StreamOggFromMemory(bytes.data(), bytes.size(), *streamed, error)) {
    FUZZ_CHECK(!error.empty());
    return;
  }
  FUZZ_CHECK(streamed->channels == 1 || streamed->channels == 2);
  FUZZ_CHECK(streamed->sampleRate > 0);
  FUZZ_CHECK(streamed->FrameCount() > 0);
  if (streamed->Duration() <= MAX_WHOLE_SECONDS) {
    platform::Sound whole;
    if (platform::Sound::LoadOggFromMemory(bytes.data(), bytes.size(), whole, error)) {
      FUZZ_CHECK(whole.channels == streamed->channels && whole.sampleRate == streamed->sampleRate);
      FUZZ_CHECK(whole.samples.size() % static_cast<std::size_t>(whole.channels) == 0);
      FUZZ_CHECK(whole.FrameCount() <= streamed->FrameCount());
      for (float v : whole.samples) FUZZ_CHECK(Playable(v));
    } else {
      FUZZ_CHECK(!error.empty());
    }
  }
  std::string checked;
  FUZZ_CHECK(platform::Sound::CheckOgg(bytes.data(), bytes.size(), checked) || !checked.empty());
  // Played as the music plays: looping, decoded ahead a block at a time.
  platform::Mixer mixer;
  const platform::ChannelId channel = mixer.NewChannel();
  const platform::VoiceId voice = mixer.Play(channel, streamed, 1.0f, 1.0f, false, true);
  FUZZ_CHECK(voice != 0);
  std::vector<float> block(1024 * platform::Mixer::CHANNELS);
  for (int i = 0; i < MIX_BLOCKS; ++i) {
    if (i == MIX_BLOCKS / 2) mixer.SetLoop(voice, false);
    mixer.Feed();
    mixer.Render(block.data(), 1024);
    for (float v : block) FUZZ_CHECK(Playable(v));
    mixer.Collect();
  }
}
