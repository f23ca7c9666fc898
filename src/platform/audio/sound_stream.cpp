/*
 * Decodes a compressed clip into a ring of frames ahead of the mixer. Fill does the work in rounds
 * until the ring is full: it opens the decoder when needed, reads as much as fits, publishes the
 * new count, and at the clip's end either starts over or marks the end. When the voice has moved
 * past the decoded frames, Resume first catches up with it. A failure is final: the flag is never
 * cleared, and later calls to Fill return at once.
 */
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

// A 44100 Hz clip gets 44100 frames of ring, a 2000 Hz clip the minimum of 4096.
SoundStream::SoundStream(const Sound& clip)
    : clip_(clip),
      channels_(clip.channels),
      capacity_(std::max<std::uint64_t>(
          MIN_CAPACITY, static_cast<std::uint64_t>(static_cast<float>(clip.sampleRate) * AHEAD_SECONDS))),
      declared_(clip.encodedFrames) {}

bool SoundStream::Restart() {
  std::string error;
  decoder_ = OggVorbisDecoder::Open(clip_.encoded.data(), clip_.encoded.size(), error);
  // The ring's layout and the voice's step were fixed from the clip's own figures, so a decoder
  // that disagrees cannot be used.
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

bool SoundStream::Resume(std::uint64_t n) {
  const std::uint64_t length = PassLength();
  if (length == 0) {
    failed_.store(true, std::memory_order_release);
    Log::Warning("a streamed sound stops: its length is not known");
    return false;
  }
  if (!Restart()) return false;
  // With passes of 1000 frames and n = 2300, the pass starts at 2000 and 300 frames are decoded
  // and thrown away.
  const std::uint64_t pass = n / length;
  // The first pass was skipped, so Fill will not measure it; the length must be set here for the
  // mixer to find the pass borders.
  if (pass > 0 && pass_.load(std::memory_order_relaxed) == 0) pass_.store(length, std::memory_order_release);
  passStart_ = pass * length;
  // Decoded into the ring and dropped: nothing there is read until written_ moves.
  std::string error;
  for (std::uint64_t at = passStart_; at < n;) {
    const long got = decoder_->Read(ring_.data(), static_cast<long>(std::min(capacity_, n - at)), error);
    if (got <= 0) {
      failed_.store(true, std::memory_order_release);
      Log::Warning("a streamed sound stops part way: " +
                   (got < 0 ? error : std::string("it is shorter than its last page says")));
      return false;
    }
    at += static_cast<std::uint64_t>(got);
    decoded_ += static_cast<std::uint64_t>(got);
  }
  written_.store(n, std::memory_order_release);
  end_.store(NO_END, std::memory_order_release);
  return true;
}

void SoundStream::Fill(bool loop) {
  if (failed_.load(std::memory_order_relaxed)) return;
  if (ring_.empty()) ring_.resize(static_cast<std::size_t>(capacity_) * static_cast<std::size_t>(channels_));
  // Only this side writes these.
  std::uint64_t written = written_.load(std::memory_order_relaxed);
  const std::uint64_t released = released_.load(std::memory_order_acquire);
  if (released > written) {
    if (!Resume(released)) {
      // Ends the stream just where the voice stands, so the mixer finds it over.
      end_.store(released, std::memory_order_release);
      return;
    }
    written = released;
  } else if (!decoder_ && !Restart()) {
    end_.store(written, std::memory_order_release);
    return;
  }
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
    // Limited by the free space and by the ring's edge. With a capacity of 48000, written 90000
    // and released 60000, 18000 frames are free but only 6000 fit before the edge; the next round
    // goes on at slot 0.
    const auto room = static_cast<long>(std::min(capacity_ - held, capacity_ - slot));
    std::string error;
    const long got = decoder_->Read(ring_.data() + slot * static_cast<std::uint64_t>(channels_), room, error);
    if (got > 0) {
      written += static_cast<std::uint64_t>(got);
      decoded_ += static_cast<std::uint64_t>(got);
      // Stored after the samples are in place, so a mixer that sees the new count also sees them.
      written_.store(written, std::memory_order_release);
      continue;
    }
    if (got < 0) {
      failed_.store(true, std::memory_order_release);
      Log::Warning("a streamed sound stops part way: " + error);
    } else if (pass_.load(std::memory_order_relaxed) == 0) {
      pass_.store(written - passStart_, std::memory_order_release);
    }
    // Stored after the failure flag or pass length, so whoever sees the end sees its cause too.
    // The next round then decides whether to start over.
    end_.store(written, std::memory_order_release);
  }
}

}  // namespace platform
