// One voice's playing of a streamed clip: the main thread decodes ahead
// into a ring of frames, the mixer reads them. One writer (Fill, main
// thread) and one reader (the mixer, on whichever thread mixes) meet only
// at atomic counters, so neither waits for the other and the mixer neither
// decodes nor allocates.
//
// Frames are numbered from the voice's start, across passes of a looping
// clip; frame n sits at ring slot n % capacity. Every pass decodes the same
// stream from its start, so all passes are as long as the first.
//
// Nothing is opened or decoded until the first Fill. A voice nobody hears
// moves on by position alone, releasing frames never decoded; the next Fill
// then decodes on from where the voice is, its pass found from the length
// the stream's last page gives.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/formats/ogg_vorbis.h"
#include "platform/formats/sound.h"

namespace platform {

class SoundStream {
 public:
  // How far ahead the main thread decodes: longer than any frame it may take.
  static constexpr float AHEAD_SECONDS = 1.0f;
  static constexpr std::uint64_t NO_END = ~std::uint64_t{0};

  // `clip` is streamed and outlives the stream.
  explicit SoundStream(const Sound& clip);
  SoundStream(const SoundStream&) = delete;
  SoundStream& operator=(const SoundStream&) = delete;

  // --- Main thread
  // Decodes until the ring is full or the clip ends; at the end it starts
  // again when `loop`. A stream that cannot be decoded further ends there,
  // with a warning in the log.
  void Fill(bool loop);
  // Frames decoded since the stream was made, skipped ones included.
  std::uint64_t Decoded() const { return decoded_; }

  // --- Mixer
  int Channels() const { return channels_; }
  // Frames decoded so far (the next frame to come).
  std::uint64_t Written() const { return written_.load(std::memory_order_acquire); }
  // Where the frames end for good: NO_END while more may come.
  std::uint64_t End() const { return end_.load(std::memory_order_acquire); }
  // Whether decoding has stopped on a fault: the frames end at End() even when looping.
  bool Failed() const { return failed_.load(std::memory_order_acquire); }
  // Frames in one pass; 0 until the first pass has been decoded whole.
  std::uint64_t PassFrames() const { return pass_.load(std::memory_order_acquire); }
  // Frames in one pass as decoded, or else as the stream's last page says.
  std::uint64_t PassLength() const {
    const std::uint64_t pass = PassFrames();
    return pass > 0 ? pass : declared_;
  }
  // Frame `n`'s samples; `n` must be below Written() and not released.
  const float* Frame(std::uint64_t n) const {
    return ring_.data() + static_cast<std::size_t>(n % capacity_) * static_cast<std::size_t>(channels_);
  }
  // Frames before `n` will not be read again: their slots may be reused.
  // Past Written() (moved on unheard), the next Fill decodes on from `n`.
  void Release(std::uint64_t n) { released_.store(n, std::memory_order_release); }

 private:
  bool Restart();
  // Decodes on from frame `n`, past every frame written so far.
  bool Resume(std::uint64_t n);

  const Sound& clip_;
  const int channels_;
  const std::uint64_t capacity_;  // frames
  const std::uint64_t declared_;  // frames in a pass, as the last page says
  std::vector<float> ring_;       // made at the first Fill
  std::unique_ptr<OggVorbisDecoder> decoder_;
  std::uint64_t passStart_ = 0;  // main side: the first frame of the pass being decoded
  std::uint64_t decoded_ = 0;    // main side

  std::atomic<std::uint64_t> written_{0};
  std::atomic<std::uint64_t> released_{0};
  std::atomic<std::uint64_t> end_{NO_END};
  std::atomic<std::uint64_t> pass_{0};
  std::atomic<bool> failed_{false};
};

}  // namespace platform
