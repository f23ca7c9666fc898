// Writes the game's sounds into a folder: logjam_sounds assets
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "tools/sounds/synth.h"
#include "tools/sounds/vorbis_writer.h"

// Returns 2 for wrong usage and 1 at the first clip that fails; clips written before it stay in
// the folder.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: logjam_sounds ASSETS_DIR\n");
    return 2;
  }
  const std::filesystem::path root = argv[1];
  for (const sounds::Clip& clip : sounds::MakeAll()) {
    const std::filesystem::path path = root / clip.file;
    // Keeps a failure from throwing; if the folder is missing, the file cannot be opened and the
    // check after the write reports it.
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    const bool ogg = path.extension() == ".ogg";
    const std::string bytes = ogg ? sounds::OggVorbisBytes(clip) : sounds::WavBytes(clip);
    // An empty result is how the encoder reports a refused sample rate.
    if (bytes.empty()) {
      std::fprintf(stderr, "logjam_sounds: %s: the encoder refuses %d Hz\n", path.string().c_str(), clip.sampleRate);
      return 1;
    }
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
      std::fprintf(stderr, "logjam_sounds: %s: cannot be written\n", path.string().c_str());
      return 1;
    }
    // The cast avoids integer division: 48000 samples at 24000 Hz print as 2.00 s.
    std::printf("%s: %.2f s, %zu bytes\n", path.string().c_str(),
                static_cast<double>(clip.samples.size()) / clip.sampleRate, bytes.size());
  }
  return 0;
}
