// A sound: float samples read from a WAV or Ogg Vorbis file, or an Ogg
// Vorbis file kept as it is and decoded while it plays (streamed).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/formats/ogg_vorbis.h"

namespace platform {

struct Sound {
  int sampleRate = 0;          // frames per second
  int channels = 0;            // 1 (mono) or 2 (stereo, left first)
  std::vector<float> samples;  // interleaved, -1..1; empty when streamed
  // Streamed: the Ogg Vorbis file's bytes and the frames its stream holds.
  std::vector<std::uint8_t> encoded;
  std::size_t encodedFrames = 0;

  bool Streamed() const { return !encoded.empty(); }
  std::size_t FrameCount() const {
    if (Streamed()) return encodedFrames;
    return channels > 0 ? samples.size() / static_cast<std::size_t>(channels) : 0;
  }
  // Seconds.
  float Duration() const {
    return sampleRate > 0 ? static_cast<float>(FrameCount()) / static_cast<float>(sampleRate) : 0.0f;
  }

  // Reads an uncompressed PCM WAV file, 8 or 16 bits, mono or stereo. Any
  // other format is refused: false, and `error` says why.
  static bool LoadWav(const std::string& path, Sound& out, std::string& error);
  static bool LoadWavFromMemory(const std::uint8_t* data, std::size_t size, Sound& out, std::string& error);
  // Decodes a whole Ogg Vorbis stream, mono or stereo, at most MAX_OGG_SECONDS long.
  static bool LoadOggFromMemory(const std::uint8_t* data, std::size_t size, Sound& out, std::string& error);
  // Keeps an Ogg Vorbis stream to be decoded as it plays, once its headers
  // are read (the rest is decoded only when it plays, or by CheckOgg).
  static bool StreamOggFromMemory(const std::uint8_t* data, std::size_t size, Sound& out, std::string& error);
  // Decodes a whole Ogg Vorbis stream and keeps nothing: whether all of it plays.
  static bool CheckOgg(const std::uint8_t* data, std::size_t size, std::string& error);

  static constexpr int MAX_OGG_SECONDS = OggVorbisDecoder::MAX_SECONDS;
};

}  // namespace platform
