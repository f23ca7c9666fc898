/*
 * Finds text on a screen that is cut off, overlapped, covered or hard to read. ReadDrawList turns
 * draw commands into upright pixel boxes and stores them in a ScreenContent, whose order list
 * keeps texts and quads in one drawing sequence. CheckLayout then walks that sequence: quads after
 * a text may cover it, quads before it may back it. Content must therefore be added in the order
 * it is drawn.
 */
#include "platform/ui/layout_check.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <glm/common.hpp>

#include "platform/render/draw_list.h"
#include "platform/render/text_run.h"

namespace platform::ui {
namespace {

// Gives the upright box around the corners, so a turned quad counts as larger than it is.
Rect BoundsOf(const std::array<glm::vec3, 4>& corners) {
  glm::vec2 lo(corners[0]), hi(corners[0]);
  for (const glm::vec3& c : corners) {
    lo = glm::min(lo, glm::vec2(c));
    hi = glm::max(hi, glm::vec2(c));
  }
  return {lo, hi - lo};
}

Rect Union(const Rect& a, const Rect& b) {
  return Rect::FromCorners(glm::min(a.min, b.min), glm::max(a.Max(), b.Max()));
}

// The shared part must exceed the tolerance on both axes: boxes that share a strip 0.8 pixels wide
// pass at a tolerance of 1, however tall the strip is.
bool Overlap(const Rect& a, const Rect& b, float tolerance) {
  Rect both = Rect::Intersection(a, b);
  return both.size.x > tolerance && both.size.y > tolerance;
}

bool Inside(const Rect& inner, const Rect& outer, float tolerance) {
  return inner.min.x >= outer.min.x - tolerance && inner.min.y >= outer.min.y - tolerance &&
         inner.Max().x <= outer.Max().x + tolerance && inner.Max().y <= outer.Max().y + tolerance;
}

// Undoes the sRGB curve, linear near black and a power above it, because luminance is a sum of
// linear light: 0.5 becomes about 0.214.
float Channel(float c) {
  c = std::clamp(c, 0.0f, 1.0f);
  return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

// Blends top over below by top's alpha and returns an opaque colour, so layers can be stacked one
// call at a time.
Color Over(const Color& top, const Color& below) {
  float a = std::clamp(top.a, 0.0f, 1.0f);
  return {top.r * a + below.r * (1 - a), top.g * a + below.g * (1 - a), top.b * a + below.b * (1 - a), 1};
}

std::string Quoted(const ScreenText& t) {
  // Line breaks become spaces to keep a message on one line.
  std::string shown = t.text;
  std::replace(shown.begin(), shown.end(), '\n', ' ');
  return "\"" + shown + "\"";
}

std::string Describe(const Rect& r) {
  char line[96];
  std::snprintf(line, sizeof line, "(%.0f, %.0f) %.0f x %.0f", r.min.x, r.min.y, r.size.x, r.size.y);
  return line;
}

std::string Ratio(float r) {
  char line[16];
  std::snprintf(line, sizeof line, "%.2f", r);
  return line;
}

}  // namespace

void ScreenContent::AddText(ScreenText text) {
  // The size before the push is the index the new text will get, so this line must come first.
  order_.push_back({true, texts_.size()});
  texts_.push_back(std::move(text));
}

void ScreenContent::AddQuad(ScreenQuad quad) {
  order_.push_back({false, quads_.size()});
  quads_.push_back(quad);
}

ScreenContent ReadDrawList(const DrawList& list, TextMetrics& metrics, glm::vec2 screenPixels) {
  ScreenContent content(screenPixels);
  for (const DrawCommand& command : list.Commands()) {
    // A negative clip index means the command is not clipped.
    const Rect* clip = command.clip >= 0 ? &list.Clips()[static_cast<std::size_t>(command.clip)] : nullptr;
    if (command.kind == DrawKind::Quad) {
      const DrawQuad& q = list.Quads()[command.index];
      Rect box = BoundsOf(q.corners);
      if (clip) box = Rect::Intersection(box, *clip);
      if (box.size.x > 0 && box.size.y > 0) content.AddQuad({box, q.color});
      continue;
    }
    const DrawText& d = list.Texts()[command.index];
    std::vector<TextRun> runs(list.Runs().begin() + static_cast<std::ptrdiff_t>(d.firstRun),
                              list.Runs().begin() + static_cast<std::ptrdiff_t>(d.firstRun + d.runCount));
    if (runs.empty()) continue;
    // As the GL back end lays the set text: in units of the rectangle, the
    // outline's whole pixels around it.
    float scale = d.scale > 0 ? d.scale : 1;
    // Measured at the pixel scale and divided back, so the text is in the same units as d.size.
    glm::vec2 text = metrics.Measure(runs, scale) / scale;
    // An outline that is asked for takes at least one whole pixel: 0.3 at scale 1 rounds to 0 but
    // counts as 1, and 2.4 at scale 1.5 is 3.6 and counts as 4.
    int outline = d.outlineWidth > 0 ? std::max(1, static_cast<int>(std::lround(d.outlineWidth * scale))) : 0;
    float margin = static_cast<float>(outline) / scale;
    // Alignment shares out the free space, then the outline widens the box. With size 200, text
    // 100, align 0.5 and margin 2, low is 48 and high is 152.
    glm::vec2 low = (d.size - text) * d.align - glm::vec2(margin);
    glm::vec2 high = low + text + glm::vec2(2 * margin);
    glm::vec3 origin, axisX, axisY;
    const auto& c = d.corners;
    // Dividing by the size turns the edges into pixels per unit, which also carries any turn or
    // stretch of the rectangle. A rectangle with almost no extent can't give that, so the other
    // branch centres on the corners and uses the plain scale.
    if (d.size.x > 1e-4f && d.size.y > 1e-4f) {
      origin = c[0];
      axisX = (c[1] - c[0]) / d.size.x;
      axisY = (c[3] - c[0]) / d.size.y;
    } else {
      origin = (c[0] + c[2]) * 0.5f - glm::vec3(d.size * 0.5f * scale, 0);
      axisX = {scale, 0, 0};
      axisY = {0, scale, 0};
    }
    auto place = [&](glm::vec2 shift) {
      glm::vec2 lo = low + shift, hi = high + shift;
      return BoundsOf({origin + axisX * lo.x + axisY * lo.y, origin + axisX * hi.x + axisY * lo.y,
                       origin + axisX * hi.x + axisY * hi.y, origin + axisX * lo.x + axisY * hi.y});
    };
    Rect box = place({0, 0});
    // The shadow belongs to the text's box, so a shadow that leaves the screen is reported as
    // well.
    if (d.shadowColor.a > 0) box = Union(box, place(d.shadowOffset));
    if (clip) box = Rect::Intersection(box, *clip);
    if (box.size.x <= 0 || box.size.y <= 0) continue;
    ScreenText t;
    t.box = box;
    t.outlineColor = d.outlineColor;
    t.outlinePixels = static_cast<float>(outline);
    for (const TextRun& run : runs) {
      t.text += run.text;
      t.colors.push_back(run.color);
      // Takes the largest run, which sets how thick an outline has to be in CheckLayout.
      t.pixelSize = std::max(t.pixelSize, run.size * scale);
    }
    content.AddText(std::move(t));
  }
  return content;
}

float RelativeLuminance(const Color& c) {
  return 0.2126f * Channel(c.r) + 0.7152f * Channel(c.g) + 0.0722f * Channel(c.b);
}

// Symmetric in its arguments; black against white gives 1.05 / 0.05 = 21.
float ContrastRatio(const Color& a, const Color& b) {
  float la = RelativeLuminance(a), lb = RelativeLuminance(b);
  return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

// Boxes are checked first for the screen edge and for overlaps, then for covering and contrast in
// drawing order. One text can appear in several faults.
std::vector<std::string> CheckLayout(const ScreenContent& content, const LayoutRules& rules) {
  std::vector<std::string> faults;
  const auto& texts = content.Texts();
  const auto& order = content.Order();
  Rect screen({0, 0}, content.Screen());
  for (std::size_t i = 0; i < texts.size(); ++i) {
    const ScreenText& t = texts[i];
    if (!Inside(t.box, screen, rules.tolerance)) {
      faults.push_back(Quoted(t) + " at " + Describe(t.box) + " leaves the screen of " + Describe(screen));
    }
    // Starting at i + 1 reports a pair once and keeps a text from being compared with itself.
    for (std::size_t j = i + 1; j < texts.size(); ++j) {
      if (Overlap(t.box, texts[j].box, rules.tolerance)) {
        faults.push_back(Quoted(t) + " at " + Describe(t.box) + " overlaps " + Quoted(texts[j]) + " at " +
                         Describe(texts[j].box));
      }
    }
  }
  for (std::size_t k = 0; k < order.size(); ++k) {
    if (!order[k].text) continue;
    const ScreenText& t = texts[order[k].index];
    // What is drawn after the text must leave it alone.
    for (std::size_t later = k + 1; later < order.size(); ++later) {
      if (order[later].text) continue;
      const ScreenQuad& q = content.Quad(order[later].index);
      if (q.color.a >= rules.minCoverAlpha && Overlap(t.box, q.box, rules.tolerance)) {
        faults.push_back(Quoted(t) + " at " + Describe(t.box) + " is covered by a quad at " + Describe(q.box) +
                         " drawn after it");
        // One covering quad is enough; further ones would repeat the fault for the same text.
        break;
      }
    }
    // The backing: the quads under the whole text, over a world that may be
    // as dark or as light as it gets.
    Color overBlack = Color::Black(), overWhite = Color::White();
    for (std::size_t before = 0; before < k; ++before) {
      if (order[before].text) continue;
      const ScreenQuad& q = content.Quad(order[before].index);
      // A quad that reaches under just part of the text doesn't count as backing, since the rest
      // would still stand on the world.
      if (q.color.a < rules.minCoverAlpha || !Inside(t.box, q.box, rules.tolerance)) continue;
      // Quads are laid bottom to top on both extremes; one opaque quad makes the two results
      // equal.
      overBlack = Over(q.color, overBlack);
      overWhite = Over(q.color, overWhite);
    }
    // At 4 percent, type of 50 pixels needs an outline of 2 pixels, while type of 20 would need
    // 0.8 and is held to the minimum of 1.
    bool outlined = t.outlinePixels >= std::max(1.0f, t.pixelSize * rules.minOutlineShare);
    for (const Color& fill : t.colors) {
      float withOutline = outlined ? ContrastRatio(fill, t.outlineColor) : 0.0f;
      // The worse of the two backgrounds counts. White text on a black quad of alpha 0.5 has 21 :
      // 1 over black but about 3.98 : 1 over white, so it needs its outline to reach 4.5.
      float withBacking = std::min(ContrastRatio(fill, overBlack), ContrastRatio(fill, overWhite));
      // Either support is enough by itself, so the better one is compared.
      if (std::max(withOutline, withBacking) >= rules.minContrast) continue;
      std::string outline = outlined ? Ratio(withOutline) + " : 1 with its outline"
                                     : "an outline of " + Ratio(t.outlinePixels) + " px, too thin to back it";
      faults.push_back(Quoted(t) + " at " + Describe(t.box) + " reads at " + outline + " and " + Ratio(withBacking) +
                       " : 1 with what is behind it, below " + Ratio(rules.minContrast) + " : 1");
      // Stops at the first unreadable run, giving at most one contrast fault for a text.
      break;
    }
  }
  return faults;
}

}  // namespace platform::ui
