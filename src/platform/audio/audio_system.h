// The world's audio: one mixer and the backend that pulls frames from it.
//
// With a sound card, SDL's audio thread pulls frames as the card needs them.
// Without one (headless runs, tests, CI, or SDL's dummy driver) the silent
// backend mixes on the main thread at the end of every frame, as many frames
// as the world's real clock has moved on (frame time, not wall time, so a
// headless run mixes the same samples every time). Voices, positions and
// fades then behave exactly as with a card; the mixed frames can be kept
// in memory (tests) or written to a WAV file (--audio-out). With neither,
// nobody hears them: voices only move on, and streamed music is not decoded.
//
// The card can be opened on a thread of its own (OpenDeviceInBackground), so
// that the first frames do not wait while SDL finds an audio back end. Until
// it is open nothing pulls from the mixer: what the game plays meanwhile
// waits and starts from its beginning once the card runs, a little late
// rather than lost.
//
// Made on first use in each world and destroyed with it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio_stats.h"
#include "platform/audio/mixer.h"
#include "platform/audio/wav_writer.h"
#include "platform/scene/world.h"

namespace platform {

class AudioDevice;

class AudioSystem final : public FrameSystem, public overlay::AudioStatsSource {
 public:
  // Registers with the current world. Use Current() rather than making one.
  AudioSystem();
  ~AudioSystem() override;
  AudioSystem(const AudioSystem&) = delete;
  AudioSystem& operator=(const AudioSystem&) = delete;

  static AudioSystem& Current();

  Mixer& GetMixer() { return *mixer_; }

  // Plays through the sound card. False, with the reason, when there is no
  // card or SDL's driver is the dummy one; the silent backend then goes on.
  bool OpenDevice(std::string& error);
  // OpenDevice on another thread; the frames go on meanwhile. When no card
  // opens, `failed` is told why at the end of a frame on this thread, and the
  // silent backend takes over from then. In the browser it opens at once.
  void OpenDeviceInBackground(std::function<void(const std::string& error)> failed);
  // Waits for an opening under way, then closes the card.
  void CloseDevice();
  bool HasDevice() const { return device_ != nullptr; }
  bool DeviceOpening() const { return opening_ != nullptr; }

  // Silent backend: keeps every frame mixed from now on (interleaved stereo).
  void StartCapture();
  const std::vector<float>& Captured() const { return captured_; }
  void ClearCapture() { captured_.clear(); }
  // Silent backend: writes every frame mixed from now on to a WAV file.
  bool WriteToFile(const std::string& path, std::string& error);
  // Completes the file and puts it in place; false (with the file and the
  // reason) if writing failed. A file never closed is removed with the world.
  bool CloseFile(std::string* error = nullptr);
  // True once a write to the file has failed.
  bool FileFailed() const { return file_.Failed(); }

  void OnPhase(FramePhase phase, float dt) override;
  // The performance overlay's audio line: what the mixer plays through the card, or that there is none.
  bool ReadAudioStats(overlay::AudioStats& out) const override;

 private:
  void MixSilent();
  // Tells the mixer whether anything will hear what it mixes.
  void UpdateHeard();
  struct Opening;
  // Takes the result of a background opening (waiting for it); `report`: tell its failure.
  void FinishOpening(bool report);

  World* world_;
  std::shared_ptr<Mixer> mixer_;
  std::unique_ptr<AudioDevice> device_;
  std::unique_ptr<Opening> opening_;
  double startRealTime_ = 0;
  std::uint64_t framesMixed_ = 0;
  bool capturing_ = false;
  std::vector<float> captured_;
  std::vector<float> block_;
  WavWriter file_;
};

}  // namespace platform
