// The scene's one sound player: a music source and an effects source, a
// mute switch for each kept in the preference store, one-shots held back
// when they come too close together, a cross-fade of a source to a new
// clip, and audio packs played as an endless sequence.
//
// Every wait here is in real time: pausing the game (time scale 0) does not
// stop music or lengthen the guards. Game code and screen controls call it;
// it calls nothing back.
#pragma once

#include <vector>

#include "core/scene_singleton.h"
#include "feedback/audio_pack.h"
#include "platform/audio/audio_source.h"
#include "platform/scene/routine.h"

using AudioSource = platform::AudioSource;

class AudioManager : public Hypercasual::Core::SceneSingleton<AudioManager> {
 public:
  enum class AudioType { Music = 0, SFX = 1 };

  static constexpr const char* MUSIC_MUTED_KEY = "MusicMuted";
  static constexpr const char* SFX_MUTED_KEY = "SFXMuted";

  // Authored.
  platform::Handle<AudioSource> musicAudioSource;  // plays music
  platform::Handle<AudioSource> sfxAudioSource;    // plays sound effects
  // Least real seconds between any two one-shots, of either type. Default 0.
  float allAudioMinTimeBetweenPlayback = 0;
  // Least real seconds before the same clip may play again as a one-shot. Default 0.
  float oneAudioMinTimeBetweenPlayback = 0;

  // Writing stores the switch and its preference key; the source is left as it is.
  bool MusicMuted() const { return musicMuted; }
  void SetMusicMuted(bool value);
  bool SFXMuted() const { return sfxMuted; }
  void SetSFXMuted(bool value);
  // The switch of `type`; false for a type that is neither.
  bool IsMuted(AudioType type) const;

  // Set the switch (and its key), then the source's mute flag to match.
  void Mute(AudioType type);
  void UnMute(AudioType type);
  void ToggleMute(AudioType type);
  void MuteMusic() { Mute(AudioType::Music); }
  void UnMuteMusic() { UnMute(AudioType::Music); }
  void MuteSFX() { Mute(AudioType::SFX); }
  void UnMuteSFX() { UnMute(AudioType::SFX); }

  // Plays `clip` once over what the type's source plays, at volumeScale,
  // unless a one-shot played less than allAudioMinTimeBetweenPlayback ago
  // or this clip is inside its own interval. A dropped request leaves no trace.
  void PlayOneShot(AudioClip* clip, AudioType type, float volumeScale);
  // volumeScale: the current volume of the type's source.
  void PlayOneShot(AudioClip* clip, AudioType type);
  void PlayOneShotMusic(AudioClip* clip) { PlayOneShot(clip, AudioType::Music); }
  void PlayOneShotSFX(AudioClip* clip) { PlayOneShot(clip, AudioType::SFX); }

  // Cross-fades `source` to `clip` over fadeTime (> 0) real seconds: half
  // fading out (skipped when the source is not playing), a pause of
  // delayTime, half fading in to volumeScale. A new cross-fade, on any
  // source, stops the running one where it is.
  void PlayFading(AudioSource* source, float fadeTime, AudioClip* clip, float delayTime, float volumeScale);
  void PlayFading(AudioSource* source, float fadeTime, AudioClip* clip, float delayTime);
  void PlayFading(AudioSource* source, float fadeTime, AudioClip* clip);
  void PlayFading(AudioType type, float fadeTime, AudioClip* clip);

  // Plays the pack's clips one after another as one-shots of `type`, each
  // followed by a second of silence, for as long as the manager lives. Each
  // call starts another sequence.
  void PlayAudioPack(AudioPack* pack, AudioType type);

  // Clips inside their per-clip interval, oldest first.
  const std::vector<platform::Handle<AudioClip>>& RecentlyPlayedAudioClips() const { return recentlyPlayedAudioClips; }
  // Real time of the last one-shot played.
  float LastPlaybackTime() const { return lastPlaybackTime; }
  bool IsFading() const { return _playFadingProcess.Running(); }

  void Describe(platform::FieldVisitor& visitor) override;

 protected:
  void OnCreated() override;

 private:
  AudioSource* SourceOf(AudioType type) const;
  bool Recent(const AudioClip* clip) const;
  platform::Routine RestrictClip(platform::Handle<AudioClip> clip);
  platform::Routine Fade(platform::Handle<AudioSource> source, float fadeTime, platform::Handle<AudioClip> clip,
                         float delayTime, float volumeScale);
  platform::Routine Sequence(platform::Handle<AudioPack> pack, AudioType type);

  bool musicMuted = false;
  bool sfxMuted = false;
  std::vector<platform::Handle<AudioClip>> recentlyPlayedAudioClips;
  float lastPlaybackTime = 0;
  platform::RoutineHandle _playFadingProcess;
};
