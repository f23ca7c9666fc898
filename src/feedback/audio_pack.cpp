/*
 * Steps a cursor through the clip list, settling the new index at either end before storing it,
 * and reads clips through a bounds check so that an empty list gives null.
 */
#include "feedback/audio_pack.h"

#include "platform/random.h"

void AudioPack::Describe(platform::FieldVisitor& visitor) {
  platform::VisitField(visitor, "defaultAudioClip", defaultAudioClip);
  platform::VisitField(visitor, "audioClips", audioClips);
}

AudioClip* AudioPack::SelectedAudioClip() const {
  // An empty pack is a designer's slip; it plays nothing rather than read past the list.
  if (selectedAudioClipIndex < 0 || selectedAudioClipIndex >= static_cast<int>(audioClips.size())) return nullptr;
  return audioClips[static_cast<std::size_t>(selectedAudioClipIndex)].Get();
}

AudioClip* AudioPack::Next(bool loop) {
  const int count = static_cast<int>(audioClips.size());
  if (count == 0) return nullptr;
  int index = selectedAudioClipIndex + 1;
  // With three clips and the cursor on 2, index becomes 3 and turns into 0 with loop or 2 without.
  if (index >= count) index = loop ? 0 : count - 1;
  selectedAudioClipIndex = index;
  return SelectedAudioClip();
}

AudioClip* AudioPack::Previous(bool loop) {
  const int count = static_cast<int>(audioClips.size());
  if (count == 0) return nullptr;
  int index = selectedAudioClipIndex - 1;
  // From 0 the index becomes -1, which turns into the last position with loop or stays at 0
  // without.
  if (index < 0) index = loop ? count - 1 : 0;
  selectedAudioClipIndex = index;
  return SelectedAudioClip();
}

AudioClip* AudioPack::GetRandom() const {
  if (audioClips.empty()) return nullptr;
  // Relies on Range leaving out its upper bound: three clips must give 0, 1 or 2.
  int index = platform::Random::Range(0, static_cast<int>(audioClips.size()));
  return audioClips[static_cast<std::size_t>(index)].Get();
}
