/*
 * Encodes one mono clip into a complete Ogg Vorbis file held in a string. Samples go to the
 * analysis state in pieces; after each piece, finished blocks become packets, packets fill the
 * stream's pages, and pages are appended to the output. The three header packets must go in before
 * any sound, and the end must be signalled before the last flush.
 */
#include "tools/sounds/vorbis_writer.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cstdint>

namespace sounds {
namespace {

// The page only points into the stream's own memory, so its bytes are copied before the next
// stream call.
void Append(std::string& out, const ogg_page& page) {
  out.append(reinterpret_cast<const char*>(page.header), static_cast<std::size_t>(page.header_len));
  out.append(reinterpret_cast<const char*>(page.body), static_cast<std::size_t>(page.body_len));
}

// FNV-1a: a serial number of the file's own.
int Serial(const std::string& name) {
  std::uint32_t h = 2166136261u;
  for (char c : name) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
  // Dropping the top bit keeps the value within a signed int, never negative.
  return static_cast<int>(h & 0x7FFFFFFFu);
}

}  // namespace

std::string OggVorbisBytes(const Clip& clip, float quality) {
  vorbis_info info;
  vorbis_info_init(&info);
  if (vorbis_encode_init_vbr(&info, 1, clip.sampleRate, quality) != 0) {
    vorbis_info_clear(&info);
    return {};
  }
  vorbis_comment comment;
  vorbis_comment_init(&comment);
  vorbis_comment_add_tag(&comment, "ENCODER", "logjam_sounds");
  vorbis_dsp_state dsp;
  vorbis_block block;
  vorbis_analysis_init(&dsp, &info);
  vorbis_block_init(&dsp, &block);
  ogg_stream_state stream;
  ogg_stream_init(&stream, Serial(clip.file));

  std::string out;
  ogg_page page;
  {
    ogg_packet id, notes, books;
    vorbis_analysis_headerout(&dsp, &comment, &id, &notes, &books);
    ogg_stream_packetin(&stream, &id);
    ogg_stream_packetin(&stream, &notes);
    ogg_stream_packetin(&stream, &books);
    // The headers end a page of their own, so the sound starts on a fresh one.
    while (ogg_stream_flush(&stream, &page) != 0) Append(out, page);
  }
  // Must empty every ready block, since one piece may complete several or none.
  auto drain = [&] {
    ogg_packet packet;
    while (vorbis_analysis_blockout(&dsp, &block) == 1) {
      vorbis_analysis(&block, nullptr);
      vorbis_bitrate_addblock(&block);
      while (vorbis_bitrate_flushpacket(&dsp, &packet) != 0) {
        ogg_stream_packetin(&stream, &packet);
        while (ogg_stream_pageout(&stream, &page) != 0) Append(out, page);
      }
    }
  };
  constexpr std::size_t PIECE = 4096;
  for (std::size_t at = 0; at < clip.samples.size(); at += PIECE) {
    // 10000 samples go in as 4096, 4096 and 1808.
    const std::size_t n = std::min(PIECE, clip.samples.size() - at);
    float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(n));
    std::copy(clip.samples.begin() + static_cast<std::ptrdiff_t>(at),
              clip.samples.begin() + static_cast<std::ptrdiff_t>(at + n), buffer[0]);
    vorbis_analysis_wrote(&dsp, static_cast<int>(n));
    drain();
  }
  vorbis_analysis_wrote(&dsp, 0);  // the end of the stream
  drain();
  while (ogg_stream_flush(&stream, &page) != 0) Append(out, page);

  // The block and analysis state go before the info they were set up from.
  ogg_stream_clear(&stream);
  vorbis_block_clear(&block);
  vorbis_dsp_clear(&dsp);
  vorbis_comment_clear(&comment);
  vorbis_info_clear(&info);
  return out;
}

}  // namespace sounds
