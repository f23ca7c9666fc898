/*
 * Plays sounds through two audio sources, one for music and one for effects, and keeps a stored
 * mute switch for each. One-shots must pass two limits in real time, one shared by all clips and
 * one for each clip. Fades and audio packs run as routines over many frames: a new fade replaces
 * the running one, while packs send their clips through PlayOneShot and so obey the same limits.
 */
#include "feedback/audio_manager.h"

#include <algorithm>

#include "platform/scene/time.h"
#include "platform/scene/world.h"

namespace {

// True for the two types that have a source and a stored switch; for any other value the calls
// below return without effect.
bool Known(AudioManager::AudioType type) {
  return type == AudioManager::AudioType::Music || type == AudioManager::AudioType::SFX;
}

void StoreSwitch(const char* key, bool muted) { platform::World::Current().Preferences().SetInt(key, muted ? 1 : 0); }

}  // namespace

void AudioManager::Describe(platform::FieldVisitor& visitor) {
  platform::VisitField(visitor, "musicAudioSource", musicAudioSource);
  platform::VisitField(visitor, "sfxAudioSource", sfxAudioSource);
  platform::VisitField(visitor, "allAudioMinTimeBetweenPlayback", allAudioMinTimeBetweenPlayback);
  platform::VisitField(visitor, "oneAudioMinTimeBetweenPlayback", oneAudioMinTimeBetweenPlayback);
}

void AudioManager::OnCreated() {
  SceneSingleton::OnCreated();
  platform::PreferenceStore& prefs = platform::World::Current().Preferences();
  // Going through Mute and UnMute brings the source's own flag in line with the stored switch. An
  // absent value, or one other than 1, counts as unmuted and is written back as 0.
  if (prefs.GetInt(MUSIC_MUTED_KEY, 0) == 1) {
    Mute(AudioType::Music);
  } else {
    UnMute(AudioType::Music);
  }
  if (prefs.GetInt(SFX_MUTED_KEY, 0) == 1) {
    Mute(AudioType::SFX);
  } else {
    UnMute(AudioType::SFX);
  }
}

// --- Mute switches

void AudioManager::SetMusicMuted(bool value) {
  musicMuted = value;
  StoreSwitch(MUSIC_MUTED_KEY, value);
}

void AudioManager::SetSFXMuted(bool value) {
  sfxMuted = value;
  StoreSwitch(SFX_MUTED_KEY, value);
}

bool AudioManager::IsMuted(AudioType type) const {
  if (type == AudioType::Music) return musicMuted;
  if (type == AudioType::SFX) return sfxMuted;
  return false;
}

AudioSource* AudioManager::SourceOf(AudioType type) const {
  if (type == AudioType::Music) return musicAudioSource.Get();
  if (type == AudioType::SFX) return sfxAudioSource.Get();
  return nullptr;
}

void AudioManager::Mute(AudioType type) {
  if (!Known(type)) return;
  type == AudioType::Music ? SetMusicMuted(true) : SetSFXMuted(true);
  // The switch above is stored even when no source is set.
  if (AudioSource* source = SourceOf(type)) source->SetMute(true);
}

void AudioManager::UnMute(AudioType type) {
  if (!Known(type)) return;
  type == AudioType::Music ? SetMusicMuted(false) : SetSFXMuted(false);
  if (AudioSource* source = SourceOf(type)) source->SetMute(false);
}

void AudioManager::ToggleMute(AudioType type) {
  if (!Known(type)) return;
  if (IsMuted(type)) {
    UnMute(type);
  } else {
    Mute(type);
  }
}

// --- One-shots

bool AudioManager::Recent(const AudioClip* clip) const {
  return std::any_of(recentlyPlayedAudioClips.begin(), recentlyPlayedAudioClips.end(),
                     [clip](const platform::Handle<AudioClip>& c) { return c.Get() == clip; });
}

// Drops the call, without queueing it, when it comes too soon. If allAudioMinTimeBetweenPlayback
// were 0.5 and a clip played at 10.0, a call at 10.25 would be dropped and one at 10.5 would pass
// this first limit. Both types share that clock, and a dropped call does not move it.
void AudioManager::PlayOneShot(AudioClip* clip, AudioType type, float volumeScale) {
  if (!Known(type) || !clip) return;
  const float now = platform::Time::RealTime();
  if (now - lastPlaybackTime < allAudioMinTimeBetweenPlayback) return;
  if (Recent(clip)) return;
  lastPlaybackTime = now;
  if (AudioSource* source = SourceOf(type)) source->PlayOneShot(clip, volumeScale);
  StartRoutine(RestrictClip(clip));
}

void AudioManager::PlayOneShot(AudioClip* clip, AudioType type) {
  AudioSource* source = SourceOf(type);
  if (!source) return;
  // Without a scale of its own, the call uses the source's volume at this moment.
  PlayOneShot(clip, type, source->Volume());
}

platform::Routine AudioManager::RestrictClip(platform::Handle<AudioClip> clip) {
  recentlyPlayedAudioClips.push_back(clip);
  co_await platform::WaitRealSeconds{oneAudioMinTimeBetweenPlayback};
  // Other clips may have come and gone during the wait, so the entry is looked up again instead of
  // being remembered by position.
  auto it = std::find(recentlyPlayedAudioClips.begin(), recentlyPlayedAudioClips.end(), clip);
  if (it != recentlyPlayedAudioClips.end()) recentlyPlayedAudioClips.erase(it);
}

// --- Cross-fades

void AudioManager::PlayFading(AudioSource* source, float fadeTime, AudioClip* clip, float delayTime,
                              float volumeScale) {
  if (!source) return;
  // Two fades would both write the volume, so the running one is stopped, even if it belongs to
  // another source. On the same source the new fade continues from the volume reached.
  if (_playFadingProcess.Running()) StopRoutine(_playFadingProcess);
  _playFadingProcess = StartRoutine(Fade(source, fadeTime, clip, delayTime, volumeScale));
}

void AudioManager::PlayFading(AudioSource* source, float fadeTime, AudioClip* clip, float delayTime) {
  if (!source) return;
  PlayFading(source, fadeTime, clip, delayTime, source->Volume());
}

void AudioManager::PlayFading(AudioSource* source, float fadeTime, AudioClip* clip) {
  if (!source) return;
  PlayFading(source, fadeTime, clip, 0.0f, source->Volume());
}

void AudioManager::PlayFading(AudioType type, float fadeTime, AudioClip* clip) {
  if (!Known(type)) return;
  PlayFading(SourceOf(type), fadeTime, clip);
}

platform::Routine AudioManager::Fade(platform::Handle<AudioSource> source, float fadeTime,
                                     platform::Handle<AudioClip> clip, float delayTime, float volumeScale) {
  // Each direction gets half of fadeTime. With fadeTime 2 and volumeScale 0.75, half is 1 and t
  // starts at 0.25, so fading out lasts about 0.75 seconds and fading in about 1.
  const float half = fadeTime * 0.5f;
  // The fade-out's clock starts at 1 - volumeScale, so a quieter target fades out for less time.
  float t = 1.0f - volumeScale;
  if (!source) co_return;
  // A source that is not playing skips the fade-out and the delay.
  if (source->IsPlaying()) {
    const float startVolume = source->Volume();
    while (t <= half) {
      source->SetVolume(startVolume * (1.0f - std::clamp(t / half, 0.0f, 1.0f)));
      t += platform::Time::UnscaledDeltaTime();
      co_await platform::NextFrame{};
      // The source can be destroyed during a wait, so its handle is tested after each one before
      // it is used.
      if (!source) co_return;
    }
    co_await platform::WaitRealSeconds{delayTime};
    if (!source) co_return;
  }
  source->Stop();
  source->SetClip(clip.Get());
  source->Play();
  // With a positive fadeTime the first step sets volume 0 in the same frame as Play, so the new
  // clip starts silent.
  t = 0;
  while (t <= half) {
    source->SetVolume(volumeScale * t / half);
    t += platform::Time::UnscaledDeltaTime();
    co_await platform::NextFrame{};
    if (!source) co_return;
  }
  // The last step usually stops short of the target: t = 0.98 with half = 1 gives 98 percent of
  // it. This sets the exact volume.
  source->SetVolume(volumeScale);
}

// --- Audio packs

void AudioManager::PlayAudioPack(AudioPack* pack, AudioType type) {
  if (!Known(type) || !pack) return;
  StartRoutine(Sequence(pack, type));
}

// Plays the pack's clips in turn until the pack is gone. The handle is tested each round because
// the pack can be destroyed during the wait.
platform::Routine AudioManager::Sequence(platform::Handle<AudioPack> pack, AudioType type) {
  for (;;) {
    if (!pack) co_return;
    AudioClip* clip = pack->Next(true);
    // A null clip or one refused by the limits is not retried; the round still waits below.
    PlayOneShot(clip, type);
    // Seconds of the clip at the cursor, which another caller may have moved meanwhile.
    AudioClip* selected = pack->SelectedAudioClip();
    // A clip of 3 seconds gives a wait of 4. The added second also keeps the loop from spinning
    // without a pause when no clip is selected.
    co_await platform::WaitRealSeconds{(selected ? selected->Length() : 0.0f) + 1.0f};
  }
}
