// Writes a 16-bit PCM WAV file as samples arrive, for listening to what a
// headless run mixed. The header's lengths are filled in by Close. The file
// is written beside its place under a temporary name and renamed into place
// by Close (platform/output_file.h): a run that fails leaves no partial file.
#pragma once

#include <cstdint>
#include <string>

#include "platform/output_file.h"

namespace platform {

class WavWriter {
 public:
  WavWriter() = default;
  // Discards a file not closed: it was never completed.
  ~WavWriter() = default;
  WavWriter(const WavWriter&) = delete;
  WavWriter& operator=(const WavWriter&) = delete;

  bool Open(const std::string& path, int sampleRate, int channels, std::string& error);
  // Interleaved samples, -1..1 (clamped).
  bool Append(const float* samples, std::size_t count);
  // Completes the header and puts the file in place. False (with the file
  // and the reason) if any write failed; nothing is left behind then.
  bool Close(std::string* error = nullptr);
  // Removes what was written; the path is left as it was.
  void Discard();
  bool IsOpen() const { return file_.IsOpen(); }
  // True once a write has failed: Close will report it.
  bool Failed() const { return failed_; }
  const std::string& Path() const { return path_; }

 private:
  OutputFile file_;
  std::string path_;
  std::string failure_;
  std::uint32_t dataBytes_ = 0;
  bool failed_ = false;
};

}  // namespace platform
