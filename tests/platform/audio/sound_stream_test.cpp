// Streamed clips (Ogg Vorbis decoded as they play) sound exactly as the same
// clip decoded whole, keep only a bounded lead decoded, loop, stop looping,
// and wait silently when the main thread falls behind.
#include "platform/audio/sound_stream.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "platform/assets/asset_database.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/mixer.h"
#include "platform/log.h"
#include "platform/scene/world.h"
#include "tools/sounds/vorbis_writer.h"

namespace platform {
namespace {

constexpr int BLOCK = 1024;

// A rising tone, so that every stretch of it differs from every other.
std::string ToneOgg(float seconds, int rate) {
  sounds::Clip clip;
  clip.file = "audio/sweep.ogg";
  clip.sampleRate = rate;
  clip.samples.resize(static_cast<std::size_t>(seconds * static_cast<float>(rate)));
  double phase = 0;
  for (std::size_t i = 0; i < clip.samples.size(); ++i) {
    phase += 6.2831853 * (200.0 + 300.0 * static_cast<double>(i) / static_cast<double>(clip.samples.size())) / rate;
    clip.samples[i] = static_cast<float>(0.5 * std::sin(phase));
  }
  return sounds::OggVorbisBytes(clip);
}

const std::uint8_t* Bytes(const std::string& s) { return reinterpret_cast<const std::uint8_t*>(s.data()); }

std::shared_ptr<const Sound> Streamed(const std::string& ogg) {
  auto sound = std::make_shared<Sound>();
  std::string error;
  EXPECT_TRUE(Sound::StreamOggFromMemory(Bytes(ogg), ogg.size(), *sound, error)) << error;
  return sound;
}

std::shared_ptr<const Sound> Whole(const std::string& ogg) {
  auto sound = std::make_shared<Sound>();
  std::string error;
  EXPECT_TRUE(Sound::LoadOggFromMemory(Bytes(ogg), ogg.size(), *sound, error)) << error;
  return sound;
}

std::string FileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Mixes `blocks` blocks, feeding the streams before each as the silent backend does.
std::vector<float> Play(Mixer& mixer, int blocks, bool feed = true) {
  std::vector<float> out;
  std::vector<float> block(BLOCK * Mixer::CHANNELS);
  for (int i = 0; i < blocks; ++i) {
    if (feed) mixer.Feed();
    mixer.Render(block.data(), BLOCK);
    out.insert(out.end(), block.begin(), block.end());
    mixer.Collect();
  }
  return out;
}

struct Pair {
  Mixer whole, streamed;
  VoiceId wholeVoice = 0, streamedVoice = 0;
  Pair(const std::string& ogg, bool loop) {
    wholeVoice = whole.Play(whole.NewChannel(), Whole(ogg), 1, 0.8f, false, loop);
    streamedVoice = streamed.Play(streamed.NewChannel(), Streamed(ogg), 1, 0.8f, false, loop);
  }
  // Both mixers `blocks` on; the outputs must match sample for sample.
  void ExpectSame(int blocks, const char* what) {
    std::vector<float> a = Play(whole, blocks);
    std::vector<float> b = Play(streamed, blocks);
    ASSERT_EQ(a.size(), b.size());
    // Equal, but for the rounding of a looping clip's position, which the
    // clip held whole wraps at each end and the stream counts on.
    for (std::size_t i = 0; i < a.size(); ++i) ASSERT_NEAR(a[i], b[i], 1e-5f) << what << ", sample " << i;
    EXPECT_EQ(whole.Status(wholeVoice).playing, streamed.Status(streamedVoice).playing) << what;
    EXPECT_FLOAT_EQ(whole.Status(wholeVoice).seconds, streamed.Status(streamedVoice).seconds) << what;
  }
};

TEST(SoundStreamTest, AStreamedClipSoundsAsTheSameClipDecodedWhole) {
  struct Case {
    const char* name;
    std::string ogg;
  };
  const Case cases[] = {
      // Three times the decoded lead, at the music's rate.
      {"mono 22.05 kHz, 3 s", ToneOgg(3.0f, 22050)},
      {"mono 48 kHz, 2.5 s", ToneOgg(2.5f, 48000)},
      {"stereo 44.1 kHz", FileText(LOGJAM_SOURCE_DIR "/tests/data/tone.ogg")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_FALSE(c.ogg.empty());
    Pair pair(c.ogg, false);
    // Four seconds, in four steps.
    for (int step = 0; step < 4; ++step) pair.ExpectSame(47, "playing");
    EXPECT_FALSE(pair.streamed.Status(pair.streamedVoice).playing) << "ended with its last frame";
  }
}

TEST(SoundStreamTest, ALoopRunsOnAcrossTheEndAndStopsWithItsPassWhenLoopingStops) {
  // Its end falls between two output frames: where a wrapped position and a
  // counted one round apart is never a question of which frame ends the clip.
  const std::string ogg = ToneOgg(1.37f, 22050);
  Pair pair(ogg, true);
  // Past two ends of the clip.
  pair.ExpectSame(170, "looping");
  EXPECT_TRUE(pair.streamed.Status(pair.streamedVoice).playing);
  pair.whole.SetLoop(pair.wholeVoice, false);
  pair.streamed.SetLoop(pair.streamedVoice, false);
  // The stream has decoded into the next pass already; the voice still ends where the clip does.
  pair.ExpectSame(80, "after looping stops");
  EXPECT_FALSE(pair.streamed.Status(pair.streamedVoice).playing);
}

TEST(SoundStreamTest, OnlyABoundedLeadIsDecodedAhead) {
  const std::string ogg = ToneOgg(6.0f, 22050);
  std::shared_ptr<const Sound> clip = Streamed(ogg);
  EXPECT_TRUE(clip->Streamed());
  EXPECT_TRUE(clip->samples.empty());
  EXPECT_EQ(clip->encoded.size(), ogg.size());
  SoundStream stream(*clip);
  stream.Fill(false);
  const auto lead = static_cast<std::uint64_t>(22050 * SoundStream::AHEAD_SECONDS);
  EXPECT_EQ(stream.Written(), lead) << "a full lead, and no more";
  stream.Fill(false);
  EXPECT_EQ(stream.Written(), lead) << "nothing more until frames are played";
  stream.Release(1000);
  stream.Fill(false);
  EXPECT_EQ(stream.Written(), lead + 1000);
  EXPECT_EQ(stream.End(), SoundStream::NO_END);
}

TEST(SoundStreamTest, AStreamThatRunsDryWaitsSilentlyAndPlaysOnFromWhereItWas) {
  const std::string ogg = ToneOgg(3.0f, 22050);
  Mixer mixer;
  const VoiceId voice = mixer.Play(mixer.NewChannel(), Streamed(ogg), 1, 1, false, false);
  // Nothing decoded beyond the lead made at Play: the voice plays it, then holds.
  const std::vector<float> held = Play(mixer, 94, false);
  const float heldAt = mixer.Status(voice).seconds;
  EXPECT_TRUE(mixer.Status(voice).playing);
  EXPECT_NEAR(heldAt, SoundStream::AHEAD_SECONDS, 0.01f);
  for (std::size_t i = held.size() - 2 * BLOCK * 2; i < held.size(); ++i) ASSERT_EQ(held[i], 0.0f) << i;
  Play(mixer, 10, false);
  EXPECT_FLOAT_EQ(mixer.Status(voice).seconds, heldAt) << "waits where it was";
  const std::vector<float> rest = Play(mixer, 120);
  EXPECT_FALSE(mixer.Status(voice).playing) << "plays the rest, then ends";

  // What was heard, the silence taken out, is the clip from start to end.
  Mixer reference;
  reference.Play(reference.NewChannel(), Whole(ogg), 1, 1, false, false);
  const std::vector<float> whole = Play(reference, 150);
  std::vector<float> heard = held;
  while (!heard.empty() && heard.back() == 0.0f) heard.pop_back();
  const std::size_t join = heard.size();
  heard.insert(heard.end(), rest.begin(), rest.end());
  // The clip's last frame before the wait (two or three output frames) had no next one to blend toward.
  for (std::size_t i = 0; i + 8 < join; ++i) ASSERT_EQ(heard[i], whole[i]) << i;
  for (std::size_t i = join; i < whole.size(); ++i) ASSERT_EQ(heard[i], whole[i]) << i;
}

// Unheard (a headless run with no card or recording), a streamed voice moves
// on as it would if mixed: heard again, it sounds as one heard all along.
TEST(SoundStreamTest, AStreamMovedOnUnheardPlaysOnAsIfHeard) {
  const std::string ogg = ToneOgg(2.0f, 22050);
  for (bool loop : {false, true}) {
    SCOPED_TRACE(loop ? "looping" : "once");
    Mixer heard, unheard;
    const VoiceId heardVoice = heard.Play(heard.NewChannel(), Streamed(ogg), 1, 0.8f, false, loop);
    const VoiceId unheardVoice = unheard.Play(unheard.NewChannel(), Streamed(ogg), 1, 0.8f, false, loop);
    Play(heard, 60);
    for (int i = 0; i < 60; ++i) {
      unheard.Feed();
      unheard.Render(nullptr, BLOCK);
      unheard.Collect();
    }
    EXPECT_FLOAT_EQ(unheard.Status(unheardVoice).seconds, heard.Status(heardVoice).seconds);
    EXPECT_EQ(Play(unheard, 60), Play(heard, 60));
    EXPECT_EQ(unheard.Status(unheardVoice).playing, heard.Status(heardVoice).playing);
  }
}

// Nobody hearing it, a streamed voice is not decoded at all: it moves on by
// position, and heard again it is decoded on from where its voice is, past
// the lead it had and across the ends of a loop.
TEST(SoundStreamTest, AStreamNobodyHearsIsNotDecodedAndPlaysOnFromWhereItsVoiceIs) {
  const std::string ogg = ToneOgg(2.0f, 22050);
  // 24 000 frames a pass at the mixer's rate: 16 passes end on a block's end.
  const std::string even = ToneOgg(0.5f, 48000);
  struct Case {
    const char* name;
    const std::string& clip;
    bool loop;
    int heardFirst;  // blocks
    int unheard;
    int stopLoopAt = -1;  // unheard block where looping stops
  };
  // A block is 1024 frames at 48 kHz: 94 blocks take the 2 s clip to its end.
  const Case cases[] = {
      {"once, unheard from its start", ogg, false, 0, 70},
      {"once, unheard past its end", ogg, false, 10, 100},
      {"looping, unheard from its start across an end", ogg, true, 0, 130},
      {"looping, heard, then unheard across two ends", ogg, true, 20, 200},
      {"looping stopped unheard in its second pass", ogg, true, 0, 200, 100},
      {"looping stopped unheard, its pass ending with a block", even, true, 0, 380, 370},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Mixer heard, unheard;
    const VoiceId heardVoice = heard.Play(heard.NewChannel(), Streamed(c.clip), 1, 0.8f, false, c.loop);
    unheard.SetHeard(c.heardFirst > 0);
    const VoiceId unheardVoice = unheard.Play(unheard.NewChannel(), Streamed(c.clip), 1, 0.8f, false, c.loop);
    EXPECT_EQ(Play(unheard, c.heardFirst), Play(heard, c.heardFirst));
    unheard.SetHeard(false);
    const std::uint64_t decodedBefore = unheard.StreamedFramesDecoded();
    for (int i = 0; i < c.unheard; ++i) {
      if (i == c.stopLoopAt) {
        heard.SetLoop(heardVoice, false);
        unheard.SetLoop(unheardVoice, false);
      }
      unheard.Feed();
      unheard.Render(nullptr, BLOCK);
      unheard.Collect();
      Play(heard, 1);
      ASSERT_EQ(unheard.Status(unheardVoice).playing, heard.Status(heardVoice).playing) << "block " << i;
      ASSERT_FLOAT_EQ(unheard.Status(unheardVoice).seconds, heard.Status(heardVoice).seconds) << "block " << i;
    }
    EXPECT_EQ(unheard.StreamedFramesDecoded(), decodedBefore) << "nothing decoded while unheard";
    unheard.SetHeard(true);
    EXPECT_EQ(Play(unheard, 60), Play(heard, 60));
    EXPECT_EQ(unheard.Status(unheardVoice).playing, heard.Status(heardVoice).playing);
    EXPECT_FLOAT_EQ(unheard.Status(unheardVoice).seconds, heard.Status(heardVoice).seconds);
  }
}

// Moved on unheard, a stream is as long as its last page says: the music
// the game streams must decode to exactly that length.
TEST(SoundStreamTest, TheMusicDecodesToTheLengthItsLastPageSays) {
  for (const char* name : {"music_1.ogg", "music_2.ogg", "music_3.ogg"}) {
    SCOPED_TRACE(name);
    const std::string ogg = FileText(std::string(LOGJAM_SOURCE_DIR "/assets/audio/") + name);
    ASSERT_FALSE(ogg.empty());
    EXPECT_EQ(Whole(ogg)->FrameCount(), Streamed(ogg)->FrameCount());
  }
}

// The silent backend hears nothing until it captures or writes a file: a
// world's music is not decoded meanwhile, and what is captured from then on
// is what a world that captured all along mixed for the same frames.
TEST(SoundStreamTest, AWorldThatNobodyHearsDecodesNoMusicUntilItCaptures) {
  const std::string ogg = ToneOgg(2.0f, 22050);
  constexpr float FRAME = 1.0f / 60.0f;  // 800 mixed frames
  constexpr int UNHEARD_FRAMES = 150;    // past the lead and the clip's end
  std::vector<float> frames[2];
  for (bool capturedAllAlong : {true, false}) {
    World world;
    AudioSystem& audio = AudioSystem::Current();
    if (capturedAllAlong) audio.StartCapture();
    SoundAsset clip(*Streamed(ogg));
    AudioSource& source = world.CreateObject("Music").AddComponent<AudioSource>();
    source.SetClip(&clip);
    source.SetLoop(true);
    source.Play();
    for (int i = 0; i < UNHEARD_FRAMES; ++i) world.Frame(FRAME);
    if (!capturedAllAlong) {
      EXPECT_EQ(audio.GetMixer().StreamedFramesDecoded(), 0u);
      audio.StartCapture();
    }
    audio.ClearCapture();
    for (int i = 0; i < 60; ++i) world.Frame(FRAME);
    EXPECT_TRUE(source.IsPlaying());
    frames[capturedAllAlong ? 0 : 1] = audio.Captured();
  }
  ASSERT_EQ(frames[0].size(), 60u * 800u * 2u);
  EXPECT_EQ(frames[1], frames[0]);
}

// A damaged stream whose checksums were made right plays playable samples
// to its end or to where it cannot be decoded further.
TEST(SoundStreamTest, DamagedStreamsPlayOnlyPlayableSamples) {
  const std::string ogg = ToneOgg(3.0f, 22050);
  LogCapture quiet;
  for (std::size_t at = ogg.size() / 5; at < ogg.size(); at += ogg.size() / 7) {
    SCOPED_TRACE(at);
    std::vector<std::uint8_t> bytes(ogg.begin(), ogg.end());
    for (std::size_t k = 0; k < 16 && at + k < bytes.size(); ++k) bytes[at + k] ^= 0xA5;
    fuzz::RecomputeOggChecksums(bytes);
    auto clip = std::make_shared<Sound>();
    std::string error;
    if (!Sound::StreamOggFromMemory(bytes.data(), bytes.size(), *clip, error)) continue;
    Mixer mixer;
    mixer.Play(mixer.NewChannel(), clip, 1, 1, false, false);
    for (float x : Play(mixer, 160)) ASSERT_TRUE(x >= -1.0f && x <= 1.0f);
  }
}

// Long clips are kept encoded; short ones are decoded whole at load.
TEST(SoundStreamTest, TheDatabaseStreamsLongClipsOnly) {
  AssetDatabase db(LOGJAM_SOURCE_DIR "/assets");
  std::string error;
  SoundAsset* music = db.LoadSound("audio/music_1.ogg", &error);
  ASSERT_TRUE(music) << error;
  EXPECT_TRUE(music->Data().Streamed());
  EXPECT_TRUE(music->Data().samples.empty());
  EXPECT_GT(music->Length(), AssetDatabase::STREAM_SECONDS);
  AssetDatabase tests(LOGJAM_SOURCE_DIR "/tests/data");
  SoundAsset* tone = tests.LoadSound("tone.ogg", &error);
  ASSERT_TRUE(tone) << error;
  EXPECT_FALSE(tone->Data().Streamed());
  EXPECT_EQ(tone->Data().FrameCount(), 22050u);
}

}  // namespace
}  // namespace platform
