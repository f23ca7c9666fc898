#include "platform/audio/audio_system.h"

#include <atomic>
#include <cmath>
#include <thread>

#include "platform/audio/audio_device.h"

namespace platform {
namespace {

// The silent backend mixes in blocks of this many frames, as a card would.
constexpr int SILENT_BLOCK_FRAMES = 1024;

}  // namespace

struct AudioSystem::Opening {
  std::unique_ptr<AudioDevice> device = std::make_unique<AudioDevice>();
  std::string error;
  bool opened = false;
  std::atomic<bool> done{false};
  std::function<void(const std::string&)> failed;
  std::thread thread;
};

AudioSystem::AudioSystem()
    : world_(&World::Current()), mixer_(std::make_shared<Mixer>()), startRealTime_(world_->RealTime()) {
  block_.resize(static_cast<std::size_t>(SILENT_BLOCK_FRAMES) * Mixer::CHANNELS);
  UpdateHeard();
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
  FinishOpening(false);
  auto device = std::make_unique<AudioDevice>();
  if (!device->Open(mixer_, error)) return false;
  device_ = std::move(device);
  UpdateHeard();
  return true;
}

void AudioSystem::OpenDeviceInBackground(std::function<void(const std::string& error)> failed) {
#ifdef __EMSCRIPTEN__
  // No threads in the page; opening the page's audio is quick.
  std::string error;
  if (!OpenDevice(error) && failed) failed(error);
#else
  FinishOpening(false);
  CloseDevice();
  auto opening = std::make_unique<Opening>();
  opening->failed = std::move(failed);
  Opening* o = opening.get();
  // The mixer's audio side is not touched until the card's callback starts,
  // and nothing else pulls from the mixer while the card opens.
  o->thread = std::thread([o, mixer = mixer_] {
    o->opened = o->device->Open(mixer, o->error);
    o->done.store(true, std::memory_order_release);
  });
  opening_ = std::move(opening);
  UpdateHeard();
#endif
}

void AudioSystem::FinishOpening(bool report) {
  if (!opening_) return;
  std::unique_ptr<Opening> o = std::move(opening_);
  o->thread.join();
  if (o->opened) {
    device_ = std::move(o->device);
    return;
  }
  // The silent backend takes over from here: what was played meanwhile
  // starts now, as it would have on the card.
  startRealTime_ = world_->RealTime();
  framesMixed_ = 0;
  UpdateHeard();
  if (report && o->failed) o->failed(o->error);
}

void AudioSystem::CloseDevice() {
  FinishOpening(false);
  if (!device_) return;
  device_->Close();
  device_.reset();
  // The silent backend takes over from here, not from the world's start.
  startRealTime_ = world_->RealTime();
  framesMixed_ = 0;
  UpdateHeard();
}

void AudioSystem::UpdateHeard() { mixer_->SetHeard(device_ || opening_ || capturing_ || file_.IsOpen()); }

void AudioSystem::StartCapture() {
  capturing_ = true;
  UpdateHeard();
}

bool AudioSystem::WriteToFile(const std::string& path, std::string& error) {
  const bool opened = file_.Open(path, Mixer::SAMPLE_RATE, Mixer::CHANNELS, error);
  UpdateHeard();
  return opened;
}

bool AudioSystem::CloseFile(std::string* error) {
  const bool closed = file_.Close(error);
  UpdateHeard();
  return closed;
}

void AudioSystem::MixSilent() {
  auto due = static_cast<std::uint64_t>(std::llround((world_->RealTime() - startRealTime_) * Mixer::SAMPLE_RATE));
  // Unheard, the voices only move on: the sums cost most of the mixing.
  const bool heard = capturing_ || file_.IsOpen();
  while (framesMixed_ < due) {
    int frames = static_cast<int>(std::min<std::uint64_t>(due - framesMixed_, SILENT_BLOCK_FRAMES));
    // Streams never run dry here: a block is far shorter than their lead.
    // Unheard, this decodes nothing.
    mixer_->Feed();
    mixer_->Render(heard ? block_.data() : nullptr, frames);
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
  if (opening_ && opening_->done.load(std::memory_order_acquire)) FinishOpening(true);
  if (device_ || opening_) {
    // Decoded ahead while the card opens too, so a stream starts full.
    mixer_->Feed();
  } else {
    MixSilent();
  }
  mixer_->Collect();
}

}  // namespace platform
