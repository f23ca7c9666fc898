/*
 * Streams float samples to disk as 16-bit PCM behind a 44-byte header. Open writes the header with
 * a data length of 0, Append converts samples and counts their bytes, and Close seeks back to fill
 * in the real lengths. The first failure sticks until the next Open: later Append calls return
 * false, and Close reports it and leaves the lengths alone.
 */
#include "platform/audio/wav_writer.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace platform {
namespace {

// WAV numbers are little-endian; writing them byte by byte gives that order on any host.
void Put16(std::uint8_t* p, std::uint32_t v) {
  p[0] = static_cast<std::uint8_t>(v & 0xFF);
  p[1] = static_cast<std::uint8_t>((v >> 8) & 0xFF);
}
void Put32(std::uint8_t* p, std::uint32_t v) {
  Put16(p, v & 0xFFFF);
  Put16(p + 2, v >> 16);
}

void Header(std::uint8_t (&h)[44], int sampleRate, int channels, std::uint32_t dataBytes) {
  std::memcpy(h, "RIFF", 4);
  // The RIFF length leaves out its own 8 bytes of tag and length, hence 36 of the header's 44.
  Put32(h + 4, 36 + dataBytes);
  std::memcpy(h + 8, "WAVEfmt ", 8);
  Put32(h + 16, 16);
  Put16(h + 20, 1);
  Put16(h + 22, static_cast<std::uint32_t>(channels));
  Put32(h + 24, static_cast<std::uint32_t>(sampleRate));
  // Bytes per second at two bytes a sample: 48000 Hz stereo gives 192000.
  Put32(h + 28, static_cast<std::uint32_t>(sampleRate * channels * 2));
  Put16(h + 32, static_cast<std::uint32_t>(channels * 2));
  Put16(h + 34, 16);
  std::memcpy(h + 36, "data", 4);
  Put32(h + 40, dataBytes);
}

}  // namespace

WavWriter::~WavWriter() { Close(); }

bool WavWriter::Open(const std::string& path, int sampleRate, int channels, std::string& error) {
  // Completes a file that is still open before its handle is replaced.
  Close();
  file_ = std::fopen(path.c_str(), "wb");
  if (!file_) {
    error = path + ": cannot be written: " + std::strerror(errno);
    return false;
  }
  path_ = path;
  dataBytes_ = 0;
  failed_ = false;
  std::uint8_t h[44];
  Header(h, sampleRate, channels, 0);
  if (std::fwrite(h, 1, sizeof h, file_) != sizeof h) failed_ = true;
  return true;
}

bool WavWriter::Append(const float* samples, std::size_t count) {
  if (!file_ || failed_) return false;
  // A WAV file holds at most 4 GB of samples.
  if (count * 2 > std::numeric_limits<std::uint32_t>::max() - 44 - dataBytes_) {
    failed_ = true;
    return false;
  }
  std::vector<std::uint8_t> bytes(count * 2);
  for (std::size_t i = 0; i < count; ++i) {
    float x = samples[i] < -1.0f ? -1.0f : (samples[i] > 1.0f ? 1.0f : samples[i]);
    // NaN fails both comparisons above and comes through the clamp unchanged, and lround has no
    // defined result for it.
    if (x != x) x = 0;  // NaN
    // The scale is symmetric: 1 becomes 32767, -1 becomes -32767, and 0.5 rounds to 16384.
    auto v = static_cast<std::int16_t>(std::lround(x * 32767.0f));
    Put16(&bytes[i * 2], static_cast<std::uint16_t>(v));
  }
  if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) {
    failed_ = true;
    return false;
  }
  dataBytes_ += static_cast<std::uint32_t>(bytes.size());
  return true;
}

bool WavWriter::Close(std::string* error) {
  if (!file_) return true;
  bool ok = !failed_;
  if (ok) {
    // Rewrite the two lengths only; the format fields are already right.
    std::uint8_t riff[4], data[4];
    Put32(riff, 36 + dataBytes_);
    Put32(data, dataBytes_);
    ok = std::fseek(file_, 4, SEEK_SET) == 0 && std::fwrite(riff, 1, 4, file_) == 4 &&
         std::fseek(file_, 40, SEEK_SET) == 0 && std::fwrite(data, 1, 4, file_) == 4;
  }
  // Buffered data may reach the disk only now, so a failure here counts as a failed write.
  if (std::fclose(file_) != 0) ok = false;
  file_ = nullptr;
  if (!ok && error) *error = path_ + ": the sound file could not be completed";
  return ok;
}

}  // namespace platform
