// A scratch assets folder for one test: a fresh directory under the system's
// temporary folder, removed when the test ends.
//
//   test_support::AssetFolder folder;
//   folder.Write("levels/a.template.json", R"({"name": "A"})");
//   platform::AssetDatabase assets(folder.Root());
#pragma once

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace test_support {

class AssetFolder {
 public:
  AssetFolder() {
    // Tells folders of one process apart, while the process id separates tests running in
    // parallel.
    static int counter = 0;
    root_ = (std::filesystem::temp_directory_path() /
             ("logjam_assets_" + std::to_string(::getpid()) + "_" + std::to_string(++counter)))
                .string();
    // Process ids are reused, so a killed run may have left a folder of the same name behind.
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_);
  }
  ~AssetFolder() {
    // With an error code remove_all reports failure without throwing a filesystem error, which
    // would end the program if it left a destructor.
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }
  // A copy would remove the same folder a second time, or while the other object still uses it.
  AssetFolder(const AssetFolder&) = delete;
  AssetFolder& operator=(const AssetFolder&) = delete;

  const std::string& Root() const { return root_; }
  std::string PathOf(const std::string& path) const { return root_ + "/" + path; }

  void Write(const std::string& path, std::string_view bytes) const {
    std::filesystem::path full(PathOf(path));
    std::filesystem::create_directories(full.parent_path());
    std::ofstream out(full, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }

  // A file that cannot be opened reads as an empty string, the same as an empty file.
  std::string Read(const std::string& path) const {
    std::ifstream in(PathOf(path), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

 private:
  std::string root_;
};

// The bytes of a PCM WAV file: `samples` interleaved, as stored (0..255 for
// 8 bits, signed for 16), `extra` chunks placed before the data chunk.
inline std::string WavBytes(int channels, int bits, int rate, const std::vector<int>& samples, int formatTag = 1,
                            const std::string& extra = {}) {
  // WAV numbers are stored low byte first: 44100 is 0xAC44 and becomes 44 AC.
  auto u16 = [](std::string& s, unsigned v) {
    s += static_cast<char>(v & 0xFF);
    s += static_cast<char>((v >> 8) & 0xFF);
  };
  auto u32 = [&](std::string& s, unsigned long v) {
    u16(s, static_cast<unsigned>(v & 0xFFFF));
    u16(s, static_cast<unsigned>((v >> 16) & 0xFFFF));
  };
  std::string data;
  for (int v : samples) {
    if (bits == 8) {
      data += static_cast<char>(v & 0xFF);
    } else {
      // The cast keeps the two's complement bits, so -2 becomes 0xFFFE and is stored as FE FF.
      u16(data, static_cast<unsigned>(v) & 0xFFFF);
    }
  }
  std::string body = "WAVEfmt ";
  // The six fields that follow take 2 + 2 + 4 + 4 + 2 + 2 = 16 bytes.
  u32(body, 16);
  u16(body, static_cast<unsigned>(formatTag));
  u16(body, static_cast<unsigned>(channels));
  u32(body, static_cast<unsigned long>(rate));
  // Bytes per second: stereo at 16 bits and 44100 Hz gives 176400, with 4 bytes for each frame in
  // the next field.
  u32(body, static_cast<unsigned long>(rate * channels * bits / 8));
  u16(body, static_cast<unsigned>(channels * bits / 8));
  u16(body, static_cast<unsigned>(bits));
  body += extra;
  body += "data";
  u32(body, data.size());
  body += data;
  std::string file = "RIFF";
  // Counts everything after this field, so it is the file's length minus 8.
  u32(file, body.size());
  return file + body;
}

}  // namespace test_support
