// The interface pass of GlRenderer: the draw list's quads and text in its
// order, cut to its clip rectangles, then the screen overlay.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/gl/gl_renderer_impl.h"

namespace platform::gl {
namespace {

// The framebuffer pixels whose centres lie in `rect`.
glm::ivec4 ScissorBox(const Rect& rect) {
  glm::vec2 hi = rect.Max();
  // Pixel i has its centre at i + 0.5, so rounding each edge to the nearest whole number finds
  // where the covered pixels start and end: 10.4 to 20.6 gives 10 and 21, the eleven pixels 10 to
  // 20. Both edges round the same way, so rectangles that share an edge neither overlap nor leave
  // a gap.
  int x0 = static_cast<int>(std::floor(rect.min.x + 0.5f)), y0 = static_cast<int>(std::floor(rect.min.y + 0.5f));
  int x1 = static_cast<int>(std::floor(hi.x + 0.5f)), y1 = static_cast<int>(std::floor(hi.y + 0.5f));
  // A reversed rectangle ends up with size 0, because GL rejects a negative scissor size.
  return {x0, y0, std::max(x1 - x0, 0), std::max(y1 - y0, 0)};
}

}  // namespace

// Fills one quad batch from the list and then the overlay, and draws it once at the end. The GL
// state set here is not restored, so a later pass has to set its own.
void GlRendererImpl::RenderInterface(int width, int height, const DrawList* interface, ScreenOverlay* overlay) {
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // This blend takes source colours as already multiplied by their alpha.
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glm::mat4 screen = glm::ortho(0.0f, static_cast<float>(width), 0.0f, static_cast<float>(height), -1.0f, 1.0f);
  FogState noFog;

  quads.Begin();
  if (interface) AddDrawList(*interface);
  // The clip of the list's last command would otherwise still be in force and cut the overlay.
  quads.SetScissor(nullptr);
  if (overlay && overlay->Visible()) overlay->Paint(*this, {static_cast<float>(width), static_cast<float>(height)});
  stats.quads += quads.QuadCount();
  quads.Draw(screen, noFog);

  // Textures of strings unused for more than 60 frames are dropped: last used in frame 100, one
  // stays through 160 and may go from 161. This has to follow the draw, since quads in the batch
  // may still refer to a texture.
  for (auto it = overlayTexts.begin(); it != overlayTexts.end();) {
    if (frame - it->lastFrame > 60) {
      glDeleteTextures(1, &it->texture);
      it = overlayTexts.erase(it);
    } else {
      ++it;
    }
  }
}

void GlRendererImpl::AddDrawList(const DrawList& list) {
  // A negative index means no clip. The scissor is set only when the index changes, so
  // neighbouring commands under one clip share a single call.
  int clip = -1;
  for (const DrawCommand& command : list.Commands()) {
    if (command.clip != clip) {
      clip = command.clip;
      glm::ivec4 box = clip >= 0 ? ScissorBox(list.Clips()[static_cast<std::size_t>(clip)]) : glm::ivec4(0);
      quads.SetScissor(clip >= 0 ? &box : nullptr);
    }
    if (command.kind == DrawKind::Quad) {
      AddQuad(list.Quads()[command.index]);
    } else {
      AddText(list.Texts()[command.index], list);
    }
  }
}

void GlRendererImpl::AddQuad(const DrawQuad& quad) {
  // The rounded path uses only the corners, the radius and the colour; the picture and its uvs
  // play no part in it.
  if (quad.cornerRadius > 0) {
    AddRoundedQuad(quad);
    return;
  }
  const Picture* picture = quad.picture.get();
  // Without a picture, or with an empty one, the white texture lets the quad's colour show as it
  // is.
  GLuint texture = picture && !picture->Empty() ? textures.Of(quad.picture) : textures.White();
  const glm::vec3 corners[4] = {quad.corners[0], quad.corners[1], quad.corners[2], quad.corners[3]};
  const glm::vec2 uvs[4] = {quad.uvs[0], quad.uvs[1], quad.uvs[2], quad.uvs[3]};
  quads.Add(texture, corners, uvs, PackColor(quad.color));
}

void GlRendererImpl::AddRoundedQuad(const DrawQuad& quad) {
  // Nine pieces along the quad's own sides: the corners are quarters of the
  // disc, the edges its middle rows and columns, the middle its opaque centre.
  const auto& c = quad.corners;  // bottom-left, bottom-right, top-right, top-left
  // Points are placed from the bottom-left corner along two sides, so the quad may be turned but
  // is taken to be a parallelogram; its top-right corner is not read.
  glm::vec3 alongX = c[1] - c[0], alongY = c[3] - c[0];
  float width = glm::length(alongX), height = glm::length(alongY);
  // The lengths are divisors below, so a quad with a side of zero length is dropped here.
  if (width <= 0 || height <= 0) return;
  // The radius stops at half the shorter side, where opposite corners meet. A 100 by 40 quad
  // asking for 30 gets 20: fx is 0, 0.2, 0.8, 1 and fy is 0, 0.5, 0.5, 1, and the loop skips the
  // middle row, which has no height.
  float radius = std::min(quad.cornerRadius, 0.5f * std::min(width, height));
  const float fx[4] = {0, radius / width, 1 - radius / width, 1};
  const float fy[4] = {0, radius / height, 1 - radius / height, 1};
  const float u[4] = {0, 0.5f, 0.5f, 1};
  auto at = [&](int i, int j) { return c[0] + alongX * fx[i] + alongY * fy[j]; };
  GLuint disc = textures.Disc();
  std::uint32_t color = PackColor(quad.color);
  for (int j = 0; j < 3; ++j) {
    for (int i = 0; i < 3; ++i) {
      if (fx[i + 1] <= fx[i] || fy[j + 1] <= fy[j]) continue;
      const glm::vec3 corners[4] = {at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j + 1)};
      const glm::vec2 uvs[4] = {{u[i], u[j]}, {u[i + 1], u[j]}, {u[i + 1], u[j + 1]}, {u[i], u[j + 1]}};
      quads.Add(disc, corners, uvs, color);
    }
  }
}

// Finds the texture cached under the text's id and rasterizes again only if something that shapes
// its pixels has changed. Size, vertical alignment, alpha and shadow are not compared, because
// AddText applies them to the quad.
const TextTexture* GlRendererImpl::TextTextureOf(const DrawText& drawn, const DrawList& list) {
  TextTexture& entry = textTextures[drawn.id];
  entry.lastFrame = frame;
  auto first = list.Runs().begin() + static_cast<std::ptrdiff_t>(drawn.firstRun);
  auto last = first + static_cast<std::ptrdiff_t>(drawn.runCount);
  int outline =
      drawn.outlineWidth > 0 ? std::max(1, static_cast<int>(std::lround(drawn.outlineWidth * drawn.scale))) : 0;
  // A new entry has scale 0, which no text has.
  bool same = entry.scale == drawn.scale && entry.align == drawn.align.x && entry.outlineColor == drawn.outlineColor &&
              entry.outline == outline && std::equal(entry.runs.begin(), entry.runs.end(), first, last);
  // The comparison of runs is given both ends of both ranges, so a run added or removed counts as
  // a change too.
  if (same) return &entry;
  entry.runs.assign(first, last);
  entry.scale = drawn.scale;
  entry.align = drawn.align.x;
  entry.outlineColor = drawn.outlineColor;
  entry.outline = outline;

  text.Rasterize(entry.runs, drawn.scale, drawn.align.x, drawn.outlineColor, outline, scratch);
  // A counter going from 49 to 50 keeps its size: its texture keeps its storage.
  bool sameSize = entry.width == scratch.width && entry.height == scratch.height;
  // The old size has been compared by now and may be overwritten. The margin is the outline's
  // width in texture pixels.
  entry.margin = outline;
  entry.width = scratch.width;
  entry.height = scratch.height;
  // An earlier texture stays in the entry, to be replaced when the text next has something to
  // show.
  if (scratch.Empty()) return &entry;
  if (entry.texture) {
    TextureCache::Replace(entry.texture, scratch, sameSize);
  } else {
    entry.texture = TextureCache::Create(scratch);
  }
  return &entry;
}

void GlRendererImpl::AddText(const DrawText& drawn, const DrawList& list) {
  const TextTexture* t = TextTextureOf(drawn, list);
  if (!t->texture || t->width <= 0 || t->height <= 0) return;
  ++stats.labels;
  glm::vec2 size = drawn.size;
  float scale = t->scale;
  // Units of the text and of its margin.
  glm::vec2 quad(static_cast<float>(t->width) / scale, static_cast<float>(t->height) / scale);
  float margin = static_cast<float>(t->margin) / scale;
  glm::vec2 textSize = quad - glm::vec2(2 * margin);
  // The alignment shares out the free space, and the margin then hangs outside it. With scale 1, a
  // rectangle 200 wide, a texture 108 wide and a margin of 4, the text is 100 wide; centred, the
  // quad runs from 46 to 154.
  glm::vec2 low = (size - textSize) * drawn.align - glm::vec2(margin);
  glm::vec2 high = low + quad;

  glm::vec3 origin, axisX, axisY;  // screen pixels per unit along the rectangle
  const auto& c = drawn.corners;   // bottom-left, bottom-right, top-right, top-left
  // Dividing by a size near zero would throw the axes far off, hence the separate case.
  if (size.x > 1e-4f && size.y > 1e-4f) {
    origin = c[0];
    axisX = (c[1] - c[0]) / size.x;
    axisY = (c[3] - c[0]) / size.y;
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
    // One shift moves all four corners, so the size is kept. The quad is a whole number of pixels
    // wide and high here, so once the first corner is on a whole pixel the others are too.
    glm::vec3 snap(std::round(corners[0].x) - corners[0].x, std::round(corners[0].y) - corners[0].y, 0);
    for (glm::vec3& corner : corners) corner += snap;
  }
  // The v coordinate runs downwards because the first row of the texture is the top of the text.
  const glm::vec2 uvs[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
  if (drawn.shadowColor.a > 0) {
    // The offset follows the text's own axes, so the shadow turns and scales with it. It is added
    // first to lie underneath.
    glm::vec3 shift = axisX * drawn.shadowOffset.x + axisY * drawn.shadowOffset.y;
    const glm::vec3 shadow[4] = {corners[0] + shift, corners[1] + shift, corners[2] + shift, corners[3] + shift};
    Color tint = drawn.shadowColor;
    tint.a *= drawn.alpha;
    quads.Add(t->texture, shadow, uvs, PackColor(tint));
  }
  // The runs' colours are already in the texture, so the tint is white and carries only the alpha.
  quads.Add(t->texture, corners, uvs, PackColor({1, 1, 1, drawn.alpha}));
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

// Draws a line centred on a point, from a cache keyed by string and pixel size. Colour is not part
// of the key: the line is rasterized in white and tinted when its quad is added.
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

// Needs the GL context still current. Clearing both caches makes later text start from new entries
// instead of deleted texture names. An entry in the first may have no texture yet; overlay entries
// are stored only along with one.
void GlRendererImpl::ReleaseInterface() {
  for (auto& entry : textTextures) {
    if (entry.second.texture) glDeleteTextures(1, &entry.second.texture);
  }
  textTextures.clear();
  for (OverlayText& t : overlayTexts) glDeleteTextures(1, &t.texture);
  overlayTexts.clear();
}

}  // namespace platform::gl
