// The committed sounds are what the synthesis program makes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "platform/formats/sound.h"
#include "tools/sounds/synth.h"

namespace {

TEST(SoundsTest, TheCommittedFilesAreWhatTheProgramWrites) {
  for (const sounds::Clip& clip : sounds::MakeAll()) {
    SCOPED_TRACE(clip.file);
    const std::string bytes = sounds::WavBytes(clip);
    platform::Sound made, committed;
    std::string error;
    ASSERT_TRUE(platform::Sound::LoadWavFromMemory(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(),
                                                   made, error))
        << error;
    ASSERT_TRUE(platform::Sound::LoadWav(LOGJAM_SOURCE_DIR "/assets/" + clip.file, committed, error))
        << error << "; run logjam_sounds assets";
    ASSERT_EQ(committed.sampleRate, made.sampleRate);
    ASSERT_EQ(committed.samples.size(), made.samples.size());
    // A last-bit difference in another machine's maths library is not a different sound.
    for (std::size_t i = 0; i < made.samples.size(); ++i) {
      ASSERT_NEAR(committed.samples[i], made.samples[i], 2.0f / 32768.0f)
          << "sample " << i << "; run logjam_sounds assets";
    }
    float peak = 0;
    for (float x : made.samples) peak = std::max(peak, std::fabs(x));
    EXPECT_GT(peak, 0.3f) << "audible";
    EXPECT_LT(peak, 0.95f) << "headroom for the mix";
    EXPECT_EQ(made.samples.front(), 0.0f) << "starts without a click";
    EXPECT_EQ(made.samples.back(), 0.0f) << "ends without a click";
  }
}

}  // namespace
