// An audio pack: an ordered list of clips (a music playlist, a set of
// variations of one sound) with a cursor. Authored as a data asset; the
// cursor starts at 0 each time the asset is loaded.
#pragma once

#include <vector>

#include "platform/audio/audio_source.h"
#include "platform/scene/data_asset.h"

using AudioClip = platform::AudioClip;

class AudioPack : public platform::DataAsset {
 public:
  // Authored.
  platform::Handle<AudioClip> defaultAudioClip;         // read through DefaultAudioClip only
  std::vector<platform::Handle<AudioClip>> audioClips;  // in order; at least one

  AudioClip* DefaultAudioClip() const { return defaultAudioClip.Get(); }
  const std::vector<platform::Handle<AudioClip>>& Clips() const { return audioClips; }
  int SelectedAudioClipIndex() const { return selectedAudioClipIndex; }

  // The clip at the cursor; null for an empty pack.
  AudioClip* SelectedAudioClip() const;
  // Moves the cursor on by one, wrapping after the last clip with `loop`,
  // staying on the last without; returns the clip there.
  AudioClip* Next(bool loop = true);
  // Moves the cursor back by one, wrapping from the first to the last with
  // `loop`, staying on the first without; returns the clip there.
  AudioClip* Previous(bool loop = true);
  // A clip drawn uniformly from the pack; the cursor stays.
  AudioClip* GetRandom() const;
  void Reset() { selectedAudioClipIndex = 0; }

  void Describe(platform::FieldVisitor& visitor) override;

 private:
  int selectedAudioClipIndex = 0;
};
