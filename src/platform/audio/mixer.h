// The mixer: every sound the game plays, summed into one 48 kHz stereo float
// stream. The main thread starts and stops voices and changes their
// channels; the backend (the sound card's thread, or the silent backend on
// the main thread) pulls mixed frames with Render.
//
// The two sides meet at one mutex that each holds only to swap a command
// list or copy a small status table, so the audio thread never waits on
// game code. The audio thread neither allocates nor frees: the main side
// keeps each clip's samples alive until the voice playing them is reported
// ended.
//
// A voice plays one clip on a channel (one audio source): its gain is the
// voice's own scale times the channel's volume, 0 while the channel is
// muted. Clips at other rates are resampled (linear), mono clips go to both
// sides, and the sum goes through a soft clip that leaves everything below
// KNEE untouched and never passes full scale. At most VoiceLimit() voices
// play at once: a new one replaces the quietest playing (the oldest among
// equals), or is dropped if it would be the quietest itself.
//
// A streamed clip (Sound::Streamed) is decoded as it plays: each of its
// voices has a SoundStream that the main side fills ahead (Feed) and the
// mixer reads. Running dry (the main thread held up for longer than the
// stream's lead) holds the voice where it is, silent, until frames come.
// While nobody hears the mixer (SetHeard), streams are neither decoded nor
// read: their voices move on by position, and once heard again each is
// decoded on from where its voice is.
//
// Costs: about 3 multiply-adds per voice per output sample; on the main side
// the commands it sends and the decoding of streamed clips.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "platform/audio/sound_stream.h"
#include "platform/formats/sound.h"

namespace platform {

using VoiceId = std::uint32_t;    // 0: no voice
using ChannelId = std::uint32_t;  // 0: no channel

struct VoiceStatus {
  bool playing = false;
  float seconds = 0;  // position in the clip
};

struct MixerStats {
  int voicesPlaying = 0;
  int voicesDropped = 0;  // by the voice cap, since the mixer was made
  float load = 0;         // mixing time / audio time, smoothed; 0.01 is 1 % of a core
  std::uint64_t framesMixed = 0;
};

class Mixer {
 public:
  static constexpr int SAMPLE_RATE = 48000;  // frames per second
  static constexpr int CHANNELS = 2;         // interleaved, left first
  static constexpr int MAX_VOICES = 64;
  static constexpr int DEFAULT_VOICE_LIMIT = 32;
  // Output below this is passed unchanged; above it the soft clip bends toward 1.
  static constexpr float KNEE = 0.8f;
  // Frames over which a change of gain (volume, mute) is ramped, against clicks.
  static constexpr int GAIN_RAMP_FRAMES = 96;

  Mixer();
  Mixer(const Mixer&) = delete;
  Mixer& operator=(const Mixer&) = delete;

  // --- Main thread
  ChannelId NewChannel();
  // Starts `clip` on `channel` at `gain` (0..1) with the channel's `volume`
  // and `mute`. The voice counts as playing at once; it ends when the mixer
  // has mixed its last frame (never, while looping) or when stopped.
  VoiceId Play(ChannelId channel, std::shared_ptr<const Sound> clip, float gain, float volume, bool mute, bool loop);
  void Stop(VoiceId voice);
  void StopChannel(ChannelId channel);
  void SetChannel(ChannelId channel, float volume, bool mute);
  void SetLoop(VoiceId voice, bool loop);
  // What the mixer has really mixed of the voice so far.
  VoiceStatus Status(VoiceId voice) const;
  // 1..MAX_VOICES.
  void SetVoiceLimit(int limit);
  int VoiceLimit() const { return voiceLimit_; }
  MixerStats Stats() const;
  // Lets go of the samples of voices that have ended. Once a frame.
  void Collect();
  // Decodes ahead for the streamed voices. Once a frame, and before each
  // block when the main thread mixes. Nothing while unheard.
  void Feed();
  // Unheard, Render is given no output and streamed clips are not decoded
  // (at Play or Feed). Heard when made.
  void SetHeard(bool heard) { heard_ = heard; }
  // Frames decoded for streamed voices since the mixer was made.
  std::uint64_t StreamedFramesDecoded() const { return framesDecoded_; }

  // --- Audio side
  // Writes `frames` interleaved stereo frames to `out`. With a null `out`
  // (nobody listens) the voices move on, fade and end exactly as if mixed,
  // but nothing is summed.
  void Render(float* out, int frames);

  // The soft clip applied to every output sample.
  static float SoftClip(float x);

 private:
  enum class Op : std::uint8_t { Play, Stop, StopChannel, SetChannel, SetLoop, SetLimit };
  struct Command {
    Op op = Op::Play;
    bool mute = false;
    bool loop = false;
    VoiceId voice = 0;
    ChannelId channel = 0;
    const Sound* clip = nullptr;
    SoundStream* stream = nullptr;  // streamed clips
    float gain = 1;
    float volume = 1;
  };
  // Audio-side voice.
  struct Voice {
    VoiceId id = 0;  // 0: free
    ChannelId channel = 0;
    const Sound* clip = nullptr;
    SoundStream* stream = nullptr;
    std::uint64_t pass = 0;  // streamed: passes of a looping clip played whole
    double position = 0;     // in clip frames (streamed: counted from the start, across passes)
    double step = 1;         // clip frames per output frame
    float gain = 1;
    float volume = 1;
    bool mute = false;
    bool loop = false;
    float current = 0;  // gain being applied, ramping toward Target()
    std::uint64_t order = 0;
    float Target() const { return mute ? 0.0f : gain * volume; }
  };
  struct Published {
    VoiceId id = 0;
    float seconds = 0;
  };
  // Main-side record of a started voice.
  struct Live {
    std::shared_ptr<const Sound> clip;
    std::shared_ptr<SoundStream> stream;
    ChannelId channel = 0;
    bool loop = false;
    std::uint64_t sequence = 0;  // of its Play command, then of its Stop
    bool stopped = false;
  };

  // Returns the command's sequence number.
  std::uint64_t Send(const Command& command);
  void Apply(const Command& command);
  void StartVoice(const Command& command);
  void MixVoice(Voice& voice, float* out, int frames);
  void MixStream(Voice& voice, float* out, int frames);
  void SkipStream(Voice& voice, int frames);

  // Shared, under lock_.
  mutable std::mutex lock_;
  std::vector<Command> pending_;
  std::array<Published, MAX_VOICES> published_{};
  std::uint64_t appliedSequence_ = 0;
  MixerStats stats_;

  // Main side.
  std::uint64_t sequence_ = 0;
  VoiceId nextVoice_ = 1;
  ChannelId nextChannel_ = 1;
  int voiceLimit_ = DEFAULT_VOICE_LIMIT;
  bool heard_ = true;
  std::uint64_t framesDecoded_ = 0;
  std::unordered_map<VoiceId, Live> live_;

  // Audio side.
  std::vector<Command> applying_;
  std::array<Voice, MAX_VOICES> voices_{};
  int limit_ = DEFAULT_VOICE_LIMIT;
  std::uint64_t order_ = 0;
  std::uint64_t taken_ = 0;  // commands applied
  int dropped_ = 0;
  float load_ = 0;
  std::uint64_t framesMixed_ = 0;
};

}  // namespace platform
