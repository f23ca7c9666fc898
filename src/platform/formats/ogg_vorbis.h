// An Ogg Vorbis stream held in memory, decoded a piece at a time by the
// reference decoder (libvorbisfile), which is made to take any input. What
// comes out is safe to mix: every sample finite and within -1..1.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace platform {

// Ogg's page checksum: CRC-32 with the polynomial 0x04C11DB7, not reflected,
// starting from 0; `crc` carries it on from the bytes before.
std::uint32_t OggPageChecksum(const std::uint8_t* data, std::size_t size, std::uint32_t crc = 0);

class OggVorbisDecoder {
 public:
  // Longer streams are refused: a stream may claim any length.
  static constexpr int MAX_SECONDS = 600;
  static constexpr int MAX_SAMPLE_RATE = 768000;

  // Reads the stream's headers; `data` must outlive the decoder. Null, with
  // the reason in `error`, for anything but whole Ogg pages holding one
  // Vorbis stream, mono or stereo.
  static std::unique_ptr<OggVorbisDecoder> Open(const std::uint8_t* data, std::size_t size, std::string& error);
  ~OggVorbisDecoder();
  OggVorbisDecoder(const OggVorbisDecoder&) = delete;
  OggVorbisDecoder& operator=(const OggVorbisDecoder&) = delete;

  int SampleRate() const { return sampleRate_; }
  int Channels() const { return channels_; }
  // As the stream's last page says; a damaged stream may end sooner, and
  // no more than this is ever decoded whole.
  std::uint64_t DeclaredFrames() const { return declaredFrames_; }

  // Decodes up to `frames` frames into `out` (interleaved, left first):
  // the number written, 0 at the end of the stream, -1 when the stream
  // cannot be decoded further (`error` says why).
  long Read(float* out, long frames, std::string& error);

 private:
  struct State;
  OggVorbisDecoder() = default;

  std::unique_ptr<State> state_;
  int sampleRate_ = 0;
  int channels_ = 0;
  std::uint64_t declaredFrames_ = 0;
  std::uint64_t framesRead_ = 0;
};

// Non-finite samples become silence; the rest are held within -1..1.
inline float SafeSample(float x) { return std::isfinite(x) ? std::clamp(x, -1.0f, 1.0f) : 0.0f; }

}  // namespace platform
