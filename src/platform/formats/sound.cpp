/*
 * Turns WAV and Ogg Vorbis bytes into a Sound. The WAV path walks the chunks in memory, and the
 * format chunk must come before the data chunk because it gives the frame size and sample width
 * used to convert the data. Full Ogg loading and checking share one decode loop and differ only in
 * the sink that receives each piece, while streaming reads the headers and keeps the encoded
 * bytes. The loaders build a local Sound and move it into the caller's only on success, so a
 * failed load leaves `out` as it was.
 */
#include "platform/formats/sound.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <system_error>

namespace platform {
namespace {

// Larger files are refused rather than read: a minute of stereo 16-bit
// audio at 48 kHz is 11 MB.
constexpr std::uintmax_t MAX_WAV_BYTES = 256u * 1024u * 1024u;
// Also keeps the later conversion of the rate to int in range.
constexpr std::uint32_t MAX_SAMPLE_RATE = 768000;

// WAV fields are little-endian; building them from single bytes works at any alignment and on any
// host byte order.
std::uint16_t U16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
std::uint32_t U32(const std::uint8_t* p) {
  // Widened before shifting: a top byte of 0x80 or more moved up 24 places would not fit a signed
  // int.
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// Used only in the refusal message; the tag itself decides nothing here.
const char* FormatName(std::uint16_t tag) {
  switch (tag) {
    case 2:
      return "ADPCM";
    case 3:
      return "floating point";
    case 6:
      return "A-law";
    case 7:
      return "mu-law";
    case 0x55:
      return "MP3";
    default:
      return "compressed";
  }
}

struct Format {
  std::uint16_t channels = 0;
  std::uint32_t sampleRate = 0;
  std::uint16_t blockAlign = 0;
  std::uint16_t bits = 0;
};

// Fills `f` and returns true only for a layout the sample loops can read. The caller must already
// have checked that `size` bytes are present at `p`.
bool ReadFormat(const std::uint8_t* p, std::uint32_t size, Format& f, std::string& error) {
  if (size < 16) {
    error = "the format chunk is too short";
    return false;
  }
  std::uint16_t tag = U16(p);
  // The extensible header names its real format in the first two bytes of its sub-format.
  if (tag == 0xFFFE && size >= 40) tag = U16(p + 24);
  if (tag != 1) {
    char text[96];
    std::snprintf(text, sizeof text, "%s samples (format %u) are not supported; use 8- or 16-bit PCM", FormatName(tag),
                  static_cast<unsigned>(tag));
    error = text;
    return false;
  }
  f.channels = U16(p + 2);
  f.sampleRate = U32(p + 4);
  f.blockAlign = U16(p + 12);
  f.bits = U16(p + 14);
  char text[96];
  if (f.channels != 1 && f.channels != 2) {
    std::snprintf(text, sizeof text, "%u channels are not supported; use mono or stereo",
                  static_cast<unsigned>(f.channels));
  } else if (f.bits != 8 && f.bits != 16) {
    std::snprintf(text, sizeof text, "%u-bit samples are not supported; use 8 or 16 bits",
                  static_cast<unsigned>(f.bits));
  } else if (f.sampleRate == 0 || f.sampleRate > MAX_SAMPLE_RATE) {
    std::snprintf(text, sizeof text, "a sample rate of %lu Hz is not supported",
                  static_cast<unsigned long>(f.sampleRate));
  } else if (f.blockAlign != f.channels * (f.bits / 8)) {
    // Equality here keeps the frame size above zero, so the caller can divide by it, and ties it
    // to the bytes read per frame: 16-bit stereo must say 2 * 2 = 4.
    std::snprintf(text, sizeof text, "the frame size (%u bytes) does not match %u channels of %u bits",
                  static_cast<unsigned>(f.blockAlign), static_cast<unsigned>(f.channels),
                  static_cast<unsigned>(f.bits));
  } else {
    return true;
  }
  error = text;
  return false;
}

}  // namespace

bool Sound::LoadWavFromMemory(const std::uint8_t* data, std::size_t size, Sound& out, std::string& error) {
  if (size < 12 || std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WAVE", 4) != 0) {
    error = "not a WAV file";
    return false;
  }
  Format format;
  bool haveFormat = false;
  std::size_t at = 12;
  // The RIFF length in the header is often wrong; the chunks are walked to the real end instead.
  while (size - at >= 8) {
    const std::uint8_t* chunk = data + at;
    std::uint32_t chunkSize = U32(chunk + 4);
    at += 8;
    // Compared with what is left rather than adding to `at`, so a huge declared length cannot wrap
    // round.
    if (chunkSize > size - at) {
      error = std::string("the ") + (std::memcmp(chunk, "data", 4) == 0 ? "data" : "header") +
              " chunk runs past the end of the file";
      return false;
    }
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      if (!ReadFormat(data + at, chunkSize, format, error)) return false;
      haveFormat = true;
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      if (!haveFormat) {
        error = "the sample data comes before the format chunk";
        return false;
      }
      const std::uint8_t* p = data + at;
      // A partial frame at the end is dropped.
      std::size_t frames = chunkSize / format.blockAlign;
      // One entry per channel sample: 10 data bytes of 16-bit stereo make 10 / 4 = 2 frames and 4
      // samples, and the last 2 bytes are left out.
      std::size_t count = frames * format.channels;
      Sound sound;
      sound.sampleRate = static_cast<int>(format.sampleRate);
      sound.channels = format.channels;
      sound.samples.resize(count);
      if (format.bits == 8) {
        // 8-bit samples are unsigned around 128: 0 becomes -1, 128 becomes 0 and 255 becomes about
        // 0.992.
        for (std::size_t i = 0; i < count; ++i) sound.samples[i] = (static_cast<float>(p[i]) - 128.0f) / 128.0f;
      } else {
        for (std::size_t i = 0; i < count; ++i) {
          // The cast brings back the sign: 0xFFFF becomes -1. Dividing by 32768 then maps -32768
          // to exactly -1 and keeps 32767 just below 1.
          auto value = static_cast<std::int16_t>(U16(p + i * 2));
          sound.samples[i] = static_cast<float>(value) / 32768.0f;
        }
      }
      out = std::move(sound);
      return true;
    }
    at += chunkSize + (chunkSize & 1u);  // chunks are padded to an even length
    // An odd last chunk without its padding byte puts `at` one past the end, where the unsigned
    // `size - at` of the loop test would wrap to a huge number.
    if (at > size) break;
  }
  error = haveFormat ? "no sample data" : "no format chunk";
  return false;
}

namespace {

// Decodes the whole stream through `sink(frames, count)`, in pieces.
template <class Sink>
bool DecodeOgg(const std::uint8_t* data, std::size_t size, Sound& shape, std::string& error, Sink&& sink) {
  std::unique_ptr<OggVorbisDecoder> decoder = OggVorbisDecoder::Open(data, size, error);
  if (!decoder) return false;
  // Set before the first piece reaches the sink, and left set if decoding fails later, so callers
  // pass a Sound of their own.
  shape.sampleRate = decoder->SampleRate();
  shape.channels = decoder->Channels();
  constexpr long PIECE_FRAMES = 4096;
  std::vector<float> piece(static_cast<std::size_t>(PIECE_FRAMES) * static_cast<std::size_t>(shape.channels));
  std::size_t frames = 0;
  for (;;) {
    const long got = decoder->Read(piece.data(), PIECE_FRAMES, error);
    if (got < 0) {
      // Whole seconds decoded before the failure: 96000 frames at 48000 Hz add ", 2 s in".
      if (frames > 0) error += ", " + std::to_string(frames / static_cast<std::size_t>(shape.sampleRate)) + " s in";
      return false;
    }
    if (got == 0) break;
    frames += static_cast<std::size_t>(got);
    // A few bytes can claim minutes of sound: what the last page declares is the most that is decoded.
    if (frames > decoder->DeclaredFrames()) {
      error = "not a readable Ogg Vorbis stream (it holds more sound than its last page declares)";
      return false;
    }
    // The sink gets a count of floats, not frames, and only after the limit check, so it never
    // receives more than the declared length. The buffer is reused, so a sink must copy what it
    // keeps.
    sink(piece.data(), static_cast<std::size_t>(got) * static_cast<std::size_t>(shape.channels));
  }
  if (frames == 0) {
    error = "no sample data";
    return false;
  }
  return true;
}

}  // namespace

bool Sound::LoadOggFromMemory(const std::uint8_t* data, std::size_t size, Sound& out, std::string& error) {
  Sound sound;
  auto keep = [&sound](const float* piece, std::size_t count) {
    sound.samples.insert(sound.samples.end(), piece, piece + count);
  };
  // The same Sound takes the rate and channels as `shape` and the samples through `keep`.
  if (!DecodeOgg(data, size, sound, error, keep)) return false;
  out = std::move(sound);
  return true;
}

bool Sound::CheckOgg(const std::uint8_t* data, std::size_t size, std::string& error) {
  Sound shape;
  return DecodeOgg(data, size, shape, error, [](const float*, std::size_t) {});
}

bool Sound::StreamOggFromMemory(const std::uint8_t* data, std::size_t size, Sound& out, std::string& error) {
  // Needed only for the headers and the declared length; it is destroyed on return, before
  // anything plays.
  std::unique_ptr<OggVorbisDecoder> decoder = OggVorbisDecoder::Open(data, size, error);
  if (!decoder) return false;
  if (decoder->DeclaredFrames() == 0) {
    error = "no sample data";
    return false;
  }
  Sound sound;
  sound.sampleRate = decoder->SampleRate();
  sound.channels = decoder->Channels();
  sound.encodedFrames = static_cast<std::size_t>(decoder->DeclaredFrames());
  // A copy, so the caller's buffer need not outlive the Sound. Having bytes here is also what
  // makes Streamed() true and FrameCount() use the declared length.
  sound.encoded.assign(data, data + size);
  out = std::move(sound);
  return true;
}

bool Sound::LoadWav(const std::string& path, Sound& out, std::string& error) {
  // With an error code the filesystem calls report failure here instead of throwing.
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) {
    error = "no such file";
    return false;
  }
  std::uintmax_t size = std::filesystem::file_size(path, ec);
  if (ec || size > MAX_WAV_BYTES) {
    error = ec ? "cannot read the file" : "the file is too large";
    return false;
  }
  std::ifstream in(path, std::ios::binary);
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Also catches a file that would not open, which leaves the stream failed and `bytes` empty.
  if (!in.good() && !in.eof()) {
    error = "cannot read the file";
    return false;
  }
  return LoadWavFromMemory(bytes.data(), bytes.size(), out, error);
}

}  // namespace platform
