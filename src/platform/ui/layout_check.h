// Checks a screen as it is drawn: every text block's box (the set text with
// its outline and shadow, in screen pixels) must stay on the screen, clear
// of every other text block, uncovered by anything drawn after it, and
// readable against what is behind it: a contrast of at least 4.5 : 1 either
// with its own outline (thick enough) or with the backing it sits on.
//
// The draw list gives the boxes (ReadDrawList); a screen painted some other
// way adds its texts and quads itself.
#pragma once

#include <cstddef>
#include <glm/vec2.hpp>
#include <string>
#include <vector>

#include "platform/color.h"
#include "platform/render/rect.h"

namespace platform {
class DrawList;
class TextMetrics;
}  // namespace platform

namespace platform::ui {

struct ScreenText {
  std::string text;           // as shown, for the messages
  Rect box;                   // screen pixels
  std::vector<Color> colors;  // of its runs
  Color outlineColor = Color::Black();
  float outlinePixels = 0;
  float pixelSize = 0;  // the largest run's type size in pixels
};

struct ScreenQuad {
  Rect box;  // screen pixels, around the quad
  Color color;
};

// What a screen shows, in drawing order (later on top).
class ScreenContent {
 public:
  explicit ScreenContent(glm::vec2 screenPixels) : screen_(screenPixels) {}

  void AddText(ScreenText text);
  void AddQuad(ScreenQuad quad);

  glm::vec2 Screen() const { return screen_; }
  const std::vector<ScreenText>& Texts() const { return texts_; }

  struct Entry {
    bool text = false;
    std::size_t index = 0;  // into the texts or the quads
  };
  const std::vector<Entry>& Order() const { return order_; }
  const ScreenQuad& Quad(std::size_t index) const { return quads_[index]; }

 private:
  glm::vec2 screen_;
  std::vector<ScreenText> texts_;
  std::vector<ScreenQuad> quads_;
  std::vector<Entry> order_;
};

// The texts and quads of `list` on a screen of `screenPixels`, each text
// measured with `metrics` and placed as the GL back end places it, cut to
// its clip rectangle; texts with no runs or cut away entirely are left out.
ScreenContent ReadDrawList(const DrawList& list, TextMetrics& metrics, glm::vec2 screenPixels);

struct LayoutRules {
  float minContrast = 4.5f;
  // An outline counts as the text's backing from this share of its type
  // size (and at least a pixel).
  float minOutlineShare = 0.04f;
  // A quad fainter than this covers nothing and backs nothing.
  float minCoverAlpha = 0.1f;
  // Pixels that boxes may overlap by (rounding of the set text).
  float tolerance = 1;
};

// The faults, each a sentence naming the texts; empty when there are none.
std::vector<std::string> CheckLayout(const ScreenContent& content, const LayoutRules& rules = {});

// WCAG relative luminance of a colour's red, green and blue (sRGB).
float RelativeLuminance(const Color& color);
// (lighter + 0.05) / (darker + 0.05): 1 to 21.
float ContrastRatio(const Color& a, const Color& b);

}  // namespace platform::ui
