/*
 * Checks that music keeps its turn while battle sounds are requested on every frame. The test
 * wires an audio manager and a controller by hand, raises the shared battle counters to imitate
 * events, and advances three simulated seconds. It then counts the music's starts on its own
 * source and the playbacks seen by the manager.
 */
#include "battle/game_audio_controller.h"

#include <gtest/gtest.h>

#include <memory>

#include "core/level_manager.h"
#include "platform/scene/world.h"

namespace {

constexpr float FRAME = 1.0f / 60.0f;

platform::Sound Constant(float seconds) {
  platform::Sound s;
  s.sampleRate = 48000;
  s.channels = 1;
  s.samples.assign(static_cast<std::size_t>(seconds * 48000), 0.1f);
  return s;
}

// A battle so busy that a sound is asked for every frame never silences the music.
TEST(GameAudioControllerTest, BattleSoundsEveryFrameNeverTakeTheMusicsTurn) {
  platform::World world;
  world.CreateObject("LevelManager").AddComponent<LevelManager>();
  platform::SceneObject& audioObject = world.CreateObject("Audio");
  // The object stays inactive until its sources and intervals are set, so it does not start up
  // half wired. The controller object below is built the same way.
  audioObject.SetActive(false);
  AudioSource& music = audioObject.AddComponent<AudioSource>();
  AudioSource& sfx = audioObject.AddComponent<AudioSource>();
  AudioManager& manager = audioObject.AddComponent<AudioManager>();
  manager.musicAudioSource = &music;
  manager.sfxAudioSource = &sfx;
  // The general interval of 0.015 s is shorter than a frame of about 0.0167 s, so a sound can pass
  // on each frame. A single clip needs 0.1 s, which is six frames.
  manager.allAudioMinTimeBetweenPlayback = 0.015f;
  manager.oneAudioMinTimeBetweenPlayback = 0.1f;
  audioObject.SetActive(true);

  AudioClip first(Constant(0.2f)), second(Constant(0.1f));
  auto pack = std::make_unique<AudioPack>();
  pack->audioClips = {&first, &second};
  AudioClip fall(Constant(0.05f)), split(Constant(0.05f)), hit(Constant(0.05f)), merge(Constant(0.05f)),
      push(Constant(0.05f)), pop(Constant(0.05f));
  platform::SceneObject& controllerObject = world.CreateObject("GameAudio");
  controllerObject.SetActive(false);
  auto& controller = controllerObject.AddComponent<GameAudioController>();
  controller.fallClip = &fall;
  controller.splitClip = &split;
  controller.obstacleHitClip = &hit;
  controller.mergeClip = &merge;
  controller.logPushClip = &push;
  controller.spawnClip = &pop;
  controller.musicPack = pack.get();
  controllerObject.SetActive(true);

  world.Frame(FRAME);
  LevelManager::Instance()->StartLevel();
  // The counters are shared state that the controller reads, so raising one stands for an event
  // without a real battle.
  BattleStats& stats = BattleStats::Current();
  int musicStarts = 0;
  int sfxPlayed = 0;
  float lastPlayback = 0;
  bool musicWasPlaying = false;
  for (int frame = 0; frame < 60 * 3; ++frame) {
    // Six kinds in turn: each is out of its own interval again when its turn comes.
    int* counters[] = {&stats.falls,  &stats.splits,    &stats.obstacleHits,
                       &stats.merges, &stats.logPushes, &stats.playerCharacters};
    *counters[frame % 6] += 1;
    world.Frame(FRAME);
    // A changed time means something played; several sounds within one frame would count once.
    if (manager.LastPlaybackTime() != lastPlayback) ++sfxPlayed;
    lastPlayback = manager.LastPlaybackTime();
    bool musicPlaying = music.OneShotsPlaying() > 0;
    // Only the change from silent to playing counts, so a track lasting several frames is one
    // start.
    if (musicPlaying && !musicWasPlaying) ++musicStarts;
    musicWasPlaying = musicPlaying;
  }
  // Tracks start at 0.5 s (index 1, 0.1 s long), 1.6 s and 2.8 s.
  EXPECT_EQ(musicStarts, 3);
  EXPECT_GT(sfxPlayed, 150) << "and the battle was heard nearly every frame";
}

}  // namespace
