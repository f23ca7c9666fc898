#include "tools/sounds/synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace sounds {
namespace {

constexpr double PI = 3.14159265358979323846;
constexpr double TAU = 2 * PI;

// --- Building blocks

// A fixed-seed generator: the same noise on every run and every machine.
class Noise {
 public:
  explicit Noise(std::uint32_t seed) : state_(seed) {}
  double Next() {
    state_ = state_ * 1664525u + 1013904223u;
    return static_cast<double>(state_ >> 8) / static_cast<double>(1u << 23) - 1.0;
  }

 private:
  std::uint32_t state_;
};

// One-pole low-pass; `cutoff` in Hz.
class LowPass {
 public:
  LowPass(double cutoff, int rate) : a_(1.0 - std::exp(-TAU * cutoff / rate)) {}
  double operator()(double x) { return y_ += a_ * (x - y_); }

 private:
  double a_;
  double y_ = 0;
};

double Midi(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }

// Attack in seconds, then an exponential decay with `decay` seconds per e-fold.
double Envelope(double t, double attack, double decay) {
  if (t < 0) return 0;
  if (t < attack) return t / attack;
  return std::exp(-(t - attack) / decay);
}

// Sine with a few soft harmonics: warm, never harsh.
double Warm(double phase) { return std::sin(phase) + 0.25 * std::sin(2 * phase) + 0.08 * std::sin(3 * phase); }

double Triangle(double phase) {
  double x = std::fmod(phase / TAU, 1.0);
  return 4.0 * std::fabs(x - 0.5) - 1.0;
}

struct Buffer {
  int rate;
  std::vector<float> data;
  Buffer(double seconds, int r) : rate(r), data(static_cast<std::size_t>(seconds * r), 0.0f) {}
  std::size_t Frames() const { return data.size(); }
  double T(std::size_t i) const { return static_cast<double>(i) / rate; }
  void Add(std::size_t i, double v) {
    if (i < data.size()) data[i] += static_cast<float>(v);
  }
};

// Scales to `peak` and fades the last `fade` seconds and first millisecond to silence (no clicks).
Clip Finish(std::string file, Buffer b, double peak, double fade = 0.01) {
  float loudest = 0;
  for (float x : b.data) loudest = std::max(loudest, std::fabs(x));
  const double gain = loudest > 0 ? peak / loudest : 0;
  const auto fadeFrames = static_cast<std::size_t>(fade * b.rate);
  const auto inFrames = static_cast<std::size_t>(0.001 * b.rate);
  for (std::size_t i = 0; i < b.Frames(); ++i) {
    double g = gain;
    std::size_t left = b.Frames() - i;
    if (left <= fadeFrames) g *= static_cast<double>(left - 1) / static_cast<double>(fadeFrames);
    if (i < inFrames) g *= static_cast<double>(i) / static_cast<double>(inFrames);
    b.data[i] = static_cast<float>(b.data[i] * g);
  }
  return Clip{std::move(file), b.rate, std::move(b.data)};
}

// A tone whose pitch glides exponentially from `from` to `to` Hz over `glide` seconds.
void Glide(Buffer& b, double start, double length, double from, double to, double glide, double attack, double decay,
           double level, double (*wave)(double) = Warm) {
  double phase = 0;
  const auto first = static_cast<std::size_t>(start * b.rate);
  const auto count = static_cast<std::size_t>(length * b.rate);
  for (std::size_t k = 0; k < count; ++k) {
    double t = static_cast<double>(k) / b.rate;
    double f = t < glide ? from * std::pow(to / from, t / glide) : to;
    phase += TAU * f / b.rate;
    b.Add(first + k, level * Envelope(t, attack, decay) * wave(phase));
  }
}

// A bell-like note: a few inharmonic partials that fade at their own speeds.
void Bell(Buffer& b, double start, double freq, double level, double decay) {
  static const double RATIOS[] = {1.0, 2.0, 3.01, 4.2};
  static const double LEVELS[] = {1.0, 0.45, 0.2, 0.1};
  const auto first = static_cast<std::size_t>(start * b.rate);
  const auto count = static_cast<std::size_t>((decay * 6) * b.rate);
  for (int p = 0; p < 4; ++p) {
    for (std::size_t k = 0; k < count; ++k) {
      double t = static_cast<double>(k) / b.rate;
      b.Add(first + k, level * LEVELS[p] * Envelope(t, 0.004, decay / (1 + p)) * std::sin(TAU * freq * RATIOS[p] * t));
    }
  }
}

// Filtered noise with an envelope.
void Hiss(Buffer& b, double start, double length, double cutoff, double attack, double decay, double level,
          std::uint32_t seed, bool high = false) {
  Noise noise(seed);
  LowPass low(cutoff, b.rate);
  const auto first = static_cast<std::size_t>(start * b.rate);
  const auto count = static_cast<std::size_t>(length * b.rate);
  for (std::size_t k = 0; k < count; ++k) {
    double t = static_cast<double>(k) / b.rate;
    double n = noise.Next();
    double filtered = low(n);
    b.Add(first + k, level * Envelope(t, attack, decay) * (high ? n - filtered : filtered));
  }
}

// --- Effects (24 kHz: up to 12 kHz is all a phone speaker plays, at half the download)

constexpr int FX_RATE = 24000;

Clip Pop() {
  Buffer b(0.12, FX_RATE);
  Glide(b, 0, 0.12, 980, 420, 0.06, 0.002, 0.03, 1.0);
  Glide(b, 0, 0.05, 1960, 840, 0.04, 0.001, 0.01, 0.2, [](double p) { return std::sin(p); });
  return Finish("audio/spawn_pop.ogg", std::move(b), 0.4);
}

Clip Merge() {
  Buffer b(0.3, FX_RATE);
  Glide(b, 0, 0.14, 420, 700, 0.1, 0.004, 0.05, 0.8);
  Glide(b, 0.07, 0.23, 630, 1050, 0.08, 0.004, 0.07, 0.7);
  return Finish("audio/merge.ogg", std::move(b), 0.5);
}

Clip Split() {
  Buffer b(0.32, FX_RATE);
  Hiss(b, 0, 0.06, 5000, 0.001, 0.012, 0.8, 11);
  Glide(b, 0.0, 0.16, 880, 520, 0.12, 0.002, 0.05, 0.8, Triangle);
  Glide(b, 0.1, 0.22, 700, 360, 0.16, 0.002, 0.07, 0.7, Triangle);
  return Finish("audio/split.ogg", std::move(b), 0.5);
}

Clip Fall() {
  Buffer b(0.6, FX_RATE);
  // A slide whistle going down, with a little wobble.
  double phase = 0;
  for (std::size_t i = 0; i < b.Frames(); ++i) {
    double t = b.T(i);
    double f = 1100 * std::pow(220.0 / 1100.0, t / 0.55) * (1 + 0.02 * std::sin(TAU * 9 * t));
    phase += TAU * f / b.rate;
    b.Add(i, Envelope(t, 0.01, 0.3) * std::sin(phase));
  }
  return Finish("audio/fall.ogg", std::move(b), 0.4, 0.05);
}

Clip LogThud() {
  Buffer b(0.35, FX_RATE);
  Glide(b, 0, 0.35, 150, 55, 0.08, 0.002, 0.09, 1.0, [](double p) { return std::sin(p); });
  // A wooden knock on top: a phone's small speaker plays nothing of the low thump.
  Glide(b, 0, 0.15, 460, 320, 0.04, 0.001, 0.03, 0.45, Triangle);
  Hiss(b, 0, 0.12, 600, 0.001, 0.03, 0.6, 23);
  return Finish("audio/log_thud.ogg", std::move(b), 0.6);
}

Clip ObstacleHit() {
  Buffer b(0.25, FX_RATE);
  Glide(b, 0, 0.25, 520, 260, 0.05, 0.001, 0.045, 0.9, Triangle);
  Glide(b, 0, 0.25, 1310, 700, 0.05, 0.001, 0.02, 0.3, [](double p) { return std::sin(p); });
  Hiss(b, 0, 0.04, 3000, 0.0005, 0.008, 0.6, 37);
  return Finish("audio/obstacle_hit.ogg", std::move(b), 0.5);
}

Clip Click() {
  Buffer b(0.06, FX_RATE);
  Glide(b, 0, 0.06, 1800, 1200, 0.02, 0.0005, 0.012, 1.0, [](double p) { return std::sin(p); });
  Hiss(b, 0, 0.01, 8000, 0.0002, 0.002, 0.4, 41, true);
  return Finish("audio/button_click.ogg", std::move(b), 0.4);
}

// C major arpeggio up to a bright chord: the loudest moment of a level.
Clip WinJingle() {
  Buffer b(2.0, FX_RATE);
  const double notes[] = {72, 76, 79, 84};
  for (int i = 0; i < 4; ++i) Bell(b, 0.11 * i, Midi(notes[i]), 0.8, 0.35);
  for (double n : {72.0, 76.0, 79.0, 84.0, 88.0}) Bell(b, 0.5, Midi(n), 0.5, 0.8);
  // A warm chord under the bells holds the moment.
  for (double n : {60.0, 64.0, 67.0, 72.0}) Glide(b, 0.5, 1.5, Midi(n), Midi(n), 0.01, 0.03, 0.55, 0.3);
  Glide(b, 0.5, 1.5, Midi(48), Midi(48), 0.01, 0.01, 0.5, 0.5, Triangle);
  Hiss(b, 0.5, 1.2, 9000, 0.002, 0.25, 0.12, 53, true);
  return Finish("audio/win_jingle.ogg", std::move(b), 0.9, 0.3);
}

// Four sad steps down, the last one wobbling: "wah wah wah waaah".
Clip LoseSting() {
  Buffer b(1.7, FX_RATE);
  const double notes[] = {67, 66, 65, 64};
  const double starts[] = {0, 0.26, 0.52, 0.78};
  for (int i = 0; i < 4; ++i) {
    double length = i == 3 ? 0.9 : 0.24;
    double phase = 0;
    LowPass tone(1800, b.rate);
    auto first = static_cast<std::size_t>(starts[i] * b.rate);
    auto count = static_cast<std::size_t>(length * b.rate);
    for (std::size_t k = 0; k < count; ++k) {
      double t = static_cast<double>(k) / b.rate;
      double vibrato = i == 3 ? 0.012 * std::sin(TAU * 5.5 * t) * std::min(1.0, t * 4) : 0;
      phase += TAU * Midi(notes[i]) * (1 + vibrato) / b.rate;
      double square = std::tanh(3 * std::sin(phase));
      double env = std::min(1.0, t / 0.02) * (i == 3 ? std::exp(-t / 0.5) : std::min(1.0, (length - t) / 0.04));
      b.Add(first + k, 0.6 * env * tone(square));
    }
  }
  return Finish("audio/lose_sting.ogg", std::move(b), 0.45, 0.2);
}

// --- Music (22.05 kHz, 8 bars each)

constexpr int MUSIC_RATE = 22050;

struct Track {
  const char* file;
  double bpm;
  int key;            // MIDI note of the tonic, octave 3
  int chords[8][3];   // one triad a bar, in semitones above the tonic
  int melody[4][16];  // scale steps (major pentatonic) per eighth note, -1 a rest; phrases A B A C
  std::uint32_t seed;
};

const Track TRACKS[] = {
    {"audio/music_1.ogg",
     118,
     48,
     {{0, 4, 7}, {9, 12, 16}, {5, 9, 12}, {7, 11, 14}, {0, 4, 7}, {9, 12, 16}, {5, 9, 12}, {7, 11, 14}},
     {{0, -1, 2, -1, 4, 3, 2, -1, 1, -1, 2, -1, 0, -1, -1, -1},
      {4, -1, 5, 4, 3, -1, 2, -1, 3, -1, 4, -1, 2, -1, -1, -1},
      {0, -1, 2, -1, 4, 3, 2, -1, 1, -1, 2, -1, 0, -1, -1, -1},
      {5, -1, 4, -1, 3, 2, 1, -1, 2, -1, 1, -1, 0, -1, -1, -1}},
     101},
    {"audio/music_2.ogg",
     126,
     50,
     {{0, 4, 7}, {5, 9, 12}, {7, 11, 14}, {5, 9, 12}, {0, 4, 7}, {5, 9, 12}, {7, 11, 14}, {0, 4, 7}},
     {{2, 3, 4, -1, 4, -1, 3, 2, 1, -1, 0, -1, 1, 2, -1, -1},
      {4, -1, 4, 5, 6, -1, 5, 4, 3, -1, 2, -1, 3, -1, -1, -1},
      {2, 3, 4, -1, 4, -1, 3, 2, 1, -1, 0, -1, 1, 2, -1, -1},
      {5, 4, 3, -1, 2, -1, 1, -1, 2, -1, 1, -1, 0, -1, -1, -1}},
     202},
    {"audio/music_3.ogg",
     110,
     45,
     {{0, 3, 7}, {8, 12, 15}, {3, 7, 10}, {10, 14, 17}, {0, 3, 7}, {8, 12, 15}, {5, 8, 12}, {7, 10, 14}},
     {{0, -1, -1, 2, 3, -1, 2, -1, 0, -1, -1, -1, 4, -1, 3, -1},
      {2, -1, -1, 3, 4, -1, 5, -1, 4, -1, 3, -1, 2, -1, -1, -1},
      {0, -1, -1, 2, 3, -1, 2, -1, 0, -1, -1, -1, 4, -1, 3, -1},
      {5, -1, 4, -1, 3, -1, 2, -1, 1, -1, 2, -1, 0, -1, -1, -1}},
     303},
};

Clip Music(const Track& track) {
  const double beat = 60.0 / track.bpm;
  const double eighth = beat / 2;
  const double bars = 8;
  Buffer b(bars * 4 * beat + 1.2, MUSIC_RATE);
  // Minor tracks (a minor third in the first chord) use the minor pentatonic.
  const bool minor = track.chords[0][1] == 3;
  const int majorSteps[] = {0, 2, 4, 7, 9, 12, 14, 16};
  const int minorSteps[] = {0, 3, 5, 7, 10, 12, 15, 17};
  const int* steps = minor ? minorSteps : majorSteps;

  for (int bar = 0; bar < 8; ++bar) {
    const double barStart = bar * 4 * beat;
    const int* chord = track.chords[bar];
    // Bass: root on 1 and 3, the fifth as a pickup.
    for (int hit = 0; hit < 3; ++hit) {
      double at = barStart + (hit == 0 ? 0 : hit == 1 ? 2 * beat : 3.5 * beat);
      double note = track.key - 12 + chord[0] + (hit == 2 ? 7 : 0);
      Glide(b, at, beat * 1.4, Midi(note), Midi(note), 0.01, 0.005, 0.25, 0.55, Triangle);
    }
    // Chord plucks on the off-beats, soft.
    for (int e = 1; e < 8; e += 2) {
      for (int n = 0; n < 3; ++n) {
        double f = Midi(track.key + 12 + chord[n]);
        Glide(b, barStart + e * eighth, eighth * 1.8, f, f, 0.01, 0.004, 0.09, 0.12);
      }
    }
    // Melody: bells, an octave above the chords.
    const int* phrase = track.melody[(bar / 2) % 4];
    for (int e = 0; e < 8; ++e) {
      int step = phrase[(bar % 2) * 8 + e];
      if (step < 0) continue;
      Bell(b, barStart + e * eighth, Midi(track.key + 24 + steps[step]), 0.32, 0.22);
    }
    // Drums: kick on 1 and 3, a soft clap on 2 and 4, hats on every eighth.
    for (int q = 0; q < 4; ++q) {
      double at = barStart + q * beat;
      if (q % 2 == 0) {
        Glide(b, at, 0.2, 140, 50, 0.06, 0.001, 0.07, 0.8, [](double p) { return std::sin(p); });
      } else {
        Hiss(b, at, 0.15, 2500, 0.001, 0.04, 0.3, track.seed + static_cast<std::uint32_t>(bar * 4 + q));
      }
    }
    for (int e = 0; e < 8; ++e) {
      Hiss(b, barStart + e * eighth, 0.05, 6000, 0.0005, 0.012, e % 2 ? 0.1 : 0.06,
           track.seed * 7 + static_cast<std::uint32_t>(bar * 8 + e), true);
    }
  }
  // The last chord rings out; the music pack leaves a second of rest after it.
  const double end = bars * 4 * beat;
  const int* last = track.chords[0];
  for (int n = 0; n < 3; ++n) Bell(b, end, Midi(track.key + 12 + last[n]), 0.25, 0.4);
  Glide(b, end, 1.2, Midi(track.key - 12), Midi(track.key - 12), 0.01, 0.005, 0.4, 0.5, Triangle);
  return Finish(track.file, std::move(b), 0.5, 0.4);
}

void Put16(std::string& s, std::uint32_t v) {
  s.push_back(static_cast<char>(v & 0xFF));
  s.push_back(static_cast<char>((v >> 8) & 0xFF));
}
void Put32(std::string& s, std::uint32_t v) {
  Put16(s, v & 0xFFFF);
  Put16(s, v >> 16);
}

}  // namespace

std::vector<Clip> MakeAll() {
  std::vector<Clip> clips = {Pop(),         Merge(), Split(),     Fall(),     LogThud(),
                             ObstacleHit(), Click(), WinJingle(), LoseSting()};
  for (const Track& track : TRACKS) clips.push_back(Music(track));
  return clips;
}

std::string WavBytes(const Clip& clip) {
  const auto dataBytes = static_cast<std::uint32_t>(clip.samples.size() * 2);
  std::string s = "RIFF";
  Put32(s, 36 + dataBytes);
  s += "WAVEfmt ";
  Put32(s, 16);
  Put16(s, 1);  // PCM
  Put16(s, 1);  // mono
  Put32(s, static_cast<std::uint32_t>(clip.sampleRate));
  Put32(s, static_cast<std::uint32_t>(clip.sampleRate * 2));
  Put16(s, 2);
  Put16(s, 16);
  s += "data";
  Put32(s, dataBytes);
  for (float x : clip.samples) {
    double v = std::clamp(static_cast<double>(x), -1.0, 1.0);
    auto q = static_cast<std::int16_t>(std::lround(v * 32767.0));
    Put16(s, static_cast<std::uint16_t>(q));
  }
  return s;
}

}  // namespace sounds
