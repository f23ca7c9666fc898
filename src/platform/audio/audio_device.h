// The sound card, through SDL: 48 kHz stereo float, the mixer's own format
// (SDL converts if the card wants another). The callback runs on SDL's
// audio thread and only calls Mixer::Render.
#pragma once

#include <memory>
#include <string>

#include "platform/audio/mixer.h"

namespace platform {

class AudioDevice {
 public:
  AudioDevice() = default;
  ~AudioDevice();
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;

  // False, with the reason, when no card opens or the driver is SDL's dummy one.
  bool Open(std::shared_ptr<Mixer> mixer, std::string& error);
  // Waits for a running callback to return; the mixer is then free.
  void Close();

 private:
  // Close, with SDL's start lock held.
  void Stop();

  std::shared_ptr<Mixer> mixer_;
  unsigned device_ = 0;
  bool sdlStarted_ = false;
};

}  // namespace platform
