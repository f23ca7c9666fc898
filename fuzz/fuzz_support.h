// Small helpers shared by the fuzz targets.
#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "platform/formats/ogg_vorbis.h"
#include "platform/log.h"

namespace fuzz {

inline std::string_view Text(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// Once per process: the log's console off (a fuzzer runs millions of inputs).
inline void Quiet() {
  static const bool done = [] {
    platform::Log::SetConsoleEnabled(false);
    return true;
  }();
  (void)done;
}

// A folder of this process's own under the temporary folder, emptied on each call.
inline std::filesystem::path ScratchFolder(const char* name) {
  struct Root {
    std::filesystem::path path;
    Root() {
      std::string pattern = (std::filesystem::temp_directory_path() / "logjam-fuzz-XXXXXX").string();
      const char* made = ::mkdtemp(pattern.data());
      if (!made) std::abort();
      path = made;
    }
    ~Root() {
      std::error_code ignored;
      std::filesystem::remove_all(path, ignored);
    }
  };
  static const Root root;
  std::filesystem::path folder = root.path / name;
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
  std::filesystem::create_directories(folder, ec);
  return folder;
}

inline void WriteFile(const std::filesystem::path& path, const std::uint8_t* data, std::size_t size) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

// Rewrites the checksum of every whole Ogg page from the start, so that a
// changed byte reaches the decoder instead of being refused by its page's
// checksum. Stops at the first thing that is not a whole page.
inline void RecomputeOggChecksums(std::vector<std::uint8_t>& bytes) {
  std::size_t at = 0;
  while (bytes.size() - at >= 27 && std::memcmp(bytes.data() + at, "OggS", 4) == 0) {
    const std::size_t segments = bytes[at + 26];
    if (bytes.size() - at < 27 + segments) return;
    std::size_t length = 27 + segments;
    for (std::size_t i = 0; i < segments; ++i) length += bytes[at + 27 + i];
    if (bytes.size() - at < length) return;
    std::memset(bytes.data() + at + 22, 0, 4);
    const std::uint32_t crc = platform::OggPageChecksum(bytes.data() + at, length);
    for (int i = 0; i < 4; ++i)
      bytes[at + 22 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(crc >> (8 * i));
    at += length;
  }
}

}  // namespace fuzz
