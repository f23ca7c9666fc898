/*
 * Turns a component's authored sound settings into commands for the current world's mixer. The
 * source itself holds only ids: a channel made when something first plays, one voice for its own
 * clip and a list of one-shot voices, with 0 meaning no channel or no voice. Setters store the
 * value and forward it only when there is an id to address, while playback queries ask the mixer
 * for the voice's status. Disabling and destroying both end in one stop of the whole channel.
 */
#include "platform/audio/audio_source.h"

#include <algorithm>

#include "platform/audio/audio_system.h"

namespace platform {
namespace {

Mixer& TheMixer() { return AudioSystem::Current().GetMixer(); }

// NaN (a fade of zero length divides by zero) counts as silence.
float Clamp01(float x) { return !(x > 0) ? 0.0f : (x > 1 ? 1.0f : x); }

}  // namespace

// The channel and voice ids are left at their defaults: with shared ids, stopping the copy would
// silence the original.
AudioSource::AudioSource(const AudioSource& other)
    : Component(other),
      clip(other.clip),
      volume(other.volume),
      mute(other.mute),
      loop(other.loop),
      playOnAwake(other.playOnAwake) {}

void AudioSource::Describe(FieldVisitor& visitor) {
  VisitField(visitor, "clip", clip);
  VisitField(visitor, "volume", volume);
  VisitField(visitor, "mute", mute);
  VisitField(visitor, "loop", loop);
  VisitField(visitor, "playOnAwake", playOnAwake);
}

ChannelId AudioSource::Channel() {
  if (channel_ == 0) channel_ = TheMixer().NewChannel();
  return channel_;
}

void AudioSource::SetVolume(float value) {
  volume = Clamp01(value);
  // Without a channel nothing can be playing, and storing is enough: Play and PlayOneShot hand
  // volume and mute over with each new voice.
  if (channel_ != 0) TheMixer().SetChannel(channel_, volume, mute);
}

void AudioSource::SetMute(bool value) {
  mute = value;
  if (channel_ != 0) TheMixer().SetChannel(channel_, volume, mute);
}

void AudioSource::SetLoop(bool value) {
  loop = value;
  if (voice_ != 0) TheMixer().SetLoop(voice_, loop);
}

void AudioSource::Play() {
  if (!IsActiveAndEnabled()) return;
  Mixer& mixer = TheMixer();
  if (voice_ != 0) mixer.Stop(voice_);
  // Cleared first, so that an empty clip handle does not leave the id of the stopped voice behind.
  voice_ = 0;
  if (AudioClip* c = clip.Get()) voice_ = mixer.Play(Channel(), c->SharedData(), 1.0f, volume, mute, loop);
}

void AudioSource::Stop() {
  if (voice_ != 0) TheMixer().Stop(voice_);
  voice_ = 0;
}

bool AudioSource::IsPlaying() const { return voice_ != 0 && TheMixer().Status(voice_).playing; }

float AudioSource::Time() const { return voice_ != 0 ? TheMixer().Status(voice_).seconds : 0.0f; }

void AudioSource::PlayOneShot(AudioClip* oneShot, float volumeScale) {
  if (!oneShot || !IsActiveAndEnabled()) return;
  Prune();
  // The scale becomes the voice's own gain and stays fixed, while the source's volume is a
  // separate factor: 0.5 at volume 0.8 sounds at 0.4, and at 0.2 after SetVolume(0.4).
  VoiceId id = TheMixer().Play(Channel(), oneShot->SharedData(), Clamp01(volumeScale), volume, mute, false);
  if (id != 0) oneShots_.push_back(id);
}

int AudioSource::OneShotsPlaying() const {
  if (oneShots_.empty()) return 0;
  const Mixer& mixer = TheMixer();
  return static_cast<int>(
      std::count_if(oneShots_.begin(), oneShots_.end(), [&](VoiceId id) { return mixer.Status(id).playing; }));
}

// Ended ids stay listed until the next one-shot or a full stop, which is why OneShotsPlaying
// counts by status and not by list size.
void AudioSource::Prune() {
  if (oneShots_.empty()) return;
  const Mixer& mixer = TheMixer();
  oneShots_.erase(
      std::remove_if(oneShots_.begin(), oneShots_.end(), [&](VoiceId id) { return !mixer.Status(id).playing; }),
      oneShots_.end());
}

void AudioSource::StopEverything() {
  // A source that never played has nothing in the mixer (and may outlive it at teardown).
  if (channel_ == 0) return;
  TheMixer().StopChannel(channel_);
  voice_ = 0;
  oneShots_.clear();
}

void AudioSource::OnEnabled() {
  if (playOnAwake) Play();
}

void AudioSource::OnDisabled() { StopEverything(); }

void AudioSource::OnDestroyed() { StopEverything(); }

}  // namespace platform
