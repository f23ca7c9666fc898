#include "platform/render/gl/text_renderer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/ui/canvas.h"
#include "platform/ui/label.h"
#include "platform/ui/layout_rect.h"

namespace platform::gl {
namespace {

enum Face { REGULAR = 0, BOLD = 1, ITALIC = 2, BOLD_ITALIC = 3 };

int FaceOf(const ui::TextRun& run) { return (run.bold ? BOLD : 0) | (run.italic ? ITALIC : 0); }

struct OpenFont {
  int face = 0;
  int pixels = 0;
  int outline = 0;
  TTF_Font* font = nullptr;
  std::uint64_t lastUse = 0;
};

// One stretch of a run within one line.
struct Piece {
  std::size_t run;
  std::size_t begin;
  std::size_t length;
  float x;      // pixels from the line's start
  float width;  // pixels
  int pixels;   // type size
};

struct Line {
  std::size_t firstPiece;
  std::size_t pieceCount;
  float width = 0;
  float ascent = 0;
  float skip = 0;
};

std::uint8_t ToByte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

}  // namespace

struct TextRendererImpl {
  std::string paths[4];
  bool faceFound[4] = {false, false, false, false};
  std::vector<OpenFont> fonts;
  std::uint64_t clock = 0;
  bool initialisedTtf = false;
  // Reused between calls so that measuring every frame allocates nothing.
  std::string scratch;
  std::vector<Piece> pieces;
  std::vector<Line> lines;

  TTF_Font* Font(int face, int pixels, int outline) {
    ++clock;
    for (auto& f : fonts) {
      if (f.face == face && f.pixels == pixels && f.outline == outline) {
        f.lastUse = clock;
        return f.font;
      }
    }
    if (static_cast<int>(fonts.size()) >= TextRenderer::FONT_CACHE_SIZE) {
      auto oldest = std::min_element(fonts.begin(), fonts.end(),
                                     [](const OpenFont& a, const OpenFont& b) { return a.lastUse < b.lastUse; });
      TTF_CloseFont(oldest->font);
      fonts.erase(oldest);
    }
    const std::string& path = faceFound[face] ? paths[face] : paths[REGULAR];
    TTF_Font* font = TTF_OpenFont(path.c_str(), pixels);
    if (!font) return nullptr;
    if (!faceFound[face]) {
      TTF_SetFontStyle(font, ((face & BOLD) ? TTF_STYLE_BOLD : 0) | ((face & ITALIC) ? TTF_STYLE_ITALIC : 0));
    }
    if (outline > 0) TTF_SetFontOutline(font, outline);
    fonts.push_back({face, pixels, outline, font, clock});
    return font;
  }

  const char* Text(const std::vector<ui::TextRun>& runs, const Piece& p) {
    scratch.assign(runs[p.run].text, p.begin, p.length);
    return scratch.c_str();
  }

  // Cuts the runs into lines and pieces and measures them.
  void Layout(const std::vector<ui::TextRun>& runs, float scale) {
    pieces.clear();
    lines.clear();
    Line line{0, 0};
    int lastPixels = runs.empty() ? 1 : TextRenderer::PixelSize(runs.front().size, scale);
    auto endLine = [&]() {
      if (line.pieceCount == 0) {
        // An empty line is as high as the type around it.
        if (TTF_Font* font = Font(REGULAR, lastPixels, 0)) {
          line.skip = static_cast<float>(TTF_FontLineSkip(font));
          line.ascent = static_cast<float>(TTF_FontAscent(font));
        }
      }
      lines.push_back(line);
      line = Line{pieces.size(), 0};
    };
    for (std::size_t r = 0; r < runs.size(); ++r) {
      const ui::TextRun& run = runs[r];
      int pixels = TextRenderer::PixelSize(run.size, scale);
      lastPixels = pixels;
      TTF_Font* font = Font(FaceOf(run), pixels, 0);
      std::size_t begin = 0;
      while (begin <= run.text.size()) {
        std::size_t end = run.text.find('\n', begin);
        if (end == std::string::npos) end = run.text.size();
        if (end > begin && font) {
          Piece p{r, begin, end - begin, line.width, 0, pixels};
          int w = 0, h = 0;
          TTF_SizeUTF8(font, Text(runs, p), &w, &h);
          p.width = static_cast<float>(w);
          pieces.push_back(p);
          ++line.pieceCount;
          line.width += p.width;
          line.ascent = std::max(line.ascent, static_cast<float>(TTF_FontAscent(font)));
          line.skip = std::max(line.skip, static_cast<float>(TTF_FontLineSkip(font)));
        }
        if (end == run.text.size()) break;
        endLine();
        begin = end + 1;
      }
    }
    endLine();
  }

  // Lays `surface` (white glyphs, coverage in alpha) over `out` at (x, y) in `color`.
  static void Composite(SDL_Surface* surface, int x, int y, const Color& color, Picture& out) {
    SDL_Surface* argb = surface;
    if (surface->format->format != SDL_PIXELFORMAT_ARGB8888) {
      argb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
      if (!argb) return;
    }
    if (SDL_MUSTLOCK(argb)) SDL_LockSurface(argb);
    const auto* base = static_cast<const std::uint8_t*>(argb->pixels);
    for (int row = 0; row < argb->h; ++row) {
      int oy = y + row;
      if (oy < 0 || oy >= out.height) continue;
      const auto* src = reinterpret_cast<const std::uint32_t*>(base + static_cast<std::ptrdiff_t>(row) * argb->pitch);
      for (int col = 0; col < argb->w; ++col) {
        int ox = x + col;
        if (ox < 0 || ox >= out.width) continue;
        float coverage = static_cast<float>((src[col] >> 24) & 0xFFu) / 255.0f;
        float sa = coverage * color.a;
        if (sa <= 0) continue;
        std::uint8_t* d = &out.rgba[(static_cast<std::size_t>(oy) * static_cast<std::size_t>(out.width) +
                                     static_cast<std::size_t>(ox)) *
                                    4];
        // "Over" in straight alpha, so edges keep their colour.
        float da = d[3] / 255.0f;
        float oa = sa + da * (1 - sa);
        float keep = da * (1 - sa);
        float channels[3] = {color.r, color.g, color.b};
        for (int c = 0; c < 3; ++c) d[c] = ToByte((channels[c] * sa + d[c] / 255.0f * keep) / oa);
        d[3] = ToByte(oa);
      }
    }
    if (SDL_MUSTLOCK(argb)) SDL_UnlockSurface(argb);
    if (argb != surface) SDL_FreeSurface(argb);
  }
};

TextRenderer::TextRenderer() : impl_(std::make_unique<TextRendererImpl>()) {}

TextRenderer::~TextRenderer() { Close(); }

bool TextRenderer::Open(const std::string& fontPath, std::string& error) {
  Close();
  // The font library counts its users: every Open pairs with one TTF_Quit.
  if (TTF_Init() != 0) {
    error = std::string("cannot start the font library: ") + TTF_GetError();
    return false;
  }
  impl_->initialisedTtf = true;
  SDL_RWops* probe = SDL_RWFromFile(fontPath.c_str(), "rb");
  if (!probe) {
    error = "cannot open the font " + fontPath;
    Close();
    return false;
  }
  SDL_RWclose(probe);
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
    SDL_RWops* rw = SDL_RWFromFile(impl_->paths[face].c_str(), "rb");
    impl_->faceFound[face] = rw != nullptr;
    if (rw) SDL_RWclose(rw);
  }
  if (!impl_->Font(REGULAR, 16, 0)) {
    error = "cannot read the font " + fontPath + ": " + TTF_GetError();
    Close();
    return false;
  }
  return true;
}

void TextRenderer::Close() {
  for (auto& f : impl_->fonts) TTF_CloseFont(f.font);
  impl_->fonts.clear();
  for (bool& found : impl_->faceFound) found = false;
  if (impl_->initialisedTtf) {
    TTF_Quit();
    impl_->initialisedTtf = false;
  }
}

bool TextRenderer::IsOpen() const { return impl_->initialisedTtf && impl_->faceFound[REGULAR]; }

int TextRenderer::PixelSize(float size, float scale) {
  float pixels = size * scale;
  return pixels >= 1 ? static_cast<int>(std::lround(pixels)) : 1;
}

glm::vec2 TextRenderer::Measure(const std::vector<ui::TextRun>& runs, float scale) {
  if (!IsOpen() || runs.empty()) return {0, 0};
  impl_->Layout(runs, scale);
  float width = 0, height = 0;
  for (const Line& line : impl_->lines) {
    width = std::max(width, line.width);
    height += line.skip;
  }
  return {width, height};
}

void TextRenderer::Rasterize(const std::vector<ui::TextRun>& runs, float scale, float align,
                             const Color& outlineColor, int outlinePixels, Picture& out) {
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
        const ui::TextRun& run = runs[p.run];
        TTF_Font* plain = impl_->Font(FaceOf(run), p.pixels, 0);
        if (!plain) continue;
        float baselineShift = line.ascent - static_cast<float>(TTF_FontAscent(plain));
        TTF_Font* font = outline ? impl_->Font(FaceOf(run), p.pixels, pad) : plain;
        if (!font) continue;
        SDL_Surface* surface = TTF_RenderUTF8_Blended(font, impl_->Text(runs, p), SDL_Color{255, 255, 255, 255});
        if (!surface) continue;
        int x = pad + static_cast<int>(std::lround(start + p.x)) - (outline ? pad : 0);
        int y = pad + static_cast<int>(std::lround(top + baselineShift)) - (outline ? pad : 0);
        TextRendererImpl::Composite(surface, x, y, outline ? outlineColor : run.color, out);
        SDL_FreeSurface(surface);
      }
      top += line.skip;
    }
  }
}

float LabelScale(const ui::Label& label) {
  ui::LayoutRect* rect = label.GetLayoutRect();
  ui::Canvas* canvas = rect ? rect->GetCanvas() : nullptr;
  float scale = canvas ? canvas->ScaleFactor() : 1.0f;
  return scale > 0 ? scale : 1.0f;
}

void InstallLabelMeasurer(TextRenderer* text) {
  if (!text) {
    ui::Label::SetMeasurer({});
    return;
  }
  ui::Label::SetMeasurer([text](const ui::Label& label) {
    if (!text->IsOpen()) return ui::Label::ApproximateSize(label);
    float scale = LabelScale(label);
    return text->Measure(label.Runs(), scale) / scale;
  });
}

}  // namespace platform::gl
