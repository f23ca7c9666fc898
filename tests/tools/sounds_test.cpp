// The committed sounds are what the synthesis program makes: the effects
// sample for sample, the music (Ogg Vorbis, lossy) as the same music to the ear.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/formats/sound.h"
#include "tools/sounds/synth.h"

namespace {

bool EndsWith(const std::string& s, const std::string& end) {
  return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

bool ReadCommitted(const sounds::Clip& clip, platform::Sound& committed, std::string& error) {
  const std::string path = LOGJAM_SOURCE_DIR "/assets/" + clip.file;
  if (!EndsWith(clip.file, ".ogg")) return platform::Sound::LoadWav(path, committed, error);
  std::ifstream in(path, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return platform::Sound::LoadOggFromMemory(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(),
                                            committed, error);
}

// Root mean square of `samples[from, from + count)`.
double Rms(const std::vector<float>& samples, std::size_t from, std::size_t count) {
  double sum = 0;
  for (std::size_t i = from; i < from + count; ++i) sum += static_cast<double>(samples[i]) * samples[i];
  return std::sqrt(sum / static_cast<double>(count));
}

TEST(SoundsTest, TheCommittedFilesAreWhatTheProgramWrites) {
  for (const sounds::Clip& clip : sounds::MakeAll()) {
    SCOPED_TRACE(clip.file);
    const std::string bytes = sounds::WavBytes(clip);
    platform::Sound made, committed;
    std::string error;
    ASSERT_TRUE(platform::Sound::LoadWavFromMemory(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(),
                                                   made, error))
        << error;
    ASSERT_TRUE(ReadCommitted(clip, committed, error)) << error << "; run logjam_sounds assets";
    ASSERT_EQ(committed.sampleRate, made.sampleRate);
    ASSERT_EQ(committed.channels, 1);
    // Vorbis keeps the exact length.
    ASSERT_EQ(committed.samples.size(), made.samples.size()) << "run logjam_sounds assets";
    if (EndsWith(clip.file, ".ogg")) {
      // The same music to the ear: the level of every 50 ms within 1 dB
      // wherever it is audible, and the waveform close overall.
      const std::size_t window = static_cast<std::size_t>(made.sampleRate) / 20;
      for (std::size_t at = 0; at + window <= made.samples.size(); at += window) {
        const double want = Rms(made.samples, at, window);
        if (want < 0.01) continue;
        EXPECT_NEAR(20 * std::log10(Rms(committed.samples, at, window) / want), 0.0, 1.0)
            << "at " << at << "; run logjam_sounds assets";
      }
      double error2 = 0, signal2 = 0;
      for (std::size_t i = 0; i < made.samples.size(); ++i) {
        error2 += std::pow(committed.samples[i] - made.samples[i], 2);
        signal2 += std::pow(made.samples[i], 2);
      }
      EXPECT_GT(10 * std::log10(signal2 / error2), 20.0) << "signal to noise, dB";
    } else {
      // A last-bit difference in another machine's maths library is not a different sound.
      for (std::size_t i = 0; i < made.samples.size(); ++i) {
        ASSERT_NEAR(committed.samples[i], made.samples[i], 2.0f / 32768.0f)
            << "sample " << i << "; run logjam_sounds assets";
      }
    }
    float peak = 0;
    for (float x : made.samples) peak = std::max(peak, std::fabs(x));
    EXPECT_GT(peak, 0.3f) << "audible";
    EXPECT_LT(peak, 0.95f) << "headroom for the mix";
    EXPECT_EQ(made.samples.front(), 0.0f) << "starts without a click";
    EXPECT_EQ(made.samples.back(), 0.0f) << "ends without a click";
    EXPECT_LT(std::fabs(committed.samples.back()), 0.01f) << "ends without a click";
  }
}

}  // namespace
