// The audio figures the performance overlay shows, from whatever mixes the
// sound. The mixer registers itself while it runs; with none registered the
// overlay shows no audio line, and with no sound device open it says so
// instead of figures.
#pragma once

namespace platform::overlay {

struct AudioStats {
  int voicesPlaying = 0;
  // 0..1 (more when overrunning): the share of the device's time for a
  // block of sound spent mixing it.
  float mixerLoad = 0;
  // False: no sound device is open, so nothing is heard and the figures
  // above say nothing.
  bool deviceOpen = true;
};

class AudioStatsSource {
 public:
  virtual ~AudioStatsSource() = default;
  // Called on the main thread, a few times a second while the overlay shows.
  // False when there is nothing to report.
  virtual bool ReadAudioStats(AudioStats& out) const = 0;
};

// One source for the process; null removes it. Not owned: a source clears
// itself before it goes.
void SetAudioStatsSource(const AudioStatsSource* source);
const AudioStatsSource* GetAudioStatsSource();

}  // namespace platform::overlay
