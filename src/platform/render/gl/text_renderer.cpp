#include "platform/render/gl/text_renderer.h"

#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>

#include "platform/formats/font_file.h"
#include "platform/log.h"

namespace platform::gl {
namespace {

// The values are bits: BOLD | ITALIC is BOLD_ITALIC (1 | 2 = 3). They also index the arrays of
// faces and file name suffixes.
enum Face { REGULAR = 0, BOLD = 1, ITALIC = 2, BOLD_ITALIC = 3 };

int FaceOf(const TextRun& run) { return (run.bold ? BOLD : 0) | (run.italic ? ITALIC : 0); }

// A font file can be several megabytes of glyphs; anything larger is not a font.
constexpr std::uintmax_t MAX_FONT_BYTES = 64u * 1024u * 1024u;
// Slant of a synthesised oblique face: pixels across per pixel up.
constexpr float SYNTHETIC_SLANT = 0.2f;

// stb_truetype does not copy the font; `info` points into `data`, so the bytes must stay in place
// and unchanged while `info` is in use.
struct LoadedFace {
  std::vector<unsigned char> data;
  stbtt_fontinfo info{};
  bool loaded = false;
};

// Metrics of one face at one type size, rounded to pixels as a line is set.
struct Metrics {
  float scale = 0;  // font units to pixels
  int ascent = 0;
  int skip = 0;  // line height
};

// One stretch of a run within one line.
struct Piece {
  // An index into the runs given to Layout, so a piece means something only together with that
  // same list. `begin` and `length` count bytes, not characters.
  std::size_t run;
  std::size_t begin;
  std::size_t length;
  float x;      // pixels from the line's start
  float width;  // pixels
  int pixels;   // type size
};

struct Line {
  // The line's pieces are a contiguous range of the piece list; ascent and skip are the largest
  // among them.
  std::size_t firstPiece;
  std::size_t pieceCount;
  float width = 0;
  float ascent = 0;
  float skip = 0;
};

std::uint8_t ToByte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

// The next code point of UTF-8 `text` from `i` (advanced past it); ill-formed
// bytes read as U+FFFD, one at a time.
int NextCodepoint(const std::string& text, std::size_t& i, std::size_t end) {
  // Plain char may be signed, which would make bytes from 0x80 up negative and spoil the shifts
  // and comparisons.
  auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  unsigned char c = byte(i);
  // The lead byte's top bits give the length: 0 one byte, 110 two, 1110 three, 11110 four.
  // Anything else, a stray continuation byte included, gives 0.
  int length = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
  // The second test stops a sequence cut short by `end` from being read past it.
  if (length == 0 || i + static_cast<std::size_t>(length) > end) {
    ++i;
    return 0xFFFD;
  }
  // Keeps the payload bits of the lead byte; for three bytes the mask is 0x3F >> 2 = 0x0F.
  int cp = length == 1 ? c : c & (0x3F >> (length - 1));
  for (int k = 1; k < length; ++k) {
    unsigned char next = byte(i + static_cast<std::size_t>(k));
    if ((next & 0xC0) != 0x80) {
      // Skips only the lead byte, so a valid character right after a broken sequence is not
      // swallowed.
      ++i;
      return 0xFFFD;
    }
    // Each further byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC, the euro sign.
    cp = (cp << 6) | (next & 0x3F);
  }
  i += static_cast<std::size_t>(length);
  return cp;
}

bool ReadFile(const std::string& path, std::vector<unsigned char>& out) {
  std::error_code ec;
  std::uintmax_t size = std::filesystem::file_size(path, ec);
  // The error_code overload reports a missing file here instead of throwing. Empty files are
  // refused as well.
  if (ec || size == 0 || size > MAX_FONT_BYTES) return false;
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  out.resize(static_cast<std::size_t>(size));
  in.read(reinterpret_cast<char*>(out.data()), static_cast<std::streamsize>(out.size()));
  // A short read counts as failure, though `out` has been resized by then.
  return static_cast<std::uintmax_t>(in.gcount()) == size;
}

// Coverage 0..1 of one stretch of glyphs, `margin` pixels of space on every side.
struct Coverage {
  int width = 0;
  int height = 0;
  std::vector<float> values;

  // Negative sizes become 0, and every value is cleared so that no ink of the previous piece
  // remains; the storage is reused.
  void Reset(int w, int h) {
    width = std::max(w, 0);
    height = std::max(h, 0);
    values.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0.0f);
  }
  // Pixels outside read as empty, which lets Dilate look past the edges.
  float At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return 0;
    return values[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
  }
  // Does no range check: callers must keep x and y inside.
  float& Ref(int x, int y) {
    return values[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
  }
};

// One neighbour of an inked pixel that its ring reaches, and how strongly.
struct RingOffset {
  int dx, dy;
  float weight;  // 0..1
};

// Grows the ink by `radius` pixels in every direction, with a soft edge:
// the ring an outline draws under the glyphs. Each pixel takes the strongest
// of its inked neighbours' coverage times a weight that falls off with their
// distance; worked out from the inked pixels outwards, as most of a text's
// box holds no ink.
void Dilate(const Coverage& in, float radius, Coverage& out, std::vector<RingOffset>& offsets) {
  out.Reset(in.width, in.height);
  int reach = static_cast<int>(std::ceil(radius)) + 1;
  offsets.clear();
  for (int dy = -reach; dy <= reach; ++dy) {
    for (int dx = -reach; dx <= reach; ++dx) {
      float d = std::sqrt(static_cast<float>(dx * dx + dy * dy));
      float weight = std::clamp(radius + 0.5f - d, 0.0f, 1.0f);
      if (weight > 0) offsets.push_back({dx, dy, weight});
    }
  }
  for (int y = 0; y < in.height; ++y) {
    for (int x = 0; x < in.width; ++x) {
      float c =
          in.values[static_cast<std::size_t>(y) * static_cast<std::size_t>(in.width) + static_cast<std::size_t>(x)];
      if (c <= 0) continue;
      for (const RingOffset& o : offsets) {
        int tx = x + o.dx, ty = y + o.dy;
        if (tx < 0 || ty < 0 || tx >= in.width || ty >= in.height) continue;
        float& target = out.Ref(tx, ty);
        target = std::max(target, c * o.weight);
      }
    }
  }
}

}  // namespace

struct TextRendererImpl {
  std::string paths[4];
  bool faceFound[4] = {false, false, false, false};
  LoadedFace faces[4];
  bool open = false;
  // Reused between calls so that measuring every frame allocates nothing.
  std::vector<Piece> pieces;
  std::vector<Line> lines;
  Coverage glyphs, ring;
  std::vector<RingOffset> ringOffsets;
  std::vector<unsigned char> glyphBitmap;

  // Falls back to the regular face, so any face index works once that one is loaded.
  const stbtt_fontinfo& Info(int face) const { return faces[faceFound[face] ? face : REGULAR].info; }
  // The faces missing from the family are made from the regular one.
  bool SyntheticBold(int face) const { return (face & BOLD) && !faceFound[face]; }
  // A missing bold italic is made from the regular face with both effects, even when a real bold
  // or italic was found.
  bool SyntheticItalic(int face) const { return (face & ITALIC) && !faceFound[face]; }

  Metrics MetricsOf(int face, int pixels) const {
    const stbtt_fontinfo& info = Info(face);
    Metrics m;
    // Type size is the em, as a point size at 72 dots per inch.
    m.scale = stbtt_ScaleForMappingEmToPixels(&info, static_cast<float>(pixels));
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    m.ascent = static_cast<int>(std::ceil(static_cast<float>(ascent) * m.scale));
    // stb_truetype gives the descent as a negative number, hence the sign.
    int below = static_cast<int>(std::ceil(static_cast<float>(-descent) * m.scale));
    m.skip = std::max(1, static_cast<int>(std::lround(static_cast<float>(ascent - descent + gap) * m.scale)));
    // Ascent and descent are each rounded up, and their sum can exceed the rounded line height:
    // 15.75 and 5.25 become 16 and 6, so a skip of 21 is raised to 22 and the lowest row still
    // fits.
    m.skip = std::max(m.skip, m.ascent + below);
    return m;
  }

  // Extra pixels a synthesised bold adds to each glyph's advance.
  static int BoldExtra(int pixels) { return std::max(1, pixels / 24); }

  // The unrounded width in pixels of a stretch of one line. It must add up kerning, advance and
  // bold exactly as SetPiece does, or the ink would no longer match the space measured for it.
  float Advance(int face, int pixels, const std::string& text, std::size_t begin, std::size_t end) const {
    const stbtt_fontinfo& info = Info(face);
    float scale = MetricsOf(face, pixels).scale;
    float x = 0;
    int previous = 0;
    for (std::size_t i = begin; i < end;) {
      // NextCodepoint moves `i` on, which is why the loop has no step of its own.
      int glyph = stbtt_FindGlyphIndex(&info, NextCodepoint(text, i, end));
      if (previous) x += static_cast<float>(stbtt_GetGlyphKernAdvance(&info, previous, glyph)) * scale;
      int advance = 0, bearing = 0;
      stbtt_GetGlyphHMetrics(&info, glyph, &advance, &bearing);
      x += static_cast<float>(advance) * scale;
      if (SyntheticBold(face)) x += static_cast<float>(BoldExtra(pixels));
      previous = glyph;
    }
    return x;
  }

  // Cuts the runs into lines and pieces and measures them.
  void Layout(const std::vector<TextRun>& runs, float scale) {
    pieces.clear();
    lines.clear();
    Line line{0, 0};
    int lastPixels = runs.empty() ? 1 : TextRenderer::PixelSize(runs.front().size, scale);
    auto endLine = [&]() {
      if (line.pieceCount == 0) {
        // An empty line is as high as the type around it.
        Metrics m = MetricsOf(REGULAR, lastPixels);
        line.skip = static_cast<float>(m.skip);
        line.ascent = static_cast<float>(m.ascent);
      }
      lines.push_back(line);
      line = Line{pieces.size(), 0};
    };
    for (std::size_t r = 0; r < runs.size(); ++r) {
      const TextRun& run = runs[r];
      int pixels = TextRenderer::PixelSize(run.size, scale);
      lastPixels = pixels;
      int face = FaceOf(run);
      Metrics m = MetricsOf(face, pixels);
      std::size_t begin = 0;
      while (begin <= run.text.size()) {
        std::size_t end = run.text.find('\n', begin);
        if (end == std::string::npos) end = run.text.size();
        if (end > begin) {
          Piece p{r, begin, end - begin, line.width, 0, pixels};
          p.width = std::round(Advance(face, pixels, run.text, begin, end));
          pieces.push_back(p);
          ++line.pieceCount;
          line.width += p.width;
          line.ascent = std::max(line.ascent, static_cast<float>(m.ascent));
          line.skip = std::max(line.skip, static_cast<float>(m.skip));
        }
        if (end == run.text.size()) break;
        endLine();
        begin = end + 1;
      }
    }
    endLine();
  }

  // The piece's glyphs as coverage, baseline `ascent` below the top, with
  // `margin` pixels of space around (and room for a slant).
  void SetPiece(const std::vector<TextRun>& runs, const Piece& p, int margin, Coverage& out) {
    const TextRun& run = runs[p.run];
    int face = FaceOf(run);
    const stbtt_fontinfo& info = Info(face);
    Metrics m = MetricsOf(face, p.pixels);
    bool slant = SyntheticItalic(face);
    int lean = slant ? static_cast<int>(std::ceil(static_cast<float>(m.ascent) * SYNTHETIC_SLANT)) : 0;
    int bold = SyntheticBold(face) ? BoldExtra(p.pixels) : 0;
    out.Reset(static_cast<int>(std::ceil(p.width)) + 2 * margin + lean + bold, m.skip + 2 * margin);
    const std::string& text = run.text;
    std::size_t end = p.begin + p.length;
    float x = 0;
    int previous = 0;
    for (std::size_t i = p.begin; i < end;) {
      int glyph = stbtt_FindGlyphIndex(&info, NextCodepoint(text, i, end));
      if (previous) x += static_cast<float>(stbtt_GetGlyphKernAdvance(&info, previous, glyph)) * m.scale;
      int advance = 0, bearing = 0;
      stbtt_GetGlyphHMetrics(&info, glyph, &advance, &bearing);
      float shift = x - std::floor(x);
      int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
      stbtt_GetGlyphBitmapBoxSubpixel(&info, glyph, m.scale, m.scale, shift, 0, &x0, &y0, &x1, &y1);
      int w = x1 - x0, h = y1 - y0;
      if (w > 0 && h > 0) {
        glyphBitmap.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0);
        stbtt_MakeGlyphBitmapSubpixel(&info, glyphBitmap.data(), w, h, w, m.scale, m.scale, shift, 0, glyph);
        int left = margin + static_cast<int>(std::floor(x)) + x0;
        int top = margin + m.ascent + y0;
        for (int row = 0; row < h; ++row) {
          int oy = top + row;
          if (oy < 0 || oy >= out.height) continue;
          // Rows lean right in proportion to their height above the baseline.
          int offset =
              slant ? static_cast<int>(std::lround(static_cast<float>(margin + m.ascent - oy) * SYNTHETIC_SLANT)) : 0;
          for (int col = 0; col < w; ++col) {
            float c = static_cast<float>(glyphBitmap[static_cast<std::size_t>(row) * static_cast<std::size_t>(w) +
                                                     static_cast<std::size_t>(col)]) /
                      255.0f;
            if (c <= 0) continue;
            for (int b = 0; b <= bold; ++b) {
              int ox = left + col + offset + b;
              if (ox < 0 || ox >= out.width) continue;
              float& d = out.Ref(ox, oy);
              d = std::max(d, c);
            }
          }
        }
      }
      x += static_cast<float>(advance) * m.scale + static_cast<float>(bold);
      previous = glyph;
    }
  }

  // Lays `coverage` over `out` at (x, y) in `color`.
  static void Composite(const Coverage& coverage, int x, int y, const Color& color, Picture& out) {
    for (int row = 0; row < coverage.height; ++row) {
      int oy = y + row;
      if (oy < 0 || oy >= out.height) continue;
      for (int col = 0; col < coverage.width; ++col) {
        int ox = x + col;
        if (ox < 0 || ox >= out.width) continue;
        float sa = coverage.At(col, row) * color.a;
        // Also protects the division below: past this point sa is above 0, and so is oa.
        if (sa <= 0) continue;
        std::uint8_t* d = &out.rgba[(static_cast<std::size_t>(oy) * static_cast<std::size_t>(out.width) +
                                     static_cast<std::size_t>(ox)) *
                                    4];
        // "Over" in straight alpha, so edges keep their colour.
        float da = d[3] / 255.0f;
        // On an empty pixel da is 0, so the colour goes in unchanged with alpha sa. White at 0.5
        // over opaque black gives oa = 1 and keep = 0.5, so each channel comes to 0.5.
        float oa = sa + da * (1 - sa);
        float keep = da * (1 - sa);
        float channels[3] = {color.r, color.g, color.b};
        for (int c = 0; c < 3; ++c) d[c] = ToByte((channels[c] * sa + d[c] / 255.0f * keep) / oa);
        d[3] = ToByte(oa);
      }
    }
  }
};

TextRenderer::TextRenderer() : impl_(std::make_unique<TextRendererImpl>()) {}

TextRenderer::~TextRenderer() { Close(); }

bool TextRenderer::Open(const std::string& fontPath, std::string& error) {
  Close();
  std::string stem = fontPath;
  std::string extension;
  std::size_t dot = fontPath.rfind('.');
  if (dot != std::string::npos && fontPath.find('/', dot) == std::string::npos) {
    stem = fontPath.substr(0, dot);
    extension = fontPath.substr(dot);
  }
  const char* suffixes[4] = {"", "-Bold", "-Oblique", "-BoldOblique"};
  for (int face = 0; face < 4; ++face) {
    impl_->paths[face] = face == REGULAR ? fontPath : stem + suffixes[face] + extension;
    LoadedFace& f = impl_->faces[face];
    if (!ReadFile(impl_->paths[face], f.data)) {
      if (face == REGULAR) {
        error = "cannot open the font " + fontPath;
        Close();
        return false;
      }
      continue;
    }
    // The rasteriser trusts every offset in the file: a damaged one is refused first.
    std::string damage = "not a TrueType font";
    int offset =
        FontFile::Check(f.data.data(), f.data.size(), damage) ? stbtt_GetFontOffsetForIndex(f.data.data(), 0) : -1;
    f.loaded = offset >= 0 && stbtt_InitFont(&f.info, f.data.data(), offset) != 0;
    if (!f.loaded) {
      f.data.clear();
      if (face == REGULAR) {
        error = "cannot read the font " + fontPath + ": " + damage;
        Close();
        return false;
      }
      Log::Warning("the font " + impl_->paths[face] + " is not used: " + damage);
      continue;
    }
    impl_->faceFound[face] = true;
  }
  impl_->open = true;
  return true;
}

void TextRenderer::Close() {
  for (int face = 0; face < 4; ++face) {
    // Drops the font bytes and the `info` that points into them together.
    impl_->faces[face] = LoadedFace{};
    impl_->faceFound[face] = false;
  }
  impl_->open = false;
}

bool TextRenderer::IsOpen() const { return impl_->open && impl_->faceFound[REGULAR]; }

int TextRenderer::PixelSize(float size, float scale) {
  float pixels = size * scale;
  // Sizes below 1, including zero and negative ones, become 1, so the font scale never drops to
  // nothing; 1.5 rounds to 2.
  return pixels >= 1 ? static_cast<int>(std::lround(pixels)) : 1;
}

glm::vec2 TextRenderer::Measure(const std::vector<TextRun>& runs, float scale) {
  if (!IsOpen() || runs.empty()) return {0, 0};
  impl_->Layout(runs, scale);
  float width = 0, height = 0;
  for (const Line& line : impl_->lines) {
    width = std::max(width, line.width);
    height += line.skip;
  }
  return {width, height};
}

void TextRenderer::Rasterize(const std::vector<TextRun>& runs, float scale, float align, const Color& outlineColor,
                             int outlinePixels, Picture& out) {
  out = Picture{};
  if (!IsOpen() || runs.empty()) return;
  impl_->Layout(runs, scale);
  float width = 0, height = 0;
  for (const Line& line : impl_->lines) {
    width = std::max(width, line.width);
    height += line.skip;
  }
  if (impl_->pieces.empty() || width <= 0 || height <= 0) return;
  int pad = std::max(outlinePixels, 0);
  out.width = static_cast<int>(std::ceil(width)) + 2 * pad;
  out.height = static_cast<int>(std::ceil(height)) + 2 * pad;
  out.rgba.assign(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height) * 4, 0);

  // Outlines first, under every glyph, so a ring never covers a neighbour.
  for (int pass = pad > 0 ? 0 : 1; pass < 2; ++pass) {
    bool outline = pass == 0;
    float top = 0;
    for (const Line& line : impl_->lines) {
      float start = (width - line.width) * std::clamp(align, 0.0f, 1.0f);
      for (std::size_t i = line.firstPiece; i < line.firstPiece + line.pieceCount; ++i) {
        const Piece& p = impl_->pieces[i];
        const TextRun& run = runs[p.run];
        Metrics m = impl_->MetricsOf(FaceOf(run), p.pixels);
        float baselineShift = line.ascent - static_cast<float>(m.ascent);
        int margin = outline ? pad : 0;
        impl_->SetPiece(runs, p, margin, impl_->glyphs);
        const Coverage* ink = &impl_->glyphs;
        if (outline) {
          Dilate(impl_->glyphs, static_cast<float>(pad), impl_->ring, impl_->ringOffsets);
          ink = &impl_->ring;
        }
        int x = pad + static_cast<int>(std::lround(start + p.x)) - margin;
        int y = pad + static_cast<int>(std::lround(top + baselineShift)) - margin;
        TextRendererImpl::Composite(*ink, x, y, outline ? outlineColor : run.color, out);
      }
      top += line.skip;
    }
  }
}

}  // namespace platform::gl
