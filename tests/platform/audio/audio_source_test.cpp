/*
 * Plays clips made in code through AudioSource and checks the mixed samples that AudioSystem
 * captures. The world is stepped by hand: each world.Frame(FRAME) adds 800 frames of interleaved
 * stereo to the capture, and Out() reads its left channel. The capture grows through a test, so
 * index 800 is the first sample of the second step and 1600 that of the third. Play, Stop and the
 * setters are called between steps, which makes the expected sample positions exact.
 */
#include "platform/audio/audio_source.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "platform/audio/audio_system.h"
#include "platform/audio/audio_test_support.h"
#include "platform/scene/world.h"

namespace platform {
namespace {

using test_support::Left;
using test_support::Samples;
using test_support::Tone;

constexpr float FRAME = 1.0f / 60.0f;  // 800 mixed frames

class AudioSourceTest : public ::testing::Test {
 protected:
  // The world member is constructed before SetUp runs, so a World already exists when capture
  // starts.
  void SetUp() override { AudioSystem::Current().StartCapture(); }

  AudioSource& Source(const char* name = "Source") { return world.CreateObject(name).AddComponent<AudioSource>(); }
  // Returns a fresh copy of everything captured so far; a vector taken before a later Frame call
  // lacks the new samples.
  std::vector<float> Out() { return Left(AudioSystem::Current().Captured()); }

  World world;
  // Six differing values make a shift of even one sample show, and the clip ends well inside one
  // step.
  AudioClip ramp{Samples({0.1f, 0.2f, 0.3f, 0.4f, -0.5f, -0.6f})};
  AudioClip second{Samples(std::vector<float>(1600, 0.25f))};
};

TEST_F(AudioSourceTest, AClipComesOutAtItsVolumeFromTheFrameItStarted) {
  AudioSource& source = Source();
  source.SetClip(&ramp);
  source.SetVolume(0.5f);
  world.Frame(FRAME);
  source.Play();
  world.Frame(FRAME);
  std::vector<float> out = Out();
  ASSERT_EQ(out.size(), 1600u);
  // The first step ran before Play, so the clip must begin exactly at index 800 and its six
  // samples end at 805.
  for (int i = 0; i < 800; ++i) ASSERT_EQ(out[static_cast<std::size_t>(i)], 0.0f);
  const std::vector<float>& clip = ramp.Data().samples;
  for (std::size_t i = 0; i < clip.size(); ++i) EXPECT_FLOAT_EQ(out[800 + i], clip[i] * 0.5f) << i;
  EXPECT_EQ(out[806], 0.0f);
}

TEST_F(AudioSourceTest, TwoVoicesSum) {
  AudioSource& a = Source("A");
  AudioSource& b = Source("B");
  a.SetClip(&ramp);
  b.SetClip(&second);
  a.Play();
  b.Play();
  world.Frame(FRAME);
  std::vector<float> out = Out();
  for (std::size_t i = 0; i < 6; ++i) EXPECT_FLOAT_EQ(out[i], ramp.Data().samples[i] + 0.25f) << i;
  EXPECT_FLOAT_EQ(out[10], 0.25f);
}

TEST_F(AudioSourceTest, MuteSilencesTheClipAndItsOneShotsWhileTimeGoesOn) {
  AudioSource& source = Source();
  source.SetClip(&second);
  source.SetLoop(true);
  source.Play();
  source.PlayOneShot(&second, 1.0f);
  world.Frame(FRAME);
  // The loop and the one-shot each add 0.25, giving 0.5 before soft clipping.
  EXPECT_FLOAT_EQ(Out()[400], Mixer::SoftClip(0.5f));
  source.SetMute(true);
  world.Frame(FRAME);
  std::vector<float> out = Out();
  // Muting fades the gain over GAIN_RAMP_FRAMES, so silence is required only once that ramp is
  // over.
  for (std::size_t i = 800 + Mixer::GAIN_RAMP_FRAMES; i < 1600; ++i) ASSERT_EQ(out[i], 0.0f) << i;
  EXPECT_TRUE(source.IsPlaying()) << "muted, not stopped";
  // Exactly one round has been mixed; at that point a looping source reports the full 1600 frames,
  // not zero.
  EXPECT_NEAR(source.Time(), 1600.0f / 48000.0f, 1e-4f);
  source.SetMute(false);
  world.Frame(FRAME);
  // The last sample is read because it leaves the gain a whole step to come back up.
  EXPECT_FLOAT_EQ(Out().back(), 0.25f) << "the loop goes on; the one-shot has ended";
}

TEST_F(AudioSourceTest, IsPlayingAndTimeFollowTheMixedFrames) {
  AudioSource& source = Source();
  source.SetClip(&second);  // 1600 frames: two frames of the game
  EXPECT_FALSE(source.IsPlaying());
  source.Play();
  EXPECT_TRUE(source.IsPlaying());
  EXPECT_EQ(source.Time(), 0.0f);
  world.Frame(FRAME);
  EXPECT_TRUE(source.IsPlaying());
  EXPECT_NEAR(source.Time(), 800.0f / 48000.0f, 1e-5f);
  world.Frame(FRAME);
  EXPECT_FALSE(source.IsPlaying()) << "its last frame has been mixed";
  EXPECT_EQ(source.Time(), 0.0f);

  source.Play();
  source.Stop();
  EXPECT_FALSE(source.IsPlaying()) << "a stop counts at once";
  world.Frame(FRAME);
  // Play and Stop fell between two steps, so not even the first sample may reach the mix.
  EXPECT_EQ(Out()[1600], 0.0f);
}

TEST_F(AudioSourceTest, ALoopRepeatsSeamlesslyUntilItIsTurnedOff) {
  AudioSource& source = Source();
  source.SetClip(&ramp);
  source.SetLoop(true);
  source.Play();
  world.Frame(FRAME);
  std::vector<float> out = Out();
  for (std::size_t i = 0; i < 800; ++i) ASSERT_FLOAT_EQ(out[i], ramp.Data().samples[i % 6]) << i;
  EXPECT_TRUE(source.IsPlaying());
  // The loop is switched off at index 800, inside the round that covers 798 to 803 (133 * 6 =
  // 798). That round still finishes, so 803 holds the ramp's last sample, -0.6.
  source.SetLoop(false);
  world.Frame(FRAME);
  EXPECT_FALSE(source.IsPlaying()) << "ends at the end of the current round";
  out = Out();
  EXPECT_FLOAT_EQ(out[803], ramp.Data().samples[(803) % 6]);
  EXPECT_EQ(out[806], 0.0f);
}

TEST_F(AudioSourceTest, OneShotsOverlapTheClipAtTheirScaleAndStopWithTheSource) {
  AudioSource& source = Source();
  source.SetClip(&second);
  source.SetVolume(0.5f);
  source.Play();
  source.PlayOneShot(&ramp, 0.5f);
  source.PlayOneShot(&ramp, 1.0f);
  EXPECT_EQ(source.OneShotsPlaying(), 2);
  world.Frame(FRAME);
  std::vector<float> out = Out();
  // The clip gives 0.25 * 0.5 = 0.125. The one-shots take the source volume times their own
  // scales, 0.5 + 1.0, so together they add 0.15 for a total of 0.275.
  EXPECT_FLOAT_EQ(out[1], 0.125f + 0.2f * 0.5f * 1.5f);
  EXPECT_EQ(source.OneShotsPlaying(), 0);
  source.PlayOneShot(&second);
  source.Stop();
  EXPECT_EQ(source.OneShotsPlaying(), 1) << "Stop ends the clip only";
  source.Owner().SetActive(false);
  EXPECT_EQ(source.OneShotsPlaying(), 0) << "deactivating ends everything";
  world.Frame(FRAME);
  for (std::size_t i = 800; i < 1600; ++i) ASSERT_EQ(Out()[i], 0.0f);
}

TEST_F(AudioSourceTest, ACopyPlaysNothingOfTheOriginal) {
  AudioSource& source = Source();
  source.SetClip(&second);
  source.SetLoop(true);
  source.Play();
  SceneObject& copy = world.Instantiate(source.Owner());
  AudioSource* copied = copy.GetComponent<AudioSource>();
  ASSERT_NE(copied, nullptr);
  EXPECT_FALSE(copied->IsPlaying());
  EXPECT_EQ(copied->Clip(), &second);
  EXPECT_TRUE(copied->Loop());
  // Destroying the copy before the next step checks that its teardown leaves the original's voice
  // alone.
  world.Destroy(copy);
  world.Frame(FRAME);
  EXPECT_TRUE(source.IsPlaying());
}

TEST_F(AudioSourceTest, ResampledClipsLastAsLongAsTheirRateSays) {
  // 0.25 s at 22050 Hz is 5512.5 samples, which Tone rounds to 5513. Resampled, that is just over
  // 15 steps (12000 frames), so a sixteenth is needed.
  AudioClip tone(Tone(441, 0.25f, 0.5f, 22050));
  AudioSource& source = Source();
  source.SetClip(&tone);
  source.Play();
  int frames = 0;
  // The limit of 100 ends the test with a failed count if the source never finishes.
  while (source.IsPlaying() && frames < 100) {
    world.Frame(FRAME);
    ++frames;
  }
  // 5513 frames at 22050 Hz are 12001.1 at 48 kHz: 16 game frames of 800.
  EXPECT_EQ(frames, 16);
  // One rising crossing more or less over about 12000 frames shifts the result by 4 Hz, hence the
  // tolerance of 5.
  EXPECT_NEAR(test_support::Frequency(Out()), 441.0f, 5.0f);
}

TEST_F(AudioSourceTest, TheSilentBackendWritesWhatItMixesToAWavFile) {
  // The process id keeps test processes running at the same time from writing to the same file.
  std::string path =
      (std::filesystem::temp_directory_path() / ("logjam_audio_" + std::to_string(::getpid()) + ".wav")).string();
  std::string error;
  ASSERT_TRUE(AudioSystem::Current().WriteToFile(path, error)) << error;
  AudioSource& source = Source();
  source.SetClip(&second);
  source.Play();
  for (int i = 0; i < 3; ++i) world.Frame(FRAME);
  // The file is closed before it is loaded, so the reader sees the finished recording.
  ASSERT_TRUE(AudioSystem::Current().CloseFile(&error)) << error;
  Sound written;
  ASSERT_TRUE(Sound::LoadWav(path, written, error)) << error;
  std::filesystem::remove(path);
  EXPECT_EQ(written.sampleRate, 48000);
  EXPECT_EQ(written.channels, 2);
  ASSERT_EQ(written.FrameCount(), 2400u);
  EXPECT_NEAR(written.samples[0], 0.25f, 1e-4f);
  // Samples are interleaved, so this is the right channel of the clip's last frame, 1599; the next
  // check reads the left channel of the first silent frame.
  EXPECT_NEAR(written.samples[2 * 1599 + 1], 0.25f, 1e-4f);
  EXPECT_EQ(written.samples[2 * 1600], 0.0f);
}

TEST(AudioDeviceTest, SdlsDummyDriverCountsAsNoDevice) {
  // The test run sets SDL_AUDIODRIVER=dummy; set it here too for a run by hand.
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  World world;
  std::string error;
  EXPECT_FALSE(AudioSystem::Current().OpenDevice(error));
  EXPECT_NE(error.find("no audio device"), std::string::npos) << error;
  EXPECT_FALSE(AudioSystem::Current().HasDevice());
}

}  // namespace
}  // namespace platform

namespace platform {
namespace {

TEST_F(AudioSourceTest, VolumeStaysBetweenZeroAndOne) {
  AudioSource& source = Source();
  source.SetVolume(2.0f);
  EXPECT_EQ(source.Volume(), 1.0f);
  source.SetVolume(-0.5f);
  EXPECT_EQ(source.Volume(), 0.0f);
  // NaN compares false with both bounds, so std::clamp alone would hand it back unchanged; it
  // needs its own path to zero.
  source.SetVolume(std::nanf(""));
  EXPECT_EQ(source.Volume(), 0.0f) << "a zero-length fade's 0 / 0 is silence, not noise";
}

}  // namespace
}  // namespace platform

namespace platform {
namespace {

TEST_F(AudioSourceTest, TheOverlaysAudioLineCountsWhatTheMixerPlays) {
  const overlay::AudioStatsSource* source = overlay::GetAudioStatsSource();
  // The overlay reads its figures through an interface that the current audio system itself
  // implements, hence the pointer comparison.
  ASSERT_EQ(source, &AudioSystem::Current());
  AudioSource& a = Source("A");
  AudioSource& b = Source("B");
  a.SetClip(&second);
  b.SetClip(&second);
  b.SetLoop(true);
  a.Play();
  b.Play();
  world.Frame(FRAME);
  overlay::AudioStats stats;
  ASSERT_TRUE(source->ReadAudioStats(stats));
  EXPECT_EQ(stats.voicesPlaying, 2);
  EXPECT_FALSE(stats.deviceOpen) << "the tests mix without a card";
  // The short clip has ended; the loop plays on.
  world.Frame(FRAME);
  world.Frame(FRAME);
  ASSERT_TRUE(source->ReadAudioStats(stats));
  EXPECT_EQ(stats.voicesPlaying, 1);
}

}  // namespace
}  // namespace platform
