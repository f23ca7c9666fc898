// A whole headless level, listened to through --audio-out.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/game_runs.h"
#include "platform/formats/sound.h"

namespace {

namespace fs = std::filesystem;

constexpr int RATE = 48000;
// 48000 / 60 = 800 samples of one channel.
constexpr std::size_t FRAME_SAMPLES = RATE / 60;  // one headless frame of mixing

// Normalised correlation of b with the stretch of a that begins at index at: 1 for the same shape
// at any volume, near 0 for unrelated sound. Only the overlap is summed, so b may run past the end
// of a, and a silent stretch gives 0 instead of a division by zero.
double Correlation(const std::vector<float>& a, std::size_t at, const std::vector<float>& b) {
  double ab = 0, aa = 0, bb = 0;
  for (std::size_t i = 0; i < b.size() && at + i < a.size(); ++i) {
    ab += static_cast<double>(a[at + i]) * b[i];
    aa += static_cast<double>(a[at + i]) * a[at + i];
    bb += static_cast<double>(b[i]) * b[i];
  }
  return aa > 0 && bb > 0 ? ab / std::sqrt(aa * bb) : 0;
}

TEST(HeadlessAudioTest, ALevelsLoudestMomentIsTheWinJingleAtItsEnd) {
  const fs::path out = fs::temp_directory_path() / ("logjam_level_" + std::to_string(::getpid()) + ".wav");
  // The first seed whose level 1 the built-in player wins: which one that is
  // moves with the levels' balance, what the sound must do does not.
  bool won = false;
  for (std::uint32_t seed = 1; seed <= 12 && !won; ++seed) {
    app::Options o;
    o.headless = true;
    o.summary = true;
    o.levels = 1;
    o.seed = seed;
    o.assetsPath = LOGJAM_SOURCE_DIR "/assets";
    o.audioOutPath = out.string();
    std::vector<std::string> lines;
    ASSERT_EQ(app::RunHeadless(o, [&](const std::string& line) { lines.push_back(line); }), 0);
    ASSERT_EQ(lines.size(), 1u);
    won = nlohmann::json::parse(lines[0])["result"] == "won";
  }
  ASSERT_TRUE(won) << "the built-in player wins level 1 with one of the first 12 seeds";

  platform::Sound run, jingle;
  std::string error;
  ASSERT_TRUE(platform::Sound::LoadWav(out.string(), run, error)) << error;
  fs::remove(out);
  {
    std::ifstream in(LOGJAM_SOURCE_DIR "/assets/audio/win_jingle.ogg", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_TRUE(platform::Sound::LoadOggFromMemory(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(),
                                                   jingle, error))
        << error;
  }
  ASSERT_EQ(run.sampleRate, RATE);
  ASSERT_EQ(run.channels, 2);
  std::vector<float> left(run.FrameCount());
  for (std::size_t i = 0; i < left.size(); ++i) left[i] = run.samples[i * 2];

  // Loudness in 100 ms windows: the battle is heard, and its loudest window is found.
  const std::size_t window = RATE / 10;
  std::size_t loudest = 0;
  double loudestRms = 0, sum = 0;
  for (std::size_t at = 0; at + window <= left.size(); at += window) {
    double energy = 0;
    for (std::size_t i = at; i < at + window; ++i) energy += static_cast<double>(left[i]) * left[i];
    double rms = std::sqrt(energy / window);
    sum += rms;
    if (rms > loudestRms) {
      loudestRms = rms;
      loudest = at;
    }
  }
  EXPECT_GT(sum / static_cast<double>(left.size() / window), 0.02) << "not silent";

  // Where the jingle starts: voices start on the frame boundaries of the mix,
  // so the search steps a frame at a time through the run's last 4 seconds.
  // The jingle's first second at the mix's rate (the file may be at another, as the mixer resamples).
  std::vector<float> onset(RATE);
  const double step = static_cast<double>(jingle.sampleRate) / RATE;
  for (std::size_t i = 0; i < onset.size(); ++i) {
    const double at = static_cast<double>(i) * step;
    const auto k = static_cast<std::size_t>(at);
    const float next = k + 1 < jingle.samples.size() ? jingle.samples[k + 1] : 0.0f;
    onset[i] = static_cast<float>(jingle.samples[k] + (next - jingle.samples[k]) * (at - static_cast<double>(k)));
  }
  std::size_t start = 0;
  double best = 0;
  std::size_t from = left.size() > 4 * RATE ? (left.size() - 4 * RATE) / FRAME_SAMPLES * FRAME_SAMPLES : 0;
  for (std::size_t at = from; at + FRAME_SAMPLES < left.size(); at += FRAME_SAMPLES) {
    double c = Correlation(left, at, onset);
    if (c > best) {
      best = c;
      start = at;
    }
  }
  EXPECT_GT(best, 0.8) << "the jingle is heard, over the music";
  EXPECT_GE(loudest + window, start) << "loudest at " << loudest / double(RATE) << " s, jingle at "
                                     << start / double(RATE);
  EXPECT_LE(loudest, start + jingle.FrameCount())
      << "loudest at " << loudest / double(RATE) << " s, jingle at " << start / double(RATE);
}

// The first two mistakes are refused while parsing. The unwritable path is set directly in the
// options, so it shows up only in the run, as exit code 1.
TEST(HeadlessAudioTest, AudioOutNeedsTheHeadlessRunAndAWritableFile) {
  EXPECT_EQ(app::ParseCommandLine({"--audio-out", "x.wav"}).error,
            "--audio-out needs --headless; a window plays its sound aloud");
  EXPECT_EQ(app::ParseCommandLine({"--headless", "--audio-out"}).error, "--audio-out needs a value");
  app::Options o;
  o.headless = true;
  o.assetsPath = LOGJAM_SOURCE_DIR "/assets";
  o.audioOutPath = "/nonexistent-folder/level.wav";
  EXPECT_EQ(app::RunHeadless(o, [](const std::string&) {}), 1);
}

}  // namespace
