// Small helpers shared by the fuzz targets.
#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>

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

}  // namespace fuzz
