// The interface pass of GlRenderer: every root canvas's images and labels
// in drawing order, then the screen overlay.
#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/gl/gl_renderer_impl.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/ui/layout_rect.h"
#include "platform/ui/ui_system.h"

namespace platform::gl {
namespace {

// Horizontal and vertical place of text in its rectangle, 0..1 from the bottom-left.
glm::vec2 AlignmentFractions(ui::TextAlignment alignment) {
  int a = static_cast<int>(alignment);
  float x = static_cast<float>(a % 3) * 0.5f;
  float y = 1.0f - static_cast<float>(a / 3) * 0.5f;
  return {x, y};
}

// A point of a rectangle given as fractions from its bottom-left corner.
glm::vec3 Within(const ui::DrawItem& item, float u, float v) {
  const auto& c = item.corners;  // bottom-left, top-left, top-right, bottom-right
  return c[0] + (c[3] - c[0]) * u + (c[1] - c[0]) * v;
}

}  // namespace

void GlRendererImpl::RenderInterface(int width, int height, ScreenOverlay* overlay) {
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glm::mat4 screen = glm::ortho(0.0f, static_cast<float>(width), 0.0f, static_cast<float>(height), -1.0f, 1.0f);
  FogState noFog;

  quads.Begin();
  if (!ui::Canvas::RootCanvases().empty()) {
    // Sliders and fitters changed during the frame are placed before drawing,
    // whichever of this and the interface system runs first in the frame.
    ui::UiSystem::UpdateLayout();
    for (const ui::DrawItem& item : ui::UiSystem::DrawList()) {
      if (item.color.a <= 0) continue;
      if (const auto* image = dynamic_cast<const ui::Image*>(item.graphic)) {
        AddImage(*image, item);
      } else if (const auto* label = dynamic_cast<const ui::Label*>(item.graphic)) {
        AddLabel(*label, item);
      }
    }
  }
  if (overlay && overlay->Visible()) overlay->Paint(*this, {static_cast<float>(width), static_cast<float>(height)});
  stats.quads += quads.QuadCount();
  quads.Draw(screen, noFog);

  for (auto it = overlayTexts.begin(); it != overlayTexts.end();) {
    if (frame - it->lastFrame > 60) {
      glDeleteTextures(1, &it->texture);
      it = overlayTexts.erase(it);
    } else {
      ++it;
    }
  }
}

void GlRendererImpl::AddImage(const ui::Image& image, const ui::DrawItem& item) {
  ui::Rect f = image.DrawnFraction();
  if (f.size.x <= 0 || f.size.y <= 0) return;
  glm::vec2 lo = f.min, hi = f.Max();
  const glm::vec3 corners[4] = {Within(item, lo.x, lo.y), Within(item, hi.x, lo.y), Within(item, hi.x, hi.y),
                                Within(item, lo.x, hi.y)};
  GLuint texture = textures.White();
  glm::vec2 uvLo(0, 1), uvHi(1, 0);
  const Sprite* sprite = image.sprite.Get();
  if (sprite && sprite->picture && !sprite->picture->Empty()) {
    texture = textures.Of(sprite->picture);
    float w = static_cast<float>(sprite->picture->width), h = static_cast<float>(sprite->picture->height);
    float s0 = sprite->rect.x / w, s1 = (sprite->rect.x + sprite->rect.width) / w;
    float tBottom = (h - sprite->rect.y) / h, tTop = (h - sprite->rect.y - sprite->rect.height) / h;
    // The same share of the sprite as of the rectangle.
    uvLo = {s0 + (s1 - s0) * lo.x, tBottom + (tTop - tBottom) * lo.y};
    uvHi = {s0 + (s1 - s0) * hi.x, tBottom + (tTop - tBottom) * hi.y};
  }
  const glm::vec2 uvs[4] = {{uvLo.x, uvLo.y}, {uvHi.x, uvLo.y}, {uvHi.x, uvHi.y}, {uvLo.x, uvHi.y}};
  quads.Add(texture, corners, uvs, PackColor(item.color));
}

const LabelTexture* GlRendererImpl::LabelTextureOf(const ui::Label& label) {
  float scale = label.CanvasScale();
  LabelTexture& entry = labels[&label];
  entry.lastFrame = frame;
  glm::vec3 rgb(label.color.r, label.color.g, label.color.b);
  // A new entry has scale 0, which no label has.
  bool same = entry.text == label.text && entry.fontSize == label.fontSize && entry.richText == label.richText &&
              entry.rgb == rgb && entry.outlineColor == label.outlineColor &&
              entry.outlineWidth == label.outlineWidth && entry.alignment == static_cast<int>(label.alignment) &&
              entry.scale == scale;
  if (same) return &entry;
  entry.text = label.text;
  entry.fontSize = label.fontSize;
  entry.richText = label.richText;
  entry.rgb = rgb;
  entry.outlineColor = label.outlineColor;
  entry.outlineWidth = label.outlineWidth;
  entry.alignment = static_cast<int>(label.alignment);
  entry.scale = scale;

  // The label's own colour is set at full alpha; its alpha (and its
  // groups') is applied when drawing, so a fade does not set the text again.
  std::vector<TextRun> runs = label.Runs();
  for (TextRun& run : runs) {
    if (run.color == label.color) run.color.a = 1;
  }
  int outline = label.outlineWidth > 0 ? std::max(1, static_cast<int>(std::lround(label.outlineWidth * scale))) : 0;
  text.Rasterize(runs, scale, AlignmentFractions(label.alignment).x, label.outlineColor, outline, scratch);
  entry.margin = outline;
  entry.width = scratch.width;
  entry.height = scratch.height;
  if (scratch.Empty()) return &entry;
  if (entry.texture) {
    TextureCache::Replace(entry.texture, scratch);
  } else {
    entry.texture = TextureCache::Create(scratch);
  }
  return &entry;
}

void GlRendererImpl::AddLabel(const ui::Label& label, const ui::DrawItem& item) {
  const LabelTexture* t = LabelTextureOf(label);
  if (!t->texture || t->width <= 0 || t->height <= 0) return;
  ++stats.labels;
  const ui::LayoutRect* rect = label.GetLayoutRect();
  glm::vec2 size = rect ? rect->Size() : glm::vec2(0);
  float scale = t->scale;
  // Canvas units of the text and of its margin.
  glm::vec2 quad(static_cast<float>(t->width) / scale, static_cast<float>(t->height) / scale);
  float margin = static_cast<float>(t->margin) / scale;
  glm::vec2 align = AlignmentFractions(label.alignment);
  glm::vec2 textSize = quad - glm::vec2(2 * margin);
  glm::vec2 low = (size - textSize) * align - glm::vec2(margin);
  glm::vec2 high = low + quad;

  glm::vec3 origin, axisX, axisY;  // screen pixels per canvas unit along the rectangle
  const auto& c = item.corners;
  if (size.x > 1e-4f && size.y > 1e-4f) {
    origin = c[0];
    axisX = (c[3] - c[0]) / size.x;
    axisY = (c[1] - c[0]) / size.y;
  } else {
    // A rectangle with no area still shows its text, around its centre.
    origin = (c[0] + c[2]) * 0.5f - glm::vec3(size * 0.5f * scale, 0);
    axisX = {scale, 0, 0};
    axisY = {0, scale, 0};
  }
  glm::vec3 corners[4] = {origin + axisX * low.x + axisY * low.y, origin + axisX * high.x + axisY * low.y,
                          origin + axisX * high.x + axisY * high.y, origin + axisX * low.x + axisY * high.y};
  // Unturned and unscaled text lands on whole pixels, where it is sharpest.
  bool upright = std::abs(axisX.y) < 1e-4f && std::abs(axisY.x) < 1e-4f && std::abs(axisX.x - scale) < 1e-3f &&
                 std::abs(axisY.y - scale) < 1e-3f;
  if (upright) {
    glm::vec3 snap(std::round(corners[0].x) - corners[0].x, std::round(corners[0].y) - corners[0].y, 0);
    for (glm::vec3& corner : corners) corner += snap;
  }
  const glm::vec2 uvs[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
  quads.Add(t->texture, corners, uvs, PackColor({1, 1, 1, item.color.a}));
}

void GlRendererImpl::FillRect(const Rect& rect, const Color& color) {
  glm::vec2 lo = rect.min, hi = rect.Max();
  const glm::vec3 corners[4] = {{lo.x, lo.y, 0}, {hi.x, lo.y, 0}, {hi.x, hi.y, 0}, {lo.x, hi.y, 0}};
  const glm::vec2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  quads.Add(textures.White(), corners, uvs, PackColor(color));
}

void GlRendererImpl::FillDisc(glm::vec2 centre, float radius, const Color& color) {
  // The soft dot's opaque middle spans 65% of it: widen so the edge lands at `radius`.
  float r = radius / 0.82f;
  const glm::vec3 corners[4] = {{centre.x - r, centre.y - r, 0},
                                {centre.x + r, centre.y - r, 0},
                                {centre.x + r, centre.y + r, 0},
                                {centre.x - r, centre.y + r, 0}};
  const glm::vec2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  quads.Add(textures.SoftDot(), corners, uvs, PackColor(color));
}

void GlRendererImpl::Text(std::string_view line, glm::vec2 centre, float pixels, const Color& color) {
  int size = TextRenderer::PixelSize(pixels, 1);
  OverlayText* found = nullptr;
  for (OverlayText& t : overlayTexts) {
    if (t.pixels == size && t.text == line) {
      found = &t;
      break;
    }
  }
  if (!found) {
    std::vector<TextRun> runs{TextRun{std::string(line), Color::White(), static_cast<float>(size), false, false}};
    text.Rasterize(runs, 1, 0.5f, Color::Black(), 0, scratch);
    if (scratch.Empty()) return;
    overlayTexts.push_back({std::string(line), size, TextureCache::Create(scratch), scratch.width, scratch.height, 0});
    found = &overlayTexts.back();
  }
  found->lastFrame = frame;
  float x = std::round(centre.x - static_cast<float>(found->width) * 0.5f);
  float y = std::round(centre.y - static_cast<float>(found->height) * 0.5f);
  float w = static_cast<float>(found->width), h = static_cast<float>(found->height);
  const glm::vec3 corners[4] = {{x, y, 0}, {x + w, y, 0}, {x + w, y + h, 0}, {x, y + h, 0}};
  const glm::vec2 uvs[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
  quads.Add(found->texture, corners, uvs, PackColor(color));
}

void GlRendererImpl::ReleaseInterface() {
  for (auto& entry : labels) {
    if (entry.second.texture) glDeleteTextures(1, &entry.second.texture);
  }
  labels.clear();
  for (OverlayText& t : overlayTexts) glDeleteTextures(1, &t.texture);
  overlayTexts.clear();
}

}  // namespace platform::gl
