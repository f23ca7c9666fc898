/*
 * Turns the game's calls into queued commands and sums the playing voices into output blocks. Send
 * numbers the commands from 1 and Render counts those it has applied, so comparing the two tells
 * whether a command has taken effect yet. Render takes the queue, applies it, moves the voices on,
 * then publishes the voice table and the count together. The audio side reaches clips and streams
 * through raw pointers into the main side's voice records, and Collect drops a record only once
 * both count and table show that the mixer is done with it.
 */
#include "platform/audio/mixer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>

namespace platform {
namespace {

// Commands a frame of game code sends stay far below this; more only grows the list once.
constexpr std::size_t COMMAND_CAPACITY = 1024;
// Weight of the newest block in the smoothed load.
constexpr float LOAD_SMOOTHING = 0.05f;

// NaN (a fade of zero length divides by zero) counts as silence.
float Clamp01(float x) { return !(x > 0) ? 0.0f : (x > 1 ? 1.0f : x); }

}  // namespace

// Both lists are reserved because Render swaps them, so each serves in turn as the queue that Send
// grows.
Mixer::Mixer() {
  pending_.reserve(COMMAND_CAPACITY);
  applying_.reserve(COMMAND_CAPACITY);
}

float Mixer::SoftClip(float x) {
  float a = std::fabs(x);
  if (a <= KNEE) return x;
  // tanh bends the excess into the headroom above the knee: continuous in
  // value and slope at the knee, and below 1 however loud the sum.
  constexpr float ROOM = 1.0f - KNEE;
  // A sum of 1.0 gives 0.8 + 0.2 * tanh(1), about 0.952.
  float bent = KNEE + ROOM * std::tanh((a - KNEE) / ROOM);
  return x < 0 ? -bent : bent;
}

// --- Main thread

std::uint64_t Mixer::Send(const Command& command) {
  // The number is given out under the same lock as the push, so the n-th command queued has number
  // n. Render relies on this when it adds up list sizes; a command queued by any other route would
  // put every later comparison out of step.
  std::lock_guard<std::mutex> hold(lock_);
  pending_.push_back(command);
  return ++sequence_;
}

ChannelId Mixer::NewChannel() {
  ChannelId id = nextChannel_++;
  // The counter skips 0 when it wraps, since 0 stands for no channel.
  if (nextChannel_ == 0) nextChannel_ = 1;
  return id;
}

VoiceId Mixer::Play(ChannelId channel, std::shared_ptr<const Sound> clip, float gain, float volume, bool mute,
                    bool loop) {
  // Refused here because the audio side does not check again: it divides by the sample rate, wraps
  // positions by the length and reads samples as mono or stereo.
  if (!clip || clip->FrameCount() == 0 || clip->sampleRate <= 0 || (clip->channels != 1 && clip->channels != 2)) {
    return 0;
  }
  VoiceId id = nextVoice_++;
  if (nextVoice_ == 0) nextVoice_ = 1;
  Command c;
  c.op = Op::Play;
  c.voice = id;
  c.channel = channel;
  c.clip = clip.get();
  c.gain = Clamp01(gain);
  c.volume = Clamp01(volume);
  c.mute = mute;
  c.loop = loop;
  Live& live = live_[id];
  if (clip->Streamed()) {
    // Decoded ahead before the mixer first meets the voice.
    live.stream = std::make_shared<SoundStream>(*clip);
    if (heard_) {
      live.stream->Fill(loop);
      framesDecoded_ += live.stream->Decoded();
    }
    c.stream = live.stream.get();
  }
  live.clip = std::move(clip);
  live.channel = channel;
  live.loop = loop;
  // Sent last: from here on the card's thread may start the voice, so the stream must be filled
  // and the record must already own what the command points to.
  live.sequence = Send(c);
  return id;
}

void Mixer::Stop(VoiceId voice) {
  auto it = live_.find(voice);
  if (it == live_.end() || it->second.stopped) return;
  Command c;
  c.op = Op::Stop;
  c.voice = voice;
  // The record stays, now waiting for the Stop's number instead of the Play's, because the mixer
  // may read the clip until it has applied the Stop. Status reports the voice as ended at once.
  it->second.stopped = true;
  it->second.sequence = Send(c);
}

void Mixer::StopChannel(ChannelId channel) {
  Command c;
  c.op = Op::StopChannel;
  c.channel = channel;
  // One command covers the whole channel, so every voice it stops waits for the same number.
  std::uint64_t sequence = Send(c);
  for (auto& [id, live] : live_) {
    if (live.channel == channel && !live.stopped) {
      live.stopped = true;
      live.sequence = sequence;
    }
  }
}

void Mixer::SetChannel(ChannelId channel, float volume, bool mute) {
  Command c;
  c.op = Op::SetChannel;
  c.channel = channel;
  c.volume = Clamp01(volume);
  c.mute = mute;
  // Only voices already started by then are changed; a later Play brings its own volume and mute.
  Send(c);
}

void Mixer::SetLoop(VoiceId voice, bool loop) {
  auto it = live_.find(voice);
  if (it == live_.end() || it->second.stopped) return;
  // Kept on the main side too, because Feed passes it to the stream to decide whether decoding
  // starts over at the clip's end.
  it->second.loop = loop;
  Command c;
  c.op = Op::SetLoop;
  c.voice = voice;
  c.loop = loop;
  Send(c);
}

void Mixer::SetVoiceLimit(int limit) {
  voiceLimit_ = std::clamp(limit, 1, MAX_VOICES);
  Command c;
  c.op = Op::SetLimit;
  // The limit travels in the gain field; whole numbers up to 64 are exact in a float. Lowering it
  // stops nothing by itself: surplus voices go when StartVoice next has to make room.
  c.gain = static_cast<float>(voiceLimit_);
  Send(c);
}

VoiceStatus Mixer::Status(VoiceId voice) const {
  auto it = live_.find(voice);
  if (it == live_.end() || it->second.stopped) return {};
  std::lock_guard<std::mutex> hold(lock_);
  // Not mixed yet: it plays from the start.
  if (appliedSequence_ < it->second.sequence) return {true, 0.0f};
  // The Play has been applied, so a voice missing from the table has ended or was dropped by the
  // voice limit.
  for (const Published& p : published_) {
    if (p.id == voice) return {true, p.seconds};
  }
  return {};
}

MixerStats Mixer::Stats() const {
  std::lock_guard<std::mutex> hold(lock_);
  return stats_;
}

void Mixer::Collect() {
  std::array<VoiceId, MAX_VOICES> mixing{};
  std::uint64_t applied = 0;
  {
    std::lock_guard<std::mutex> hold(lock_);
    for (std::size_t i = 0; i < published_.size(); ++i) mixing[i] = published_[i].id;
    applied = appliedSequence_;
  }
  for (auto it = live_.begin(); it != live_.end();) {
    bool audible = std::find(mixing.begin(), mixing.end(), it->first) != mixing.end();
    // Absence from the table is not enough: a voice whose Play is command 5 is also missing while
    // only 4 have been applied, and erasing it then would leave the queued command with dangling
    // pointers.
    if (applied >= it->second.sequence && !audible) {
      it = live_.erase(it);
    } else {
      ++it;
    }
  }
}

void Mixer::Feed() {
  if (!heard_) return;
  for (auto& [id, live] : live_) {
    // A stopped voice may still be read until its Stop is applied, but nothing more needs decoding
    // for it.
    if (!live.stream || live.stopped) continue;
    const std::uint64_t before = live.stream->Decoded();
    live.stream->Fill(live.loop);
    framesDecoded_ += live.stream->Decoded() - before;
  }
}

// --- Audio side

void Mixer::StartVoice(const Command& c) {
  Voice* slot = nullptr;
  int playing = 0;
  for (Voice& v : voices_) {
    if (v.id != 0) {
      ++playing;
    } else if (!slot) {
      slot = &v;
    }
  }
  if (playing >= limit_ || !slot) {
    // Full: the quietest voice goes (the oldest among equals), unless the new one is quieter still.
    Voice* quietest = nullptr;
    for (Voice& v : voices_) {
      if (v.id == 0) continue;
      if (!quietest || v.Target() < quietest->Target() ||
          (v.Target() == quietest->Target() && v.order < quietest->order)) {
        quietest = &v;
      }
    }
    float incoming = c.mute ? 0.0f : c.gain * c.volume;
    ++dropped_;
    // On a tie the new voice wins. Loudness is compared by target gain, so a voice still fading
    // out already counts as quiet.
    if (!quietest || incoming < quietest->Target()) return;
    *quietest = Voice{};
    slot = quietest;
    // With a lowered limit, more than one may have to go.
    while (--playing >= limit_) {
      // With 10 playing and a limit of 8, the quietest has gone, then the two oldest go, leaving 7
      // and room for the new one. The slot just freed is passed over.
      Voice* oldest = nullptr;
      for (Voice& v : voices_) {
        if (v.id != 0 && &v != slot && (!oldest || v.order < oldest->order)) oldest = &v;
      }
      if (!oldest) break;
      *oldest = Voice{};
      ++dropped_;
    }
  }
  Voice& v = *slot;
  v = Voice{};
  v.id = c.voice;
  v.channel = c.channel;
  v.clip = c.clip;
  v.stream = c.stream;
  // A 24000 Hz clip moves 0.5 clip frames per output frame, a 48000 Hz clip exactly 1.
  v.step = static_cast<double>(c.clip->sampleRate) / SAMPLE_RATE;
  v.gain = c.gain;
  v.volume = c.volume;
  v.mute = c.mute;
  v.loop = c.loop;
  // Starts at its full gain, with no ramp, so the clip's attack is not softened.
  v.current = v.Target();
  v.order = ++order_;
}

void Mixer::Apply(const Command& c) {
  switch (c.op) {
    case Op::Play:
      StartVoice(c);
      break;
    case Op::Stop:
      for (Voice& v : voices_) {
        if (v.id == c.voice) v = Voice{};
      }
      break;
    case Op::StopChannel:
      for (Voice& v : voices_) {
        if (v.id != 0 && v.channel == c.channel) v = Voice{};
      }
      break;
    case Op::SetChannel:
      for (Voice& v : voices_) {
        if (v.id != 0 && v.channel == c.channel) {
          v.volume = c.volume;
          v.mute = c.mute;
        }
      }
      break;
    case Op::SetLoop:
      for (Voice& v : voices_) {
        if (v.id == c.voice) v.loop = c.loop;
      }
      break;
    case Op::SetLimit:
      limit_ = static_cast<int>(c.gain);
      break;
  }
}

void Mixer::MixVoice(Voice& v, float* out, int frames) {
  const float* s = v.clip->samples.data();
  const std::size_t count = v.clip->FrameCount();
  const double length = static_cast<double>(count);
  const bool stereo = v.clip->channels == 2;
  const float target = v.Target();
  float gain = v.current;
  // Going from 1 to 0 changes the gain by about 0.0104 a frame; the check in the loop stops it at
  // the target when rounding or a longer block would carry it past.
  const float ramp = (target - gain) / GAIN_RAMP_FRAMES;
  for (int i = 0; i < frames; ++i) {
    if (v.position >= length) {
      if (!v.loop) {
        v = Voice{};
        return;
      }
      // Keeps the fraction, so the loop stays in time: position 100.4 in a clip of 100 frames
      // becomes 0.4.
      v.position = std::fmod(v.position, length);
    }
    if (gain != target) {
      gain += ramp;
      if ((ramp > 0 && gain > target) || (ramp < 0 && gain < target)) gain = target;
    }
    if (out) {
      auto i0 = static_cast<std::size_t>(v.position);
      auto frac = static_cast<float>(v.position - static_cast<double>(i0));
      // The last frame blends into the first when looping, so the seam is smooth; otherwise it
      // blends with itself, never reading past the samples.
      std::size_t i1 = i0 + 1 < count ? i0 + 1 : (v.loop ? 0 : i0);
      float left, right;
      if (stereo) {
        left = s[i0 * 2] + (s[i1 * 2] - s[i0 * 2]) * frac;
        right = s[i0 * 2 + 1] + (s[i1 * 2 + 1] - s[i0 * 2 + 1]) * frac;
      } else {
        left = right = s[i0] + (s[i1] - s[i0]) * frac;
      }
      out[i * 2] += left * gain;
      out[i * 2 + 1] += right * gain;
    }
    v.position += v.step;
  }
  v.current = gain;
  // A voice that has just played its last frame ends now, not one block later.
  if (!v.loop && v.position >= length) v = Voice{};
}

void Mixer::MixStream(Voice& v, float* out, int frames) {
  SoundStream& s = *v.stream;
  const bool stereo = s.Channels() == 2;
  const float target = v.Target();
  float gain = v.current;
  const float ramp = (target - gain) / GAIN_RAMP_FRAMES;
  // Past the end of the frames there are: the voice is over, unless a loop
  // is still to be decoded (then it waits).
  auto over = [&s, &v](std::uint64_t frame) {
    const std::uint64_t end = s.End();
    return end != SoundStream::NO_END && frame >= end && (!v.loop || s.Failed());
  };
  for (int i = 0; i < frames; ++i) {
    // The position is not wrapped here. With passes of 1000 frames, frame 2300 is frame 300 of the
    // clip and v.pass becomes 2.
    const auto i0 = static_cast<std::uint64_t>(v.position);
    const std::uint64_t pass = s.PassFrames();
    // A clip that stopped looping ends with the pass it is in.
    while (pass > 0 && i0 >= (v.pass + 1) * pass) {
      if (!v.loop) {
        v = Voice{};
        return;
      }
      ++v.pass;
    }
    const std::uint64_t written = s.Written();
    if (i0 >= written) {
      if (over(i0)) {
        v = Voice{};
        return;
      }
      break;  // ran dry: held here, silent, until the main side decodes more
    }
    if (gain != target) {
      gain += ramp;
      if ((ramp > 0 && gain > target) || (ramp < 0 && gain < target)) gain = target;
    }
    std::uint64_t i1 = i0 + 1;
    // The next frame may be undecoded, or belong to a pass that will not be played; the current
    // one is then held instead.
    if (i1 >= written || (!v.loop && pass > 0 && i1 >= (v.pass + 1) * pass)) i1 = i0;
    const float* a = s.Frame(i0);
    const float* b = s.Frame(i1);
    const auto frac = static_cast<float>(v.position - static_cast<double>(i0));
    float left, right;
    if (stereo) {
      left = a[0] + (b[0] - a[0]) * frac;
      right = a[1] + (b[1] - a[1]) * frac;
    } else {
      left = right = a[0] + (b[0] - a[0]) * frac;
    }
    out[i * 2] += left * gain;
    out[i * 2 + 1] += right * gain;
    v.position += v.step;
  }
  v.current = gain;
  const auto at = static_cast<std::uint64_t>(v.position);
  // Done once after the block, so no slot read above can be overwritten meanwhile. Frame `at`
  // itself stays, as the next block starts from it.
  s.Release(at);
  // A voice that has just played its last frame ends now, not one block later.
  const std::uint64_t pass = s.PassFrames();
  if ((at >= s.Written() && over(at)) || (!v.loop && pass > 0 && at >= (v.pass + 1) * pass)) v = Voice{};
}

// MixStream's moving on without its frames: the pass length comes from the
// stream's last page until a pass has been decoded whole.
void Mixer::SkipStream(Voice& v, int frames) {
  SoundStream& s = *v.stream;
  const std::uint64_t pass = s.PassLength();
  // Only a stream seen to fail is known to end early.
  const std::uint64_t end = s.Failed() ? s.End() : SoundStream::NO_END;
  const float target = v.Target();
  float gain = v.current;
  const float ramp = (target - gain) / GAIN_RAMP_FRAMES;
  for (int i = 0; i < frames; ++i) {
    const auto i0 = static_cast<std::uint64_t>(v.position);
    // Counts passes as MixStream does, so a voice can switch between the two from one block to the
    // next.
    while (pass > 0 && i0 >= (v.pass + 1) * pass) {
      if (!v.loop) {
        v = Voice{};
        return;
      }
      ++v.pass;
    }
    if (i0 >= end) {
      v = Voice{};
      return;
    }
    if (gain != target) {
      gain += ramp;
      if ((ramp > 0 && gain > target) || (ramp < 0 && gain < target)) gain = target;
    }
    v.position += v.step;
  }
  v.current = gain;
  const auto at = static_cast<std::uint64_t>(v.position);
  // This may lie far past what was decoded; Fill takes that as the sign to decode on from here.
  s.Release(at);
  if (at >= end || (!v.loop && pass > 0 && at >= (v.pass + 1) * pass)) v = Voice{};
}

void Mixer::Render(float* out, int frames) {
  if (frames <= 0) return;
  auto started = std::chrono::steady_clock::now();
  {
    std::lock_guard<std::mutex> hold(lock_);
    // Swapping hands over the whole queue without copying and gives the main side the emptied list
    // back, with its memory.
    applying_.swap(pending_);
  }
  for (const Command& c : applying_) Apply(c);
  taken_ += applying_.size();
  applying_.clear();

  // The voices add to the buffer, so it must start at zero.
  if (out) std::memset(out, 0, sizeof(float) * static_cast<std::size_t>(frames) * CHANNELS);
  int playing = 0;
  for (Voice& v : voices_) {
    if (v.id == 0) continue;
    if (v.stream && !out) {
      SkipStream(v, frames);
    } else if (v.stream) {
      MixStream(v, out, frames);
    } else {
      MixVoice(v, out, frames);
    }
    // Counted after mixing, since the voice may have ended in this block.
    if (v.id != 0) ++playing;
  }
  if (out) {
    const std::size_t samples = static_cast<std::size_t>(frames) * CHANNELS;
    for (std::size_t i = 0; i < samples; ++i) out[i] = SoftClip(out[i]);
  }
  framesMixed_ += static_cast<std::uint64_t>(frames);

  double spent = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  // A block of 480 frames lasts 10 ms, so 0.1 ms spent on it is a load of 0.01.
  auto blockLoad = static_cast<float>(spent * SAMPLE_RATE / frames);
  // The first block sets the load outright; smoothing from 0 would understate it for many blocks.
  load_ = framesMixed_ == static_cast<std::uint64_t>(frames) ? blockLoad : load_ + (blockLoad - load_) * LOAD_SMOOTHING;

  std::lock_guard<std::mutex> hold(lock_);
  for (std::size_t i = 0; i < voices_.size(); ++i) {
    const Voice& v = voices_[i];
    published_[i].id = v.id;
    double position = v.position;
    // Takes off the passes already played, so the time is within the clip and not since the
    // voice's start.
    if (v.stream) position -= static_cast<double>(v.pass * v.stream->PassLength());
    published_[i].seconds = v.id != 0 ? static_cast<float>(position / v.clip->sampleRate) : 0.0f;
  }
  // Must change under the same lock as the table: a newer count beside an older table would make a
  // voice just started look ended, and Collect would free its clip.
  appliedSequence_ = taken_;
  stats_.voicesPlaying = playing;
  stats_.voicesDropped = dropped_;
  stats_.load = load_;
  stats_.framesMixed = framesMixed_;
}

}  // namespace platform
