/*
 * Feeds the sound card from a shared Mixer: SDL's audio thread pulls each block through Callback,
 * which holds only a raw pointer. Open and Close take SDL's start lock, and both tear down through
 * Stop.
 */
#include "platform/audio/audio_device.h"

#include <SDL.h>

#include <cstring>
#include <mutex>

#include "platform/device/sdl_start_lock.h"

namespace platform {
namespace {

// 1024 frames is 21 ms: short enough for a tap's pop, long enough for a slow machine.
constexpr int DEVICE_FRAMES = 1024;

void Callback(void* user, Uint8* stream, int bytes) {
  auto* mixer = static_cast<Mixer*>(user);
  // SDL counts bytes, Render counts frames: 8192 bytes at 8 per stereo float frame give 1024.
  mixer->Render(reinterpret_cast<float*>(stream), bytes / static_cast<int>(sizeof(float) * Mixer::CHANNELS));
}

}  // namespace

AudioDevice::~AudioDevice() { Close(); }

bool AudioDevice::Open(std::shared_ptr<Mixer> mixer, std::string& error) {
  // Must precede the lock below, because Close takes the same non-recursive mutex.
  Close();
  // Held to the end: opening the device starts SDL's audio thread and may set hints.
  std::lock_guard<std::mutex> hold(SdlStartLock());
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = std::string("no audio: ") + SDL_GetError();
    return false;
  }
  // Set before the later failure exits, so Stop balances the init.
  sdlStarted_ = true;
  const char* driver = SDL_GetCurrentAudioDriver();
  if (!driver || std::strcmp(driver, "dummy") == 0) {
    error = "no audio device (SDL's dummy audio driver)";
    Stop();
    return false;
  }
  SDL_AudioSpec want{};
  want.freq = Mixer::SAMPLE_RATE;
  want.format = AUDIO_F32SYS;
  want.channels = Mixer::CHANNELS;
  want.samples = DEVICE_FRAMES;
  want.callback = &Callback;
  want.userdata = mixer.get();
  SDL_AudioSpec have{};
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (device_ == 0) {
    error = std::string("cannot open the audio device: ") + SDL_GetError();
    Stop();
    return false;
  }
  mixer_ = std::move(mixer);
  // Devices open paused, so mixer_ already owns the mixer when callbacks begin.
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

void AudioDevice::Close() {
  std::lock_guard<std::mutex> hold(SdlStartLock());
  Stop();
}

void AudioDevice::Stop() {
  // Closed before the mixer is released, since a running callback still uses it.
  if (device_ != 0) SDL_CloseAudioDevice(device_);
  device_ = 0;
  mixer_.reset();
  if (sdlStarted_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  sdlStarted_ = false;
}

}  // namespace platform
