// The mixer's cost: 32 voices playing at once (the default voice cap), a mix
// of the game's own kinds of clip: mono effects at 48 kHz, music at
// 22.05 kHz (resampled), a few stereo clips, all looping so the count stays
// at 32. Blocks of 1024 frames, as the sound card asks for them. The figure
// is the CPU time spent per second of audio mixed (goal: <= 20 ms, 2 % of one
// core), with the thread's own CPU clock, so other load on the machine does
// not count.
//
//   cmake --preset bench && cmake --build build/bench && ./build/bench/bench/audio_bench
#include <benchmark/benchmark.h>
#include <time.h>

#include <cmath>
#include <memory>
#include <vector>

#include "platform/audio/mixer.h"

namespace {

constexpr int BLOCK = 1024;
constexpr int VOICES = 32;
constexpr double SECONDS = 60;  // of audio per run

double ThreadCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

std::shared_ptr<const platform::Sound> Clip(int rate, int channels, double seconds, double hz) {
  platform::Sound s;
  s.sampleRate = rate;
  s.channels = channels;
  auto frames = static_cast<std::size_t>(seconds * rate);
  s.samples.resize(frames * static_cast<std::size_t>(channels));
  for (std::size_t i = 0; i < s.samples.size(); ++i) {
    s.samples[i] = static_cast<float>(
        0.2 * std::sin(6.283185307 * hz * static_cast<double>(i / static_cast<std::size_t>(channels)) / rate));
  }
  return std::make_shared<const platform::Sound>(std::move(s));
}

void BM_Mix32Voices(benchmark::State& state) {
  platform::Mixer mixer;
  std::vector<std::shared_ptr<const platform::Sound>> clips = {Clip(48000, 1, 0.3, 440), Clip(22050, 1, 16, 220),
                                                               Clip(48000, 2, 2, 660), Clip(44100, 1, 1, 330)};
  for (int i = 0; i < VOICES; ++i) {
    mixer.Play(mixer.NewChannel(), clips[static_cast<std::size_t>(i) % clips.size()], 0.5f, 0.8f, false, true);
  }
  std::vector<float> out(static_cast<std::size_t>(BLOCK) * platform::Mixer::CHANNELS);
  const int blocks = static_cast<int>(SECONDS * platform::Mixer::SAMPLE_RATE / BLOCK);
  double cpu = 0, audio = 0;
  for (auto _ : state) {
    double started = ThreadCpuSeconds();
    for (int b = 0; b < blocks; ++b) {
      mixer.Render(out.data(), BLOCK);
      benchmark::DoNotOptimize(out.data());
    }
    double spent = ThreadCpuSeconds() - started;
    state.SetIterationTime(spent);
    cpu += spent;
    audio += static_cast<double>(blocks) * BLOCK / platform::Mixer::SAMPLE_RATE;
  }
  state.counters["voices"] = mixer.Stats().voicesPlaying;
  state.counters["cpu_ms_per_audio_s"] = cpu * 1000 / audio;
  state.counters["core_percent"] = cpu * 100 / audio;
  state.counters["mixer_load_percent"] = mixer.Stats().load * 100;
}

}  // namespace

BENCHMARK(BM_Mix32Voices)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
