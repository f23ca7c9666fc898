#include "platform/audio/audio_system.h"

#include <cmath>

#include "platform/audio/audio_device.h"

namespace platform {
namespace {

// The silent backend mixes in blocks of this many frames, as a card would.
constexpr int SILENT_BLOCK_FRAMES = 1024;

}  // namespace

AudioSystem::AudioSystem()
    : world_(&World::Current()), mixer_(std::make_shared<Mixer>()), startRealTime_(world_->RealTime()) {
  block_.resize(static_cast<std::size_t>(SILENT_BLOCK_FRAMES) * Mixer::CHANNELS);
  world_->AddSystem(this);
  overlay::SetAudioStatsSource(this);
}

AudioSystem::~AudioSystem() {
  if (overlay::GetAudioStatsSource() == this) overlay::SetAudioStatsSource(nullptr);
  CloseDevice();
  // Never closed: the run did not complete it.
  file_.Discard();
  world_->RemoveSystem(this);
}

bool AudioSystem::ReadAudioStats(overlay::AudioStats& out) const {
  out = {};
  // Without a card the figures describe mixing nobody hears; the overlay says so.
  out.deviceOpen = HasDevice();
  const MixerStats stats = mixer_->Stats();
  out.voicesPlaying = stats.voicesPlaying;
  out.mixerLoad = stats.load;
  return true;
}

AudioSystem& AudioSystem::Current() { return World::Current().Statics<AudioSystem>(); }

bool AudioSystem::OpenDevice(std::string& error) {
  auto device = std::make_unique<AudioDevice>();
  if (!device->Open(mixer_, error)) return false;
  device_ = std::move(device);
  return true;
}

void AudioSystem::CloseDevice() {
  if (!device_) return;
  device_->Close();
  device_.reset();
  // The silent backend takes over from here, not from the world's start.
  startRealTime_ = world_->RealTime();
  framesMixed_ = 0;
}

void AudioSystem::StartCapture() { capturing_ = true; }

bool AudioSystem::WriteToFile(const std::string& path, std::string& error) {
  return file_.Open(path, Mixer::SAMPLE_RATE, Mixer::CHANNELS, error);
}

bool AudioSystem::CloseFile(std::string* error) { return file_.Close(error); }

void AudioSystem::MixSilent() {
  auto due = static_cast<std::uint64_t>(std::llround((world_->RealTime() - startRealTime_) * Mixer::SAMPLE_RATE));
  while (framesMixed_ < due) {
    int frames = static_cast<int>(std::min<std::uint64_t>(due - framesMixed_, SILENT_BLOCK_FRAMES));
    // Streams never run dry here: a block is far shorter than their lead.
    mixer_->Feed();
    mixer_->Render(block_.data(), frames);
    const std::size_t count = static_cast<std::size_t>(frames) * Mixer::CHANNELS;
    if (capturing_)
      captured_.insert(captured_.end(), block_.begin(), block_.begin() + static_cast<std::ptrdiff_t>(count));
    if (file_.IsOpen()) file_.Append(block_.data(), count);
    framesMixed_ += static_cast<std::uint64_t>(frames);
  }
}

void AudioSystem::OnPhase(FramePhase phase, float dt) {
  (void)dt;
  if (phase != FramePhase::EndOfFrame) return;
  if (device_) {
    mixer_->Feed();
  } else {
    MixSilent();
  }
  mixer_->Collect();
}

}  // namespace platform
