// Sound files the decoder refuses: named by the asset check, and a game
// whose scene needs one refuses to start with that message instead of crashing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/asset_check.h"
#include "app/command_line.h"
#include "app/game_runs.h"
#include "fuzz_support.h"
#include "platform/log.h"
#include "support/asset_folder.h"

namespace app {
namespace {

namespace fs = std::filesystem;

// A WAV whose header promises more than the file holds. 200 samples of 16 bits are 400 bytes; with
// the usual 44-byte header the file is 444 bytes, and cutting it to 222 leaves 178 of those 400.
std::string Truncated() {
  std::string bytes = test_support::WavBytes(1, 16, 48000, std::vector<int>(200, 1000));
  bytes.resize(bytes.size() / 2);
  return bytes;
}

TEST(BadSoundTest, TheAssetCheckNamesTruncatedAndNonPcmFiles) {
  test_support::AssetFolder folder;
  folder.Write("audio/cut.wav", Truncated());
  // The last argument is the WAV format tag, and 3 means floating point, which the message
  // repeats.
  folder.Write("audio/float.wav", test_support::WavBytes(1, 32, 48000, {0, 0}, 3));
  folder.Write("audio/fine.wav", test_support::WavBytes(1, 16, 48000, {1, 2, 3}));
  folder.Write("audio/noise.ogg", "OggS and then nothing a decoder can read");
  // WAV bytes under an .ogg name: the good samples don't help, as the file is judged by the format
  // its extension calls for.
  folder.Write("audio/wav.ogg", test_support::WavBytes(1, 16, 48000, {1, 2, 3}));
  fs::copy_file(LOGJAM_SOURCE_DIR "/tests/data/tone.ogg", folder.PathOf("audio/tone.ogg"));
  // The input that once crashed the decoder, its page checksums made right.
  for (const auto& entry : fs::directory_iterator(LOGJAM_SOURCE_DIR "/fuzz/regressions/ogg")) {
    // Every match is written to the same name, so one file results however many match; with no
    // match the count of five below fails.
    if (entry.path().filename().string().rfind("crash-", 0) != 0) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    // The extra parentheses keep this from being parsed as the declaration of a function.
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    fuzz::RecomputeOggChecksums(bytes);
    folder.Write("audio/resealed.ogg", std::string(bytes.begin(), bytes.end()));
  }
  std::vector<std::string> reported;
  // Only the sound files' lines: a folder of nothing but sounds also lacks the game's main scene.
  EXPECT_EQ(CheckAssets(folder.Root(),
                        [&](const std::string& line) {
                          if (line.find("/audio/") != std::string::npos) reported.push_back(line);
                        }),
            1);
  // Five of the seven files, in order of their names; fine.wav and tone.ogg must not appear.
  ASSERT_EQ(reported.size(), 5u) << ::testing::PrintToString(reported);
  EXPECT_EQ(reported[0], folder.PathOf("audio/cut.wav") + ": the data chunk runs past the end of the file");
  EXPECT_EQ(reported[1], folder.PathOf("audio/float.wav") +
                             ": floating point samples (format 3) are not supported; use 8- or 16-bit PCM");
  // rfind() with position 0 matches at the start only, which leaves the decoder's own detail after
  // the prefix open.
  EXPECT_EQ(reported[2].rfind(folder.PathOf("audio/noise.ogg") + ": not a readable Ogg Vorbis stream", 0), 0u)
      << reported[2];
  EXPECT_EQ(reported[3].rfind(folder.PathOf("audio/resealed.ogg") + ": not a readable Ogg Vorbis stream", 0), 0u)
      << reported[3];
  EXPECT_EQ(reported[4], folder.PathOf("audio/wav.ogg") + ": not an Ogg Vorbis file");
}

TEST(BadSoundTest, AGameWhoseSceneNeedsABadSoundStopsWithItsName) {
  test_support::AssetFolder folder;
  fs::copy(LOGJAM_SOURCE_DIR "/assets", folder.Root(),
           fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  // Replaces a sound the scene needs. The bytes are a cut WAV, but under this name the refusal is
  // that it isn't Ogg Vorbis, not that it is short.
  folder.Write("audio/win_jingle.ogg", Truncated());
  Options o;
  o.headless = true;
  o.assetsPath = folder.Root();
  platform::LogCapture log;
  EXPECT_EQ(RunHeadless(o, [](const std::string&) {}), 1);
  // Exactly one error is allowed, and the ASSERT also guards the back() below against an empty
  // list.
  ASSERT_EQ(log.Count(platform::LogLevel::Error), 1);
  EXPECT_NE(log.Entries().back().message.find(folder.PathOf("audio/win_jingle.ogg") + ": not an Ogg Vorbis file"),
            std::string::npos)
      << log.Entries().back().message;
}

}  // namespace
}  // namespace app
