// fuzz-seeds: fuzz/seeds/font
// A font file as the text renderer opens it: refused with a reason, or read
// by the rasteriser as the renderer reads it (line metrics, each glyph of a
// line measured, kerned and drawn at two sizes), and the first glyphs drawn too.
#include <stb_truetype.h>

#include <algorithm>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "fuzz_target.h"
#include "platform/formats/font_file.h"

namespace {

// Code points the game shows, and ones a character map may leave out.
const int CODEPOINTS[] = {'L', 'o', 'g', 'j', 'a',  'm',    ' ',     'A',   'V',
                          'T', 'W', '0', '9', 0xE9, 0x20AC, 0x10300, 0xFFFD};
constexpr int FIRST_GLYPHS = 24;

void Draw(const stbtt_fontinfo& info, int glyph, float scale, std::vector<unsigned char>& bitmap) {
  int advance = 0, bearing = 0;
  stbtt_GetGlyphHMetrics(&info, glyph, &advance, &bearing);
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  stbtt_GetGlyphBitmapBoxSubpixel(&info, glyph, scale, scale, 0.25f, 0, &x0, &y0, &x1, &y1);
  const int w = x1 - x0, h = y1 - y0;
  if (w <= 0 || h <= 0) return;
  // Boxes are held within a few ems by the check.
  FUZZ_CHECK(w <= 64 * 1024 && h <= 64 * 1024);
  bitmap.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0);
  stbtt_MakeGlyphBitmapSubpixel(&info, bitmap.data(), w, h, w, scale, scale, 0.25f, 0, glyph);
}

}  // namespace

LOGJAM_FUZZ_TARGET(font) {
  fuzz::Quiet();
  std::string error;
  if (!platform::FontFile::Check(data, size, error)) {
    FUZZ_CHECK(!error.empty());
    return;
  }
  const int offset = stbtt_GetFontOffsetForIndex(data, 0);
  stbtt_fontinfo info{};
  if (offset < 0 || !stbtt_InitFont(&info, data, offset)) return;
  std::vector<unsigned char> bitmap;
  for (float pixels : {13.0f, 72.0f}) {
    const float scale = stbtt_ScaleForMappingEmToPixels(&info, pixels);
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    int previous = 0;
    for (int c : CODEPOINTS) {
      const int glyph = stbtt_FindGlyphIndex(&info, c);
      if (previous) (void)stbtt_GetGlyphKernAdvance(&info, previous, glyph);
      Draw(info, glyph, scale, bitmap);
      previous = glyph;
    }
  }
  const float scale = stbtt_ScaleForMappingEmToPixels(&info, 20.0f);
  for (int glyph = 0; glyph < FIRST_GLYPHS; ++glyph) Draw(info, glyph, scale, bitmap);
}
