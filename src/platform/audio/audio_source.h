// An audio source: a component that plays clips through the world's mixer.
// It has one clip of its own (Play, Stop, looping) and any number of
// one-shots laid over it (PlayOneShot), all at the source's volume and
// silenced by its mute. IsPlaying and Time follow what the mixer has
// really mixed: a clip stops playing when its last frame has gone out.
//
// Disabling or destroying the source stops everything it plays. A copy
// (template instance) keeps the authored values and plays nothing.
#pragma once

#include <vector>

#include "platform/assets/asset_database.h"
#include "platform/audio/mixer.h"
#include "platform/scene/component.h"

namespace platform {

// Clips are the sound assets of the asset folder (.ogg or .wav files).
using AudioClip = SoundAsset;

class AudioSource : public Component {
 public:
  AudioSource() = default;
  AudioSource(const AudioSource& other);
  AudioSource& operator=(const AudioSource&) = delete;

  AudioClip* Clip() const { return clip.Get(); }
  // Takes effect at the next Play; what plays goes on.
  void SetClip(AudioClip* value) { clip = value; }
  float Volume() const { return volume; }
  // 0..1; also changes what is playing, one-shots included.
  void SetVolume(float value);
  bool Mute() const { return mute; }
  void SetMute(bool value);
  bool Loop() const { return loop; }
  void SetLoop(bool value);

  // Starts the clip from its beginning (restarting it if it plays).
  void Play();
  // Stops the clip; one-shots play on.
  void Stop();
  // Whether the clip (not a one-shot) is playing.
  bool IsPlaying() const;
  // Seconds into the playing clip; 0 when it is not playing.
  float Time() const;
  // Plays `clip` once over whatever the source plays, at volumeScale (0..1) times the source's volume.
  void PlayOneShot(AudioClip* oneShot, float volumeScale = 1.0f);
  // One-shots still playing.
  int OneShotsPlaying() const;

  void Describe(FieldVisitor& visitor) override;

 protected:
  void OnEnabled() override;
  void OnDisabled() override;
  void OnDestroyed() override;

 private:
  ChannelId Channel();
  void StopEverything();
  void Prune();

  // Authored.
  Handle<AudioClip> clip;
  float volume = 1;  // 0..1
  bool mute = false;
  bool loop = false;
  bool playOnAwake = false;  // plays the clip each time the source is enabled

  // Engine state.
  ChannelId channel_ = 0;
  VoiceId voice_ = 0;
  std::vector<VoiceId> oneShots_;
};

}  // namespace platform
