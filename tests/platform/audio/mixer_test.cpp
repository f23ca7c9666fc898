/*
 * Checks a Mixer from the outside: clips built in memory are started with Play, a chosen number of
 * frames is rendered, and the samples, Status and Stats are compared with worked-out values. Share
 * wraps a clip in the shared pointer Play takes, and Mix renders one block into a fresh buffer. No
 * real time is involved: a test moves its voices on by the frame counts it passes to Render. The
 * last test drives two mixers through one script, one of them rendering to null at first, and
 * demands equal results.
 */
#include "platform/audio/mixer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <string>
#include <vector>

#include "platform/audio/audio_test_support.h"

namespace platform {
namespace {

using test_support::Left;
using test_support::Samples;
using test_support::Tone;

std::shared_ptr<const Sound> Share(Sound s) { return std::make_shared<const Sound>(std::move(s)); }

// Two floats per frame, left then right, so 480 frames give 960 samples.
std::vector<float> Mix(Mixer& mixer, int frames) {
  std::vector<float> out(static_cast<std::size_t>(frames) * 2);
  mixer.Render(out.data(), frames);
  return out;
}

TEST(MixerTest, ResamplingKeepsPitchAndLength) {
  // Half a second of 441 Hz at each rate comes out as half a second of 441 Hz at 48 kHz.
  for (int rate : {8000, 22050, 44100, 96000}) {
    SCOPED_TRACE(rate);
    Mixer mixer;
    // Play returns 0 when it starts no voice, so anything else is a voice id.
    ASSERT_NE(mixer.Play(mixer.NewChannel(), Share(Tone(441, 0.5f, 0.5f, rate)), 1, 1, false, false), 0u);
    // A full second is rendered so that the half-second clip ends inside it and its audible length
    // can be counted.
    std::vector<float> left = Left(Mix(mixer, 48000));
    // The tolerance is 96 frames, or 2 ms, around the expected 24 000.
    EXPECT_NEAR(static_cast<double>(test_support::AudibleFrames(left)), 24000.0, 48000 * 0.002);
    EXPECT_NEAR(test_support::Frequency(left), 441.0f, 441.0f * 0.01f);
    float peak = 0;
    for (float x : left) peak = std::max(peak, std::fabs(x));
    EXPECT_NEAR(peak, 0.5f, 0.01f) << "interpolation keeps the level";
  }
}

TEST(MixerTest, StereoClipsKeepTheirSidesAndMonoGoesToBoth) {
  Sound stereo;
  stereo.sampleRate = 48000;
  stereo.channels = 2;
  // Two interleaved frames: (0.25, -0.5) and (0.125, 0.75).
  stereo.samples = {0.25f, -0.5f, 0.125f, 0.75f};
  Mixer mixer;
  ChannelId channel = mixer.NewChannel();
  mixer.Play(channel, Share(stereo), 1, 1, false, false);
  mixer.Play(channel, Share(Samples({0.1f, 0.1f})), 1, 1, false, false);
  std::vector<float> out = Mix(mixer, 3);
  // The mono 0.1 is added to both sides: 0.25 + 0.1 = 0.35 and -0.5 + 0.1 = -0.4. The third frame
  // is silent because both clips last two frames.
  std::vector<float> expected = {0.35f, -0.4f, 0.225f, 0.75f + 0.1f, 0, 0};
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(out[i], Mixer::SoftClip(expected[i]), 1e-6f) << i;
}

TEST(MixerTest, SoftClipIsExactBelowTheKneeAndNeverReachesFullScale) {
  EXPECT_EQ(Mixer::SoftClip(0.5f), 0.5f);
  EXPECT_EQ(Mixer::SoftClip(-Mixer::KNEE), -Mixer::KNEE);
  float previous = Mixer::KNEE;
  for (float x = Mixer::KNEE + 0.01f; x < 40.0f; x += 0.01f) {
    float y = Mixer::SoftClip(x);
    // Equality passes here and in the next check, so a curve that flattens through rounding at
    // large inputs is accepted, but one that dips is not.
    EXPECT_GE(y, previous) << "rises with the input at " << x;
    EXPECT_LE(y, 1.0f) << x;
    EXPECT_EQ(Mixer::SoftClip(-x), -y);
    previous = y;
  }

  // Sixteen full-scale voices in step sum to 16: the output stays inside full scale.
  Mixer mixer;
  for (int i = 0; i < 16; ++i)
    mixer.Play(mixer.NewChannel(), Share(Samples(std::vector<float>(480, 1.0f))), 1, 1, false, false);
  for (float x : Mix(mixer, 480)) ASSERT_LE(std::fabs(x), 1.0f);
}

TEST(MixerTest, TheVoiceCapDropsTheQuietestThenTheOldest) {
  Mixer mixer;
  mixer.SetVoiceLimit(3);
  ChannelId channel = mixer.NewChannel();
  // 4800 frames outlast the 40 mixed below, so a voice that stops playing was dropped and did not
  // simply end.
  auto clip = Share(Samples(std::vector<float>(4800, 0.1f)));
  VoiceId quiet = mixer.Play(channel, clip, 0.2f, 1, false, false);
  VoiceId oldLoud = mixer.Play(channel, clip, 0.9f, 1, false, false);
  VoiceId newLoud = mixer.Play(channel, clip, 0.9f, 1, false, false);
  Mix(mixer, 10);
  EXPECT_EQ(mixer.Stats().voicesPlaying, 3);

  VoiceId third = mixer.Play(channel, clip, 0.9f, 1, false, false);
  Mix(mixer, 10);
  EXPECT_FALSE(mixer.Status(quiet).playing) << "the quietest made room";
  EXPECT_TRUE(mixer.Status(third).playing);

  VoiceId fourth = mixer.Play(channel, clip, 0.9f, 1, false, false);
  Mix(mixer, 10);
  EXPECT_FALSE(mixer.Status(oldLoud).playing) << "among equals, the oldest";
  EXPECT_TRUE(mixer.Status(newLoud).playing);
  EXPECT_TRUE(mixer.Status(fourth).playing);

  VoiceId whisper = mixer.Play(channel, clip, 0.05f, 1, false, false);
  Mix(mixer, 10);
  EXPECT_FALSE(mixer.Status(whisper).playing) << "quieter than all that play: not started";
  EXPECT_EQ(mixer.Stats().voicesPlaying, 3);
  // The three are quiet, oldLoud and whisper: a voice refused at its start counts as dropped too.
  EXPECT_EQ(mixer.Stats().voicesDropped, 3);
}

TEST(MixerTest, StatusFollowsWhatHasBeenMixedAndSamplesAreReleasedAfterTheEnd) {
  Mixer mixer;
  auto clip = Share(Samples(std::vector<float>(1000, 0.1f)));
  std::weak_ptr<const Sound> watch = clip;
  // The pointer is moved in, so the test keeps only the weak one and can see when the mixer lets
  // go of the samples.
  VoiceId voice = mixer.Play(mixer.NewChannel(), std::move(clip), 1, 1, false, false);
  EXPECT_TRUE(mixer.Status(voice).playing) << "playing from the start before anything is mixed";
  EXPECT_EQ(mixer.Status(voice).seconds, 0.0f);
  Mix(mixer, 480);
  EXPECT_TRUE(mixer.Status(voice).playing);
  // 480 frames at 48 kHz are 0.01 s.
  EXPECT_FLOAT_EQ(mixer.Status(voice).seconds, 0.01f);
  mixer.Collect();
  EXPECT_FALSE(watch.expired()) << "still in use";
  // 480 + 520 = 1000, exactly the clip's length, so the voice must stop with this block and not
  // one later.
  Mix(mixer, 520);
  EXPECT_FALSE(mixer.Status(voice).playing) << "its last frame went out";
  mixer.Collect();
  EXPECT_TRUE(watch.expired());
  EXPECT_EQ(mixer.Stats().framesMixed, 1000u);
  EXPECT_GT(mixer.Stats().load, 0.0f);
}

TEST(MixerTest, ClipsItCannotPlayStartNothing) {
  Mixer mixer;
  ChannelId channel = mixer.NewChannel();
  EXPECT_EQ(mixer.Play(channel, nullptr, 1, 1, false, false), 0u);
  EXPECT_EQ(mixer.Play(channel, Share(Sound{}), 1, 1, false, false), 0u);
  Sound noRate = Samples({0.5f});
  noRate.sampleRate = 0;
  EXPECT_EQ(mixer.Play(channel, Share(noRate), 1, 1, false, false), 0u);
  for (float x : Mix(mixer, 16)) EXPECT_EQ(x, 0.0f);
}

// A mixer that nobody listens to for a while moves on without summing: what
// it plays afterwards, and what it reports meanwhile, is what a mixer that
// mixed all along plays and reports.
TEST(MixerTest, MovingOnUnheardMatchesMixing) {
  struct Block {
    int frames;
    // The last argument is the looping voice. Plain function pointers suffice because the lambdas
    // capture nothing.
    void (*act)(Mixer&, ChannelId, VoiceId);
  };
  auto nothing = [](Mixer&, ChannelId, VoiceId) {};
  // The blocks add up to 26 494 frames, over half a second and longer than any clip below, so
  // every voice can end once looping stops.
  const Block script[] = {
      {1024, nothing},
      {777, [](Mixer& m, ChannelId c, VoiceId) { m.SetChannel(c, 0.25f, false); }},  // a ramp down begins
      {1, nothing},
      {1024, [](Mixer& m, ChannelId c, VoiceId) { m.SetChannel(c, 1, true); }},  // muted: ramps to 0
      {500, [](Mixer& m, ChannelId c, VoiceId) { m.SetChannel(c, 0.5f, false); }},
      {2048, nothing},
      {1024, [](Mixer& m, ChannelId, VoiceId looping) { m.SetLoop(looping, false); }},
      {4096, [](Mixer& m, ChannelId, VoiceId) { m.SetVoiceLimit(2); }},  // the quietest give way
      {8000, nothing},
      {8000, nothing},
  };
  // Both mixers must start the same voices in the same order: the script takes index 1 as the
  // looping voice, and the checks pair voices by index.
  auto start = [](Mixer& m, ChannelId channel, std::vector<VoiceId>& voices) {
    voices.push_back(m.Play(channel, Share(Tone(300, 0.1f, 0.4f)), 1, 1, false, false));
    voices.push_back(
        m.Play(channel, Share(Tone(440, 0.05f, 0.3f, 22050)), 0.8f, 1, false, true));  // resampled, looping
    voices.push_back(m.Play(channel, Share(Tone(200, 0.3f, 0.2f, 44100, 2)), 0.5f, 1, false, false));  // stereo
    voices.push_back(m.Play(m.NewChannel(), Share(Tone(660, 0.25f, 0.3f, 8000)), 0.2f, 1, false, false));
  };
  const std::size_t blocks = std::size(script);
  // Each pass renders one more leading block to null, so the return to mixing falls at every point
  // of the script. In the last pass no block of the quiet mixer is mixed, and only status and
  // stats are compared.
  for (std::size_t unheard = 1; unheard <= blocks; ++unheard) {
    SCOPED_TRACE("blocks unheard: " + std::to_string(unheard));
    Mixer heard, quiet;
    ChannelId heardChannel = heard.NewChannel(), quietChannel = quiet.NewChannel();
    std::vector<VoiceId> heardVoices, quietVoices;
    start(heard, heardChannel, heardVoices);
    start(quiet, quietChannel, quietVoices);
    for (std::size_t b = 0; b < blocks; ++b) {
      script[b].act(heard, heardChannel, heardVoices[1]);
      script[b].act(quiet, quietChannel, quietVoices[1]);
      std::vector<float> expected = Mix(heard, script[b].frames);
      if (b < unheard) {
        quiet.Render(nullptr, script[b].frames);
      } else {
        // Compared without a tolerance: position and volume ramp must have moved on to exactly the
        // same values as in the mixer that summed.
        ASSERT_EQ(Mix(quiet, script[b].frames), expected) << "block " << b;
      }
      for (std::size_t v = 0; v < heardVoices.size(); ++v) {
        EXPECT_EQ(quiet.Status(quietVoices[v]).playing, heard.Status(heardVoices[v]).playing) << b << "/" << v;
        EXPECT_EQ(quiet.Status(quietVoices[v]).seconds, heard.Status(heardVoices[v]).seconds) << b << "/" << v;
      }
      EXPECT_EQ(quiet.Stats().voicesPlaying, heard.Stats().voicesPlaying) << b;
      EXPECT_EQ(quiet.Stats().voicesDropped, heard.Stats().voicesDropped) << b;
      EXPECT_EQ(quiet.Stats().framesMixed, heard.Stats().framesMixed) << b;
    }
    EXPECT_EQ(heard.Stats().voicesPlaying, 0) << "the script plays every voice out";
  }
}

}  // namespace
}  // namespace platform
