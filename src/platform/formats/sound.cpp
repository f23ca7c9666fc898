#include "platform/formats/sound.h"

// The decoder's code is in libstb; this is its declarations only.
#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

#include <array>
#include <climits>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace platform {
namespace {

// Larger files are refused rather than read: a minute of stereo 16-bit
// audio at 48 kHz is 11 MB.
constexpr std::uintmax_t MAX_WAV_BYTES = 256u * 1024u * 1024u;
constexpr std::uint32_t MAX_SAMPLE_RATE = 768000;

std::uint16_t U16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
std::uint32_t U32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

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
      std::size_t count = frames * format.channels;
      Sound sound;
      sound.sampleRate = static_cast<int>(format.sampleRate);
      sound.channels = format.channels;
      sound.samples.resize(count);
      if (format.bits == 8) {
        for (std::size_t i = 0; i < count; ++i) sound.samples[i] = (static_cast<float>(p[i]) - 128.0f) / 128.0f;
      } else {
        for (std::size_t i = 0; i < count; ++i) {
          auto value = static_cast<std::int16_t>(U16(p + i * 2));
          sound.samples[i] = static_cast<float>(value) / 32768.0f;
        }
      }
      out = std::move(sound);
      return true;
    }
    at += chunkSize + (chunkSize & 1u);  // chunks are padded to an even length
    if (at > size) break;
  }
  error = haveFormat ? "no sample data" : "no format chunk";
  return false;
}

namespace {

// Ogg's page checksum: CRC-32 with the polynomial 0x04C11DB7, not reflected,
// starting from 0.
std::uint32_t OggCrc(const std::uint8_t* data, std::size_t size) {
  static const std::array<std::uint32_t, 256> table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t i = 0; i < 256; ++i) {
      std::uint32_t r = i << 24;
      for (int b = 0; b < 8; ++b) r = (r & 0x80000000u) ? (r << 1) ^ 0x04C11DB7u : r << 1;
      t[i] = r;
    }
    return t;
  }();
  std::uint32_t crc = 0;
  for (std::size_t i = 0; i < size; ++i) crc = (crc << 8) ^ table[((crc >> 24) ^ data[i]) & 0xFFu];
  return crc;
}

// The decoder trusts what it reads and can be driven out of its buffers by a
// damaged stream, so a file is decoded only when it is whole Ogg pages end to
// end, each with its own checksum right. False, with the reason, otherwise.
bool OggPagesIntact(const std::uint8_t* data, std::size_t size, std::string& error) {
  constexpr std::size_t HEADER = 27;  // bytes before the segment table
  std::size_t at = 0;
  int page = 0;
  std::vector<std::uint8_t> copy;
  while (at < size) {
    const std::string where = "page " + std::to_string(page + 1);
    if (size - at < HEADER || std::memcmp(data + at, "OggS", 4) != 0 || data[at + 4] != 0) {
      error = "not a readable Ogg Vorbis stream (" +
              (page == 0 ? std::string("it does not start with an Ogg page")
                         : where + " does not start where the one before ends") +
              ")";
      return false;
    }
    const std::size_t segments = data[at + 26];
    if (size - at < HEADER + segments) {
      error = "not a readable Ogg Vorbis stream (" + where + " is cut short)";
      return false;
    }
    std::size_t body = 0;
    for (std::size_t i = 0; i < segments; ++i) body += data[at + HEADER + i];
    const std::size_t length = HEADER + segments + body;
    if (size - at < length) {
      error = "not a readable Ogg Vorbis stream (" + where + " is cut short)";
      return false;
    }
    const std::uint32_t stored =
        static_cast<std::uint32_t>(data[at + 22]) | static_cast<std::uint32_t>(data[at + 23]) << 8 |
        static_cast<std::uint32_t>(data[at + 24]) << 16 | static_cast<std::uint32_t>(data[at + 25]) << 24;
    copy.assign(data + at, data + at + length);
    copy[22] = copy[23] = copy[24] = copy[25] = 0;
    if (OggCrc(copy.data(), copy.size()) != stored) {
      error = "not a readable Ogg Vorbis stream (the checksum of " + where + " is wrong)";
      return false;
    }
    at += length;
    ++page;
  }
  return true;
}

}  // namespace

bool Sound::LoadOggFromMemory(const std::uint8_t* data, std::size_t size, Sound& out, std::string& error) {
  if (size < 4 || std::memcmp(data, "OggS", 4) != 0 || size > static_cast<std::size_t>(INT_MAX)) {
    error = "not an Ogg Vorbis file";
    return false;
  }
  if (!OggPagesIntact(data, size, error)) return false;
  // All the decoder's memory comes from a buffer of ours: on some broken
  // streams it loses track of what it allocated itself. A stream whose setup
  // needs more than the first size gets one try with the larger.
  std::vector<char> arena;
  stb_vorbis* vorbis = nullptr;
  int code = 0;
  for (std::size_t bytes : {std::size_t{512} * 1024, std::size_t{16} * 1024 * 1024}) {
    arena.assign(bytes, 0);
    stb_vorbis_alloc alloc{arena.data(), static_cast<int>(arena.size())};
    vorbis = stb_vorbis_open_memory(data, static_cast<int>(size), &code, &alloc);
    if (vorbis || code != VORBIS_outofmem) break;
  }
  if (!vorbis) {
    error = "not a readable Ogg Vorbis stream (decoder error " + std::to_string(code) + ")";
    return false;
  }
  stb_vorbis_info info = stb_vorbis_get_info(vorbis);
  char text[96];
  bool ok = false;
  if (info.channels != 1 && info.channels != 2) {
    std::snprintf(text, sizeof text, "%d channels are not supported; use mono or stereo", info.channels);
  } else if (info.sample_rate == 0 || info.sample_rate > MAX_SAMPLE_RATE) {
    std::snprintf(text, sizeof text, "a sample rate of %u Hz is not supported", info.sample_rate);
  } else {
    ok = true;
  }
  if (!ok) {
    stb_vorbis_close(vorbis);
    error = text;
    return false;
  }
  Sound sound;
  sound.sampleRate = static_cast<int>(info.sample_rate);
  sound.channels = info.channels;
  // Decoded in pieces, so a stream that claims to go on for ever is stopped at the limit.
  const std::size_t maxFrames = static_cast<std::size_t>(MAX_OGG_SECONDS) * info.sample_rate;
  constexpr int PIECE_FRAMES = 4096;
  std::size_t frames = 0;
  for (;;) {
    sound.samples.resize((frames + PIECE_FRAMES) * static_cast<std::size_t>(info.channels));
    int got = stb_vorbis_get_samples_float_interleaved(
        vorbis, info.channels, sound.samples.data() + frames * static_cast<std::size_t>(info.channels),
        PIECE_FRAMES * info.channels);
    if (got <= 0) break;
    frames += static_cast<std::size_t>(got);
    if (frames > maxFrames) {
      stb_vorbis_close(vorbis);
      error = "the sound is longer than " + std::to_string(MAX_OGG_SECONDS) + " seconds";
      return false;
    }
  }
  stb_vorbis_close(vorbis);
  sound.samples.resize(frames * static_cast<std::size_t>(info.channels));
  if (frames == 0) {
    error = "no sample data";
    return false;
  }
  for (float& x : sound.samples) x = x < -1.0f ? -1.0f : (x > 1.0f ? 1.0f : x);
  out = std::move(sound);
  return true;
}

bool Sound::LoadWav(const std::string& path, Sound& out, std::string& error) {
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
  if (!in.good() && !in.eof()) {
    error = "cannot read the file";
    return false;
  }
  return LoadWavFromMemory(bytes.data(), bytes.size(), out, error);
}

}  // namespace platform
