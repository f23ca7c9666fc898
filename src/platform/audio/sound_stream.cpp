#include "platform/audio/sound_stream.h"

#include <algorithm>

#include "platform/log.h"

namespace platform {
namespace {

// The smallest ring, for clips at low rates.
constexpr std::uint64_t MIN_CAPACITY = 4096;
// Passes a looping stream may start in one Fill: a stream whose pass is a
// handful of frames would otherwise reopen its decoder thousands of times.
constexpr int MAX_RESTARTS_A_FILL = 2;

}  // namespace

SoundStream::SoundStream(const Sound& clip)
    : clip_(clip),
      channels_(clip.channels),
      capacity_(std::max<std::uint64_t>(
          MIN_CAPACITY, static_cast<std::uint64_t>(static_cast<float>(clip.sampleRate) * AHEAD_SECONDS))) {
  ring_.resize(static_cast<std::size_t>(capacity_) * static_cast<std::size_t>(channels_));
  if (!Restart()) end_.store(0, std::memory_order_release);
}

bool SoundStream::Restart() {
  std::string error;
  decoder_ = OggVorbisDecoder::Open(clip_.encoded.data(), clip_.encoded.size(), error);
  if (decoder_ && (decoder_->Channels() != channels_ || decoder_->SampleRate() != clip_.sampleRate)) {
    decoder_.reset();
    error = "the stream changed shape";
  }
  if (!decoder_) {
    failed_.store(true, std::memory_order_release);
    Log::Warning("a streamed sound stops: " + error);
    return false;
  }
  return true;
}

void SoundStream::Fill(bool loop) {
  // Only this side writes these.
  std::uint64_t written = written_.load(std::memory_order_relaxed);
  int restarts = 0;
  for (;;) {
    if (end_.load(std::memory_order_relaxed) != NO_END) {
      // Ended: played on only when looping again, and only a stream that played whole.
      if (!loop || failed_.load(std::memory_order_relaxed) || pass_.load(std::memory_order_relaxed) == 0 ||
          ++restarts > MAX_RESTARTS_A_FILL || !Restart()) {
        return;
      }
      passStart_ = written;
      end_.store(NO_END, std::memory_order_release);
    }
    const std::uint64_t held = written - released_.load(std::memory_order_acquire);
    if (held >= capacity_) return;
    const std::uint64_t slot = written % capacity_;
    const auto room = static_cast<long>(std::min(capacity_ - held, capacity_ - slot));
    std::string error;
    const long got = decoder_->Read(ring_.data() + slot * static_cast<std::uint64_t>(channels_), room, error);
    if (got > 0) {
      written += static_cast<std::uint64_t>(got);
      written_.store(written, std::memory_order_release);
      continue;
    }
    if (got < 0) {
      failed_.store(true, std::memory_order_release);
      Log::Warning("a streamed sound stops part way: " + error);
    } else if (pass_.load(std::memory_order_relaxed) == 0) {
      pass_.store(written - passStart_, std::memory_order_release);
    }
    end_.store(written, std::memory_order_release);
  }
}

}  // namespace platform
