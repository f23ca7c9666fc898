// Writes a 16-bit PCM WAV file as samples arrive, for listening to what a
// headless run mixed. The header's lengths are filled in by Close.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace platform {

class WavWriter {
 public:
  WavWriter() = default;
  ~WavWriter();
  WavWriter(const WavWriter&) = delete;
  WavWriter& operator=(const WavWriter&) = delete;

  bool Open(const std::string& path, int sampleRate, int channels, std::string& error);
  // Interleaved samples, -1..1 (clamped).
  bool Append(const float* samples, std::size_t count);
  // Completes the header. False (with the reason) if any write failed.
  bool Close(std::string* error = nullptr);
  bool IsOpen() const { return file_ != nullptr; }
  const std::string& Path() const { return path_; }

 private:
  std::FILE* file_ = nullptr;
  std::string path_;
  std::uint32_t dataBytes_ = 0;
  bool failed_ = false;
};

}  // namespace platform
