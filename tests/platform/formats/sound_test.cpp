/*
 * Exercises the WAV and Ogg Vorbis readers of Sound on bytes held in memory. The WAV tests build
 * tiny files with WavBytes and compare the resulting floats exactly; the Ogg tests start from
 * files in the source tree and measure what comes out, as the coding is lossy. Damaged input may
 * be refused or, in some tests, accepted, but then the result must stay within bounds. Page
 * checksums are checked ahead of decoding, so a test that means to reach the decoder with damaged
 * bytes has to recompute them after the damage.
 */
#include "platform/formats/sound.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "support/asset_folder.h"

namespace platform {
namespace {

using test_support::WavBytes;

// The length comes from size(), not from a terminator, so the zero bytes that fill a WAV header
// are passed on too.
bool Read(const std::string& bytes, Sound& sound, std::string& error) {
  return Sound::LoadWavFromMemory(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), sound, error);
}

TEST(SoundTest, PcmSamplesBecomeFloatsFromMinusOneToOne) {
  Sound mono;
  std::string error;
  ASSERT_TRUE(Read(WavBytes(1, 16, 22050, {0, 16384, -32768, 32767}), mono, error)) << error;
  EXPECT_EQ(mono.sampleRate, 22050);
  EXPECT_EQ(mono.channels, 1);
  // 16-bit samples are divided by 32768: 16384 gives 0.5 and -32768 gives -1, while 32767 stays
  // just below 1. The divisor is a power of two, so the floats are exact and can be compared for
  // equality.
  EXPECT_EQ(mono.samples, (std::vector<float>{0.0f, 0.5f, -1.0f, 32767.0f / 32768.0f}));

  // 8-bit samples are unsigned around 128; stereo stays interleaved, left first.
  Sound stereo;
  ASSERT_TRUE(Read(WavBytes(2, 8, 8000, {128, 255, 0, 192}), stereo, error)) << error;
  EXPECT_EQ(stereo.channels, 2);
  EXPECT_EQ(stereo.FrameCount(), 2u);
  // (255 - 128) / 128 is 127/128, (0 - 128) / 128 is -1 and (192 - 128) / 128 is 0.5.
  EXPECT_EQ(stereo.samples, (std::vector<float>{0.0f, 127.0f / 128.0f, -1.0f, 0.5f}));
  // Duration counts frames, not samples: four samples in two channels are two frames.
  EXPECT_FLOAT_EQ(stereo.Duration(), 2.0f / 8000.0f);
}

TEST(SoundTest, OtherChunksArePassedIncludingTheirPadByte) {
  // A 3-byte chunk is stored with one pad byte; reading must skip it.
  const std::string list = std::string("LIST") + std::string("\x03\x00\x00\x00", 4) + "abc" + std::string(1, '\0');
  Sound sound;
  std::string error;
  // If the pad byte were not skipped, the next chunk header would be read one byte early and the
  // data chunk missed. The 1 before the list is the format code for PCM.
  ASSERT_TRUE(Read(WavBytes(1, 16, 8000, {1000, -1000}, 1, list), sound, error)) << error;
  EXPECT_EQ(sound.samples.size(), 2u);
}

TEST(SoundTest, OtherFormatsAreRefusedWithAReason) {
  std::string truncated = WavBytes(1, 16, 8000, {1, 2, 3, 4});
  // Four 16-bit samples take 8 bytes; 5 are left while the data chunk still declares 8.
  truncated.resize(truncated.size() - 3);
  const struct {
    const char* what;
    std::string bytes;
    const char* reason;
  } cases[] = {
      {"not RIFF", "hello, this is not a sound", "not a WAV file"},
      {"floating point", WavBytes(1, 32, 8000, {0, 0}, 3), "floating point samples (format 3) are not supported"},
      {"mu-law", WavBytes(1, 8, 8000, {0}, 7), "mu-law samples (format 7) are not supported"},
      {"24-bit", WavBytes(1, 24, 8000, {}), "24-bit samples are not supported"},
      {"three channels", WavBytes(3, 16, 8000, {}), "3 channels are not supported"},
      {"no sample rate", WavBytes(1, 16, 0, {}), "a sample rate of 0 Hz is not supported"},
      {"data cut short", truncated, "the data chunk runs past the end of the file"},
      {"no data", WavBytes(1, 16, 8000, {}).substr(0, 36), "no sample data"},
  };
  // The "no data" case keeps 36 bytes, the 12 of the RIFF header and the 24 of the fmt chunk, so
  // it ends before any data chunk begins.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Sound sound;
    std::string error;
    EXPECT_FALSE(Read(c.bytes, sound, error));
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
  }
}

// Either outcome passes for a cut: an accepted one may hold no more than the six samples written,
// and a refused one must say why.
TEST(SoundTest, EveryCutOfAFileIsReadOrRefusedSafely) {
  const std::string bytes = WavBytes(2, 16, 8000, {1, 2, 3, 4, 5, 6});
  for (std::size_t cut = 0; cut < bytes.size(); ++cut) {
    Sound sound;
    std::string error;
    if (Read(bytes.substr(0, cut), sound, error)) {
      EXPECT_LE(sound.samples.size(), 6u);
    } else {
      EXPECT_FALSE(error.empty());
    }
  }
}

}  // namespace
}  // namespace platform

namespace platform {
namespace {

// A missing file gives an empty string, which the ASSERT_FALSE on the tone turns into a clear
// failure.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool ReadOgg(const std::string& bytes, Sound& sound, std::string& error) {
  return Sound::LoadOggFromMemory(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), sound, error);
}

TEST(OggSoundTest, AVorbisFileDecodesToItsRateChannelsLengthAndPitch) {
  const std::string bytes = ReadFile(LOGJAM_SOURCE_DIR "/tests/data/tone.ogg");
  ASSERT_FALSE(bytes.empty());
  Sound sound;
  std::string error;
  ASSERT_TRUE(ReadOgg(bytes, sound, error)) << error;
  EXPECT_EQ(sound.sampleRate, 44100);
  EXPECT_EQ(sound.channels, 2);
  // Half a second at 44100 Hz is 22050 frames; the tolerance of 0.01 s allows 441 either way.
  EXPECT_NEAR(sound.Duration(), 0.5f, 0.01f);
  for (int side = 0; side < 2; ++side) {
    int crossings = 0;
    float peak = 0;
    for (std::size_t i = 1; i < sound.FrameCount(); ++i) {
      // Samples are interleaved, so frame i of a side is at i * 2 + side: the right sample of
      // frame 3 is number 7. The loop starts at 1 because each step looks back one frame.
      float before = sound.samples[(i - 1) * 2 + static_cast<std::size_t>(side)];
      float now = sound.samples[i * 2 + static_cast<std::size_t>(side)];
      // Only upward crossings count, one for each period, so crossings divided by seconds is the
      // pitch: 220 in half a second are 440 Hz. The two sides carry different pitches, so swapped
      // channels would fail.
      if (before < 0 && now >= 0) ++crossings;
      peak = std::max(peak, std::fabs(now));
    }
    EXPECT_NEAR(crossings / sound.Duration(), side == 0 ? 440.0f : 660.0f, 10.0f) << side;
    EXPECT_NEAR(peak, 0.5f, 0.08f) << side;
  }
}

TEST(OggSoundTest, OtherBytesAndEveryCutAreRefusedOrReadSafely) {
  Sound sound;
  std::string error;
  EXPECT_FALSE(ReadOgg("RIFF....WAVE", sound, error));
  EXPECT_EQ(error, "not an Ogg Vorbis file");
  const std::string bytes = ReadFile(LOGJAM_SOURCE_DIR "/tests/data/tone.ogg");
  // These 200 bytes do begin as an Ogg file, so the message differs from the one for bytes of
  // another format.
  EXPECT_FALSE(ReadOgg(bytes.substr(0, 200), sound, error));
  EXPECT_NE(error.find("not a readable Ogg Vorbis stream"), std::string::npos) << error;
  for (std::size_t cut = 0; cut < bytes.size(); cut += 97) {
    Sound part;
    std::string why;
    if (ReadOgg(bytes.substr(0, cut), part, why)) {
      // The bound is the tone's own 22050 frames with 2048 to spare.
      EXPECT_LE(part.FrameCount(), 44100u / 2 + 2048);
    } else {
      EXPECT_FALSE(why.empty());
    }
  }
}

}  // namespace
}  // namespace platform

namespace platform {
namespace {

// A changed byte anywhere is named by its page's checksum before decoding
// (the decoder would skip the page and play on).
TEST(OggSoundTest, AChangedByteIsRefusedByItsPagesChecksum) {
  std::string bytes;
  {
    std::ifstream in(LOGJAM_SOURCE_DIR "/tests/data/tone.ogg", std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  ASSERT_GT(bytes.size(), 4000u);
  // The search starts at 4 to pass the "OggS" that opens the first page.
  const std::size_t secondPage = bytes.find("OggS", 4);
  ASSERT_NE(secondPage, std::string::npos);
  // One place each in the first page, the second and the last.
  for (std::size_t at : {std::size_t{40}, secondPage + 60, bytes.size() - 10}) {
    SCOPED_TRACE(at);
    std::string changed = bytes;
    // Flipping one bit makes sure the byte differs from what it was, whatever its value.
    changed[at] = static_cast<char>(changed[at] ^ 0x10);
    Sound sound;
    std::string error;
    EXPECT_FALSE(
        Sound::LoadOggFromMemory(reinterpret_cast<const std::uint8_t*>(changed.data()), changed.size(), sound, error));
    EXPECT_NE(error.find("checksum of page"), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace platform

namespace platform {
namespace {

std::vector<std::uint8_t> FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Returns the first file whose name starts with "crash-" (rfind from position 0 can match only
// there), or an empty path if there is none, which the caller asserts against. Directory order is
// unspecified, so with several such files the choice is not fixed.
std::string KeptCrash() {
  for (const auto& entry : std::filesystem::directory_iterator(LOGJAM_SOURCE_DIR "/fuzz/regressions/ogg")) {
    if (entry.path().filename().string().rfind("crash-", 0) == 0) return entry.path().string();
  }
  return {};
}

// NaN fails too, because both comparisons with it are false. An empty vector passes.
bool EveryPlayable(const std::vector<float>& samples) {
  return std::all_of(samples.begin(), samples.end(), [](float x) { return x >= -1.0f && x <= 1.0f; });
}

// Checksums stop accidents, not an attacker: damaged streams whose page
// checksums were made right again reach the decoder, which must refuse them
// or give playable samples (no NaN, nothing infinite, nothing past full scale).
TEST(OggSoundTest, DamageWithRightChecksumsIsRefusedOrDecodedToPlayableSamples) {
  const std::vector<std::uint8_t> tone = FileBytes(LOGJAM_SOURCE_DIR "/tests/data/tone.ogg");
  ASSERT_GT(tone.size(), 4000u);
  struct Case {
    std::string name;
    std::vector<std::uint8_t> bytes;
  };
  std::vector<Case> cases;
  // Segfaulted the earlier decoder, in --check-assets and at start.
  const std::string crash = KeptCrash();
  ASSERT_FALSE(crash.empty());
  cases.push_back({"the kept crash", FileBytes(crash)});
  // A codebook scale at its largest exponent: the earlier decoder gave NaN.
  cases.push_back(
      {"codebook scale", FileBytes(LOGJAM_SOURCE_DIR "/fuzz/regressions/ogg/codebook-scale-overflows.ogg")});
  // Bytes changed across the headers and the audio.
  for (std::size_t at = 30; at < tone.size(); at += 211) {
    // Each case starts from a fresh copy, so it carries one changed byte and a failure points to a
    // single offset.
    std::vector<std::uint8_t> changed = tone;
    changed[at] ^= 0x5A;
    cases.push_back({"byte " + std::to_string(at), changed});
  }
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    // This must come after the damage; with the old checksums the pages would be refused before
    // the decoder saw them.
    fuzz::RecomputeOggChecksums(c.bytes);
    Sound whole, streamed;
    std::string error;
    if (Sound::LoadOggFromMemory(c.bytes.data(), c.bytes.size(), whole, error)) {
      EXPECT_TRUE(EveryPlayable(whole.samples));
    } else {
      EXPECT_FALSE(error.empty());
    }
    // Cleared so that a message left by the call before cannot pass for this one's reason.
    error.clear();
    if (!Sound::CheckOgg(c.bytes.data(), c.bytes.size(), error)) {
      EXPECT_FALSE(error.empty());
    }
    error.clear();
    if (!Sound::StreamOggFromMemory(c.bytes.data(), c.bytes.size(), streamed, error)) {
      EXPECT_FALSE(error.empty());
    }
  }
}

// One stream a file: a chain (a second stream after the first) or
// interleaved streams would have the decoder seek about the file for them.
TEST(OggSoundTest, AFileOfTwoStreamsIsRefused) {
  const std::vector<std::uint8_t> tone = FileBytes(LOGJAM_SOURCE_DIR "/tests/data/tone.ogg");
  std::vector<std::uint8_t> chain = tone;
  const std::vector<std::uint8_t> other = FileBytes(LOGJAM_SOURCE_DIR "/fuzz/seeds/ogg/mono_22k.ogg");
  // Each checksum covers only its own page, so both streams stay valid when joined and the refusal
  // can only be for their number.
  chain.insert(chain.end(), other.begin(), other.end());
  Sound sound;
  std::string error;
  EXPECT_FALSE(Sound::LoadOggFromMemory(chain.data(), chain.size(), sound, error));
  EXPECT_EQ(error, "it holds more than one stream (chained or interleaved); use one");
  EXPECT_FALSE(Sound::StreamOggFromMemory(chain.data(), chain.size(), sound, error));
  // The same tone alone is accepted, which ties the refusal above to the added stream.
  EXPECT_TRUE(Sound::StreamOggFromMemory(tone.data(), tone.size(), sound, error)) << error;
  EXPECT_EQ(sound.FrameCount(), 22050u) << "the length its last page gives";
}

// The scale overflow still decodes: to samples held at full scale, not NaN.
TEST(OggSoundTest, SamplesPastFullScaleAreHeldThereAndNonFiniteOnesSilenced) {
  const std::vector<std::uint8_t> bytes =
      FileBytes(LOGJAM_SOURCE_DIR "/fuzz/regressions/ogg/codebook-scale-overflows.ogg");
  Sound sound;
  std::string error;
  // The file is read as stored, without recomputing, so its page checksums must already be right.
  ASSERT_TRUE(Sound::LoadOggFromMemory(bytes.data(), bytes.size(), sound, error)) << error;
  EXPECT_TRUE(EveryPlayable(sound.samples));
  // Proves that the file really drives samples past full scale; a quiet decode would also pass the
  // range check above. Held samples are exactly 1 or -1, so equality is meant.
  EXPECT_GT(std::count_if(sound.samples.begin(), sound.samples.end(), [](float x) { return std::fabs(x) == 1.0f; }),
            1000);
  const float inf = std::numeric_limits<float>::infinity();
  // Pairs of input and expected output. Finite values go to the nearer end, 3e25 to 1 and -1.5 to
  // -1, but infinities become 0 like NaN, so a plain clamp would not do. Values in range, -1
  // included, come back unchanged.
  const std::pair<float, float> safe[] = {{std::nanf(""), 0.0f}, {inf, 0.0f},    {-inf, 0.0f},  {3e25f, 1.0f},
                                          {-1.5f, -1.0f},        {0.25f, 0.25f}, {-1.0f, -1.0f}};
  for (const auto& [in, out] : safe) EXPECT_EQ(SafeSample(in), out) << in;
}

}  // namespace
}  // namespace platform
