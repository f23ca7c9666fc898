// Clips made in code for the audio tests, and readings of mixed output.
#pragma once

#include <cmath>
#include <cstddef>
#include <memory>
#include <vector>

#include "platform/assets/asset_database.h"

namespace test_support {

inline platform::Sound Tone(float hz, float seconds, float amplitude, int rate = 48000, int channels = 1) {
  platform::Sound s;
  s.sampleRate = rate;
  s.channels = channels;
  auto frames = static_cast<std::size_t>(std::lround(seconds * static_cast<float>(rate)));
  s.samples.resize(frames * static_cast<std::size_t>(channels));
  for (std::size_t i = 0; i < frames; ++i) {
    float v = amplitude * std::sin(6.2831853f * hz * static_cast<float>(i) / static_cast<float>(rate));
    for (int c = 0; c < channels; ++c)
      s.samples[i * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c)] = v;
  }
  return s;
}

// A clip holding the given mono samples at 48 kHz.
inline platform::Sound Samples(std::vector<float> samples, int rate = 48000) {
  platform::Sound s;
  s.sampleRate = rate;
  s.channels = 1;
  s.samples = std::move(samples);
  return s;
}

// Left channel of interleaved stereo output.
inline std::vector<float> Left(const std::vector<float>& stereo) {
  std::vector<float> left(stereo.size() / 2);
  for (std::size_t i = 0; i < left.size(); ++i) left[i] = stereo[i * 2];
  return left;
}

// Frames from the first to the last sample louder than `floor`, inclusive; 0 if none.
inline std::size_t AudibleFrames(const std::vector<float>& mono, float floor = 1e-4f) {
  std::size_t first = mono.size(), last = 0;
  for (std::size_t i = 0; i < mono.size(); ++i) {
    if (std::fabs(mono[i]) > floor) {
      if (first == mono.size()) first = i;
      last = i;
    }
  }
  return first == mono.size() ? 0 : last - first + 1;
}

// Rising zero crossings per second of the audible part.
inline float Frequency(const std::vector<float>& mono, int rate = 48000) {
  int crossings = 0;
  for (std::size_t i = 1; i < mono.size(); ++i) {
    if (mono[i - 1] < 0 && mono[i] >= 0) ++crossings;
  }
  std::size_t frames = AudibleFrames(mono);
  return frames ? static_cast<float>(crossings) * static_cast<float>(rate) / static_cast<float>(frames) : 0.0f;
}

}  // namespace test_support
