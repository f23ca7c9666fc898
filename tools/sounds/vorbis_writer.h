// Ogg Vorbis files of the synthesised clips, through the reference encoder
// (libvorbisenc). The same samples give the same bytes on one machine: the
// stream's serial number comes from the file name, not a clock.
#pragma once

#include <string>

#include "tools/sounds/synth.h"

namespace sounds {

// Variable bit rate quality, -0.1 (smallest) to 1 (best).
constexpr float MUSIC_QUALITY = 0.3f;

// A mono Ogg Vorbis file's bytes; empty if the encoder refuses the rate.
std::string OggVorbisBytes(const Clip& clip, float quality = MUSIC_QUALITY);

}  // namespace sounds
