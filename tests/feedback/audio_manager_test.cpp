/*
 * Checks the audio manager's mute switches, one-shot guards, cross-fades and audio packs against
 * real sources in a running world. Make wires a manager to a music and an SFX source, At moves
 * real time forward in small frames, and the tests then read source state, stored keys or captured
 * samples. Fade tests use Trace to record a source frame by frame until the fade ends, then look
 * for the frame where the clip changed. Time checks allow a few frames of slack because playback
 * and fades advance only on frame edges.
 */
#include "feedback/audio_manager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "platform/audio/audio_system.h"
#include "platform/scene/world.h"

namespace {

using platform::AudioClip;
using Type = AudioManager::AudioType;

// A flat signal makes captured output easy to predict: any sample is the level times the gains
// applied to it.
platform::Sound Constant(float seconds, float level = 0.1f) {
  platform::Sound s;
  s.sampleRate = 48000;
  s.channels = 1;
  s.samples.assign(static_cast<std::size_t>(seconds * 48000), level);
  return s;
}

class AudioManagerTest : public ::testing::Test {
 protected:
  static constexpr float FRAME = 0.01f;

  // The manager is made on an inactive object so that its sources are set before its creation call.
  void Make(float allInterval = 0, float oneInterval = 0) {
    platform::SceneObject& object = world.CreateObject("AudioManager");
    object.SetActive(false);
    music = &object.AddComponent<AudioSource>();
    sfx = &object.AddComponent<AudioSource>();
    manager = &object.AddComponent<AudioManager>();
    manager->musicAudioSource = music;
    manager->sfxAudioSource = sfx;
    manager->allAudioMinTimeBetweenPlayback = allInterval;
    manager->oneAudioMinTimeBetweenPlayback = oneInterval;
    // Activation runs the manager's creation step, which reads the stored switches and applies
    // them to the sources, so the sources and intervals must be set above this line.
    object.SetActive(true);
  }
  // Real time forward to `seconds`, in FRAME steps.
  void At(float seconds) {
    while (platform::Time::RealTime() + 1e-4f < seconds) world.Frame(FRAME);
  }
  // Answers -1 for an absent key, which tells it apart from a stored 0.
  int Key(const char* key) { return world.Preferences().GetInt(key, -1); }

  platform::World world;
  AudioSource* music = nullptr;
  AudioSource* sfx = nullptr;
  AudioManager* manager = nullptr;
  // The three clips sound alike; the tests tell them apart by address.
  AudioClip pop{Constant(1.0f)};
  AudioClip chime{Constant(1.0f)};
  AudioClip song{Constant(1.0f)};
};

TEST_F(AudioManagerTest, CreationAppliesTheStoredSwitchesToSwitchesKeysAndSources) {
  world.Preferences().SetInt("MusicMuted", 1);
  Make();
  EXPECT_TRUE(manager->MusicMuted());
  EXPECT_TRUE(music->Mute());
  EXPECT_FALSE(manager->SFXMuted());
  EXPECT_FALSE(sfx->Mute());
  EXPECT_EQ(Key("MusicMuted"), 1);
  EXPECT_EQ(Key("SFXMuted"), 0) << "an absent key reads as 0 and is written back";
}

TEST_F(AudioManagerTest, ToggleMuteTwiceMutesThenUnmutesAndWritesOneThenZero) {
  Make();
  manager->ToggleMute(Type::Music);
  EXPECT_TRUE(manager->MusicMuted());
  EXPECT_TRUE(music->Mute());
  EXPECT_EQ(Key("MusicMuted"), 1);
  manager->ToggleMute(Type::Music);
  EXPECT_FALSE(manager->MusicMuted());
  EXPECT_FALSE(music->Mute());
  EXPECT_EQ(Key("MusicMuted"), 0);
  EXPECT_FALSE(sfx->Mute()) << "the other switch is untouched";
}

// SetSFXMuted changes the switch and its key but not the source, so the two can disagree. The
// one-second clip is still playing when Mute is called, so the final zero sample comes from muting
// and not from the clip's end.
TEST_F(AudioManagerTest, WritingTheSwitchLeavesTheSourceAudibleUntilMuteOrUnMute) {
  Make();
  platform::AudioSystem::Current().StartCapture();
  manager->SetSFXMuted(true);
  EXPECT_EQ(Key("SFXMuted"), 1);
  EXPECT_FALSE(sfx->Mute());
  manager->PlayOneShotSFX(&pop);
  world.Frame(FRAME);
  EXPECT_GT(platform::AudioSystem::Current().Captured().back(), 0.0f) << "still audible";
  manager->UnMute(Type::SFX);
  EXPECT_FALSE(manager->SFXMuted());
  EXPECT_EQ(Key("SFXMuted"), 0);
  manager->Mute(Type::SFX);
  EXPECT_TRUE(sfx->Mute());
  world.Frame(FRAME);
  EXPECT_EQ(platform::AudioSystem::Current().Captured().back(), 0.0f);
}

TEST_F(AudioManagerTest, OneShotGuardsDropEarlySameFrameAndRepeatedClipsWithoutATrace) {
  Make(0.1f, 0.5f);
  At(0.05f);
  manager->PlayOneShotSFX(&pop);
  EXPECT_EQ(sfx->OneShotsPlaying(), 0) << "too soon after the start of the run";
  EXPECT_EQ(manager->LastPlaybackTime(), 0.0f);

  At(0.2f);
  manager->PlayOneShotSFX(&pop);
  manager->PlayOneShotMusic(&chime);
  EXPECT_EQ(sfx->OneShotsPlaying(), 1);
  EXPECT_EQ(music->OneShotsPlaying(), 0) << "second in one frame, whatever its type";
  ASSERT_EQ(manager->RecentlyPlayedAudioClips().size(), 1u);
  EXPECT_EQ(manager->RecentlyPlayedAudioClips()[0].Get(), &pop);

  At(0.35f);
  manager->PlayOneShotSFX(&pop);
  EXPECT_EQ(sfx->OneShotsPlaying(), 1) << "inside its own interval";
  EXPECT_NEAR(manager->LastPlaybackTime(), 0.2f, 1e-4f) << "a dropped request moves nothing";
  manager->PlayOneShotMusic(&chime);
  EXPECT_EQ(music->OneShotsPlaying(), 1) << "another clip, past the global interval";

  At(0.69f);
  EXPECT_EQ(manager->RecentlyPlayedAudioClips().size(), 2u);
  At(0.72f);
  ASSERT_EQ(manager->RecentlyPlayedAudioClips().size(), 1u) << "pop's interval ended in real time";
  manager->PlayOneShotSFX(&pop);
  EXPECT_EQ(sfx->OneShotsPlaying(), 2);
}

// With time scale 0 game time stands still, so a guard measured in game time would keep pop in the
// list forever.
TEST_F(AudioManagerTest, GuardsRunInRealTimeWhileTheGameIsPaused) {
  Make(0.0f, 0.5f);
  platform::Time::SetTimeScale(0);
  manager->PlayOneShotSFX(&pop);
  At(0.52f);
  EXPECT_TRUE(manager->RecentlyPlayedAudioClips().empty());
}

TEST_F(AudioManagerTest, PlayOneShotWithoutAScaleUsesTheSourceVolume) {
  Make();
  platform::AudioSystem::Current().StartCapture();
  sfx->SetVolume(0.5f);
  manager->PlayOneShotSFX(&pop);
  world.Frame(FRAME);
  // The source's volume applies to its one-shots too: 0.1 x 0.5 x 0.5.
  EXPECT_FLOAT_EQ(platform::AudioSystem::Current().Captured()[0], 0.025f);
}

// Volumes of `source` at the end of each frame until the fade ends.
struct FadeTrace {
  // Parallel lists: one index means the same frame in all three.
  std::vector<float> times, volumes;
  std::vector<const AudioClip*> clips;
};

// The limit of 1000 frames makes a fade that never ends fail its test instead of hanging it. The
// result is empty if no fade is running at the call, so callers check before using back().
FadeTrace Trace(platform::World& world, AudioManager& manager, AudioSource& source, float frame) {
  FadeTrace trace;
  while (manager.IsFading() && trace.times.size() < 1000) {
    world.Frame(frame);
    trace.times.push_back(platform::Time::RealTime());
    trace.volumes.push_back(source.Volume());
    trace.clips.push_back(source.Clip());
  }
  return trace;
}

// A stopped source has nothing to fade out, so of the 1 s only the fade-in half is spent. The
// target is the volume from before the call, 0.6, although the fade first sets it to 0. No frame
// has run yet, so the last time recorded is also the fade's length.
TEST_F(AudioManagerTest, FadingAStoppedSourceStartsTheClipAtOnceAndFadesItInOverHalfTheTime) {
  Make();
  music->SetVolume(0.6f);
  manager->PlayFading(music, 1.0f, &song);
  EXPECT_TRUE(music->IsPlaying());
  EXPECT_EQ(music->Clip(), &song);
  EXPECT_EQ(music->Volume(), 0.0f);
  FadeTrace trace = Trace(world, *manager, *music, FRAME);
  ASSERT_FALSE(trace.times.empty());
  EXPECT_NEAR(trace.times.back(), 0.5f, 2 * FRAME) << "fade-in only: fadeTime / 2";
  for (std::size_t i = 1; i < trace.volumes.size(); ++i) EXPECT_GE(trace.volumes[i], trace.volumes[i - 1]);
  EXPECT_FLOAT_EQ(music->Volume(), 0.6f);
}

// A fade time of 2 s gives 1 s to each half. At volume 0.8 the fade-out clock starts at 1 - 0.8 =
// 0.2, leaving 0.8 s, and the volume is 0.8 x (1 - t), so it drops at once to about 0.64. Index 40
// is about 0.41 s in: 0.8 x (1 - 0.61) = 0.31.
TEST_F(AudioManagerTest, FadingAPlayingSourceStartsTheFadeOutClockAtOneMinusTheVolume) {
  Make();
  music->SetClip(&pop);
  // Both clips last 1 s, as long as the fade-in, so looping is what keeps the source playing to
  // the end.
  music->SetLoop(true);
  music->Play();
  music->SetVolume(0.8f);
  world.Frame(FRAME);
  const float start = platform::Time::RealTime();
  manager->PlayFading(music, 2.0f, &song);
  FadeTrace trace = Trace(world, *manager, *music, FRAME);
  // Becomes the index of the first frame that shows the new clip, or the list's size if it never
  // came, which the assertion below catches.
  std::size_t swap = 0;
  while (swap < trace.clips.size() && trace.clips[swap] != &song) ++swap;
  ASSERT_LT(swap, trace.clips.size());
  // The zero delay is a wait of its own: one frame more.
  EXPECT_NEAR(trace.times[swap] - start, 0.8f, 3 * FRAME) << "the fade-out runs from t = 0.2 to 1";
  EXPECT_LT(trace.volumes[swap - 2], 0.05f) << "faded out before the swap";
  EXPECT_NEAR(trace.volumes[40], 0.8f * (1.0f - (0.2f + trace.times[40] - start) / 1.0f), 0.02f);
  EXPECT_NEAR(trace.times.back() - trace.times[swap], 1.0f, 2 * FRAME) << "fade-in of fadeTime / 2";
  EXPECT_FLOAT_EQ(music->Volume(), 0.8f);
  EXPECT_TRUE(music->IsPlaying());
}

// Dividing by a fade time of 0 would give NaN or infinity, which could reach the volume and then
// the output, so every captured sample is checked.
TEST_F(AudioManagerTest, AZeroFadeTimeEndsAtTheVolumeWithoutNoise) {
  Make();
  platform::AudioSystem::Current().StartCapture();
  music->SetClip(&pop);
  music->Play();
  manager->PlayFading(music, 0.0f, &song, 0.0f, 0.5f);
  At(0.1f);
  EXPECT_FALSE(manager->IsFading());
  EXPECT_EQ(music->Clip(), &song);
  EXPECT_FLOAT_EQ(music->Volume(), 0.5f);
  for (float x : platform::AudioSystem::Current().Captured()) ASSERT_TRUE(std::isfinite(x));
}

// The source is at full volume, so the fade-out clock starts at 0 and takes its whole half, 0.2 s.
// The swap is due at 0.2 + 0.3 = 0.5 s and the end at 0.7 s.
TEST_F(AudioManagerTest, ADelayWaitsBetweenFadeOutAndTheNewClip) {
  Make();
  music->SetClip(&pop);
  music->SetLoop(true);
  music->Play();
  world.Frame(FRAME);
  const float start = platform::Time::RealTime();
  manager->PlayFading(music, 0.4f, &song, 0.3f, 1.0f);
  FadeTrace trace = Trace(world, *manager, *music, FRAME);
  std::size_t swap = 0;
  while (swap < trace.clips.size() && trace.clips[swap] != &song) ++swap;
  ASSERT_LT(swap, trace.clips.size());
  EXPECT_NEAR(trace.times[swap] - start, 0.2f + 0.3f, 3 * FRAME);
  EXPECT_NEAR(trace.times.back() - start, 0.2f + 0.3f + 0.2f, 4 * FRAME);
}

TEST_F(AudioManagerTest, ANewCrossFadeStopsTheRunningOneWhereItIs) {
  Make();
  manager->PlayFading(music, 2.0f, &song);
  At(0.5f);
  float reached = music->Volume();
  EXPECT_GT(reached, 0.3f);
  EXPECT_LT(reached, 0.7f);
  manager->PlayFading(sfx, 0.2f, &pop);
  At(1.5f);
  EXPECT_FLOAT_EQ(music->Volume(), reached);
  EXPECT_FLOAT_EQ(sfx->Volume(), 1.0f);
  EXPECT_FALSE(manager->IsFading());
}

// The index moves on before a clip plays, so a new pack starts with its second clip and wraps to
// the first. The changes are due at 0.3 + 1 = 1.3 s and 1.3 + 0.5 + 1 = 2.8 s, and the checks sit
// 0.02 s to either side.
TEST_F(AudioManagerTest, AnAudioPackPlaysFromIndexOneEachClipThenItsLengthAndASecond) {
  Make();
  auto pack = std::make_unique<AudioPack>();
  AudioClip first(Constant(0.5f)), second(Constant(0.3f));
  pack->audioClips = {&first, &second};
  manager->PlayAudioPack(pack.get(), Type::Music);
  EXPECT_EQ(pack->SelectedAudioClipIndex(), 1);
  EXPECT_EQ(music->OneShotsPlaying(), 1);
  At(1.28f);
  EXPECT_EQ(pack->SelectedAudioClipIndex(), 1);
  At(1.32f);
  EXPECT_EQ(pack->SelectedAudioClipIndex(), 0) << "after 0.3 s of clip and 1 s of rest";
  EXPECT_NEAR(manager->LastPlaybackTime(), 1.3f, 0.015f);
  At(2.78f);
  EXPECT_EQ(pack->SelectedAudioClipIndex(), 0);
  At(2.82f);
  EXPECT_EQ(pack->SelectedAudioClipIndex(), 1) << "after 0.5 s of clip and 1 s of rest";
}

TEST_F(AudioManagerTest, ATypeOutsideMusicAndSfxDoesNothing) {
  Make();
  // Creation has already written both keys, so they are deleted here; a key found at the end could
  // only come from one of the calls below.
  world.Preferences().DeleteAll();
  const auto bad = static_cast<Type>(2);
  manager->Mute(bad);
  manager->UnMute(bad);
  manager->ToggleMute(bad);
  manager->PlayOneShot(&pop, bad);
  manager->PlayOneShot(&pop, bad, 1.0f);
  manager->PlayFading(bad, 1.0f, &song);
  auto pack = std::make_unique<AudioPack>();
  pack->audioClips = {&song};
  manager->PlayAudioPack(pack.get(), bad);
  EXPECT_FALSE(world.Preferences().HasKey("MusicMuted"));
  EXPECT_FALSE(world.Preferences().HasKey("SFXMuted"));
  EXPECT_EQ(music->OneShotsPlaying() + sfx->OneShotsPlaying(), 0);
  EXPECT_FALSE(music->IsPlaying());
  EXPECT_FALSE(manager->IsFading());
  EXPECT_TRUE(manager->RecentlyPlayedAudioClips().empty());
  EXPECT_EQ(pack->SelectedAudioClipIndex(), 0);
  EXPECT_FALSE(manager->IsMuted(bad));
}

}  // namespace
