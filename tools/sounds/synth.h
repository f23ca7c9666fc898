// The game's sounds, made from nothing but arithmetic: short effects and
// three music tracks, the same samples on every run (noise comes from a
// fixed-seed generator). `logjam_sounds DIR` writes the effects as WAV files
// and the music as Ogg Vorbis (vorbis_writer.h); the results are committed
// under assets/audio/.
#pragma once

#include <string>
#include <vector>

namespace sounds {

struct Clip {
  std::string file;            // path under the assets folder, "audio/pop.wav" or "audio/music_1.ogg"
  int sampleRate = 48000;      // frames per second
  std::vector<float> samples;  // mono, -1..1
};

// Every clip, in a fixed order.
std::vector<Clip> MakeAll();

// A 16-bit mono PCM WAV file's bytes.
std::string WavBytes(const Clip& clip);

}  // namespace sounds
