#include "platform/formats/ogg_vorbis.h"

#include <vorbis/vorbisfile.h>

#include <array>
#include <cstdio>
#include <cstring>

namespace platform {

std::uint32_t OggPageChecksum(const std::uint8_t* data, std::size_t size, std::uint32_t crc) {
  static const std::array<std::uint32_t, 256> table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t i = 0; i < 256; ++i) {
      std::uint32_t r = i << 24;
      for (int b = 0; b < 8; ++b) r = (r & 0x80000000u) ? (r << 1) ^ 0x04C11DB7u : r << 1;
      t[i] = r;
    }
    return t;
  }();
  for (std::size_t i = 0; i < size; ++i) crc = (crc << 8) ^ table[((crc >> 24) ^ data[i]) & 0xFFu];
  return crc;
}

namespace {

// What the pages say of the stream they carry.
struct Pages {
  std::uint64_t lastGranule = 0;  // frames up to the end of the last page that ends a packet
};

// The decoder would skip a damaged page and play on; a file is taken only
// when it is whole pages end to end, each with its checksum right, so that
// a damaged file is named as such. Safety does not rest on this: the
// decoder is made for any input, checksums or not.
//
// One logical stream only: the decoder then reads the file front to back,
// never seeking about it for the links of a chain (where it has been seen
// to lose memory on damaged files), and its length is its last page's position.
bool OggPagesIntact(const std::uint8_t* data, std::size_t size, Pages& pages, std::string& error) {
  constexpr std::size_t HEADER = 27;  // bytes before the segment table
  std::size_t at = 0;
  int page = 0;
  std::uint32_t firstSerial = 0;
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
    const std::uint8_t* p = data + at;
    const std::uint32_t stored = static_cast<std::uint32_t>(p[22]) | static_cast<std::uint32_t>(p[23]) << 8 |
                                 static_cast<std::uint32_t>(p[24]) << 16 | static_cast<std::uint32_t>(p[25]) << 24;
    // The checksum is taken with its own four bytes as zeros.
    static const std::uint8_t ZEROS[4] = {0, 0, 0, 0};
    std::uint32_t crc = OggPageChecksum(p, 22, 0);
    crc = OggPageChecksum(ZEROS, 4, crc);
    crc = OggPageChecksum(p + 26, length - 26, crc);
    if (crc != stored) {
      error = "not a readable Ogg Vorbis stream (the checksum of " + where + " is wrong)";
      return false;
    }
    const std::uint32_t serial = static_cast<std::uint32_t>(p[14]) | static_cast<std::uint32_t>(p[15]) << 8 |
                                 static_cast<std::uint32_t>(p[16]) << 16 | static_cast<std::uint32_t>(p[17]) << 24;
    if (page == 0) {
      firstSerial = serial;
    } else if (serial != firstSerial) {
      error = "it holds more than one stream (chained or interleaved); use one";
      return false;
    }
    std::uint64_t granule = 0;
    for (int i = 7; i >= 0; --i) granule = granule << 8 | p[6 + i];
    // All ones: no packet ends on this page.
    if (granule != ~std::uint64_t{0}) pages.lastGranule = granule;
    at += length;
    ++page;
  }
  return true;
}

// The decoder reads through these from the bytes in memory.
struct Memory {
  const std::uint8_t* data = nullptr;
  std::size_t size = 0;
  std::size_t at = 0;
};

std::size_t ReadMemory(void* into, std::size_t size, std::size_t count, void* source) {
  auto& m = *static_cast<Memory*>(source);
  if (size == 0) return 0;
  const std::size_t items = std::min(count, (m.size - m.at) / size);
  std::memcpy(into, m.data + m.at, items * size);
  m.at += items * size;
  return items;
}

std::string OpenFault(int code) {
  switch (code) {
    case OV_ENOTVORBIS:
      return "not a readable Ogg Vorbis stream (it holds no Vorbis audio)";
    case OV_EVERSION:
      return "not a readable Ogg Vorbis stream (a Vorbis version this decoder does not know)";
    case OV_EBADHEADER:
      return "not a readable Ogg Vorbis stream (its Vorbis headers are damaged)";
    case OV_EREAD:
      return "not a readable Ogg Vorbis stream (it ends before its headers do)";
    default:
      return "not a readable Ogg Vorbis stream (decoder error " + std::to_string(code) + ")";
  }
}

// Damaged data is skipped a page at a time; this many gaps in a row, with
// no sound between them, end the stream.
constexpr int MAX_GAPS_IN_A_ROW = 64;

}  // namespace

struct OggVorbisDecoder::State {
  Memory memory;
  OggVorbis_File file{};
  bool open = false;
  ~State() {
    if (open) ov_clear(&file);
  }
};

std::unique_ptr<OggVorbisDecoder> OggVorbisDecoder::Open(const std::uint8_t* data, std::size_t size,
                                                         std::string& error) {
  if (size < 4 || std::memcmp(data, "OggS", 4) != 0) {
    error = "not an Ogg Vorbis file";
    return nullptr;
  }
  Pages pages;
  if (!OggPagesIntact(data, size, pages, error)) return nullptr;
  std::unique_ptr<OggVorbisDecoder> decoder(new OggVorbisDecoder());
  decoder->state_ = std::make_unique<State>();
  State& s = *decoder->state_;
  s.memory = Memory{data, size, 0};
  // Without a seek: read front to back.
  const ov_callbacks callbacks{&ReadMemory, nullptr, nullptr, nullptr};
  const int code = ov_open_callbacks(&s.memory, &s.file, nullptr, 0, callbacks);
  if (code != 0) {
    // A failed open leaves nothing to clear.
    error = OpenFault(code);
    return nullptr;
  }
  s.open = true;
  const vorbis_info* first = ov_info(&s.file, -1);
  char text[128];
  text[0] = 0;
  if (!first) {
    std::snprintf(text, sizeof text, "not a readable Ogg Vorbis stream (it holds no Vorbis audio)");
  } else if (first->channels != 1 && first->channels != 2) {
    std::snprintf(text, sizeof text, "%d channels are not supported; use mono or stereo", first->channels);
  } else if (first->rate <= 0 || first->rate > MAX_SAMPLE_RATE) {
    std::snprintf(text, sizeof text, "a sample rate of %ld Hz is not supported", first->rate);
  }
  if (text[0] != 0) {
    error = text;
    return nullptr;
  }
  decoder->channels_ = first->channels;
  decoder->sampleRate_ = static_cast<int>(first->rate);
  decoder->declaredFrames_ = pages.lastGranule;
  const std::uint64_t limit = static_cast<std::uint64_t>(MAX_SECONDS) * static_cast<std::uint64_t>(first->rate);
  if (decoder->declaredFrames_ > limit) {
    error = "the sound is longer than " + std::to_string(MAX_SECONDS) + " seconds";
    return nullptr;
  }
  return decoder;
}

OggVorbisDecoder::~OggVorbisDecoder() = default;

long OggVorbisDecoder::Read(float* out, long frames, std::string& error) {
  State& s = *state_;
  const std::uint64_t limit = static_cast<std::uint64_t>(MAX_SECONDS) * static_cast<std::uint64_t>(sampleRate_);
  long written = 0;
  int gaps = 0;
  while (written < frames) {
    if (framesRead_ >= limit) {
      error = "the sound is longer than " + std::to_string(MAX_SECONDS) + " seconds";
      return -1;
    }
    float** pcm = nullptr;
    int link = 0;
    const long want = std::min<long>(frames - written, 4096);
    const long got = ov_read_float(&s.file, &pcm, static_cast<int>(want), &link);
    if (got == 0) break;
    if (got == OV_HOLE) {
      // A gap in the data (a damaged or missing page): play on after it.
      if (++gaps > MAX_GAPS_IN_A_ROW) {
        error = "not a readable Ogg Vorbis stream (too much of it is damaged)";
        return -1;
      }
      continue;
    }
    if (got < 0 || got > want || !pcm) {
      error = "not a readable Ogg Vorbis stream (decoder error " + std::to_string(got) + ")";
      return -1;
    }
    const vorbis_info* info = ov_info(&s.file, link);
    if (!info || info->channels != channels_ || info->rate != sampleRate_) {
      error = "not a readable Ogg Vorbis stream (its shape changes part way)";
      return -1;
    }
    gaps = 0;
    float* to = out + static_cast<std::size_t>(written) * static_cast<std::size_t>(channels_);
    for (long i = 0; i < got; ++i) {
      for (int c = 0; c < channels_; ++c) *to++ = SafeSample(pcm[c][i]);
    }
    written += got;
    framesRead_ += static_cast<std::uint64_t>(got);
  }
  return written;
}

}  // namespace platform
