/*
 * Streams float samples into a 16-bit WAV file whose length is unknown until the end. Open writes
 * a header with zero lengths, Append converts samples and keeps the running size in dataBytes_,
 * and Close patches the lengths and commits. A failure sets failed_, and Append then refuses
 * samples until the next Open.
 */
#include "platform/audio/wav_writer.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace platform {
namespace {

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
  // The RIFF length leaves out the first 8 bytes of the file, so the header counts for 44 - 8 =
  // 36.
  Put32(h + 4, 36 + dataBytes);
  std::memcpy(h + 8, "WAVEfmt ", 8);
  Put32(h + 16, 16);
  Put16(h + 20, 1);
  Put16(h + 22, static_cast<std::uint32_t>(channels));
  Put32(h + 24, static_cast<std::uint32_t>(sampleRate));
  // Two bytes per sample: 44100 Hz in stereo gives 176400 bytes per second.
  Put32(h + 28, static_cast<std::uint32_t>(sampleRate * channels * 2));
  Put16(h + 32, static_cast<std::uint32_t>(channels * 2));
  Put16(h + 34, 16);
  std::memcpy(h + 36, "data", 4);
  Put32(h + 40, dataBytes);
}

}  // namespace

bool WavWriter::Open(const std::string& path, int sampleRate, int channels, std::string& error) {
  Discard();
  if (!file_.Open(path, error)) {
    error = path + ": cannot be written: " + error;
    return false;
  }
  path_ = path;
  dataBytes_ = 0;
  failed_ = false;
  failure_.clear();
  std::uint8_t h[44];
  Header(h, sampleRate, channels, 0);
  if (!file_.Write(h, sizeof h)) failed_ = true;
  return true;
}

bool WavWriter::Append(const float* samples, std::size_t count) {
  if (!file_.IsOpen() || failed_) return false;
  // A WAV file holds at most 4 GB of samples.
  if (count * 2 > std::numeric_limits<std::uint32_t>::max() - 44 - dataBytes_) {
    // The chunk is refused whole, and the text in failure_ makes Close abandon the file instead of
    // committing it.
    failed_ = true;
    failure_ = "a WAV file holds at most 4 GB of samples";
    return false;
  }
  std::vector<std::uint8_t> bytes(count * 2);
  for (std::size_t i = 0; i < count; ++i) {
    float x = samples[i] < -1.0f ? -1.0f : (samples[i] > 1.0f ? 1.0f : samples[i]);
    // NaN fails both comparisons above and comes through the clamp unchanged; lround has no
    // defined result for it.
    if (x != x) x = 0;  // NaN
    // 0.5 gives 16383.5, rounded away from zero to 16384; -1 gives -32767.
    auto v = static_cast<std::int16_t>(std::lround(x * 32767.0f));
    Put16(&bytes[i * 2], static_cast<std::uint16_t>(v));
  }
  if (!file_.Write(bytes.data(), bytes.size())) {
    failed_ = true;
    return false;
  }
  dataBytes_ += static_cast<std::uint32_t>(bytes.size());
  return true;
}

bool WavWriter::Close(std::string* error) {
  if (!file_.IsOpen()) return true;
  std::string why = failure_;
  bool ok = why.empty();
  if (ok) {
    // Rewrite the two lengths only; the format fields are already right.
    std::uint8_t riff[4], data[4];
    Put32(riff, 36 + dataBytes_);
    Put32(data, dataBytes_);
    file_.WriteAt(4, riff, 4);
    file_.WriteAt(40, data, 4);
    ok = file_.Commit(why);
  } else {
    file_.Abandon();
  }
  if (!ok && error) *error = path_ + ": the sound file could not be completed: " + why;
  return ok;
}

void WavWriter::Discard() { file_.Abandon(); }

}  // namespace platform
