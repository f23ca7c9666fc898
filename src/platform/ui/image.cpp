/*
 * Draws a sprite or a flat colour as one quad, with a second quad under it for a shadow.
 * DrawnFraction decides which share of the rectangle shows, and Draw applies that share to both
 * the corners and the texture coordinates, so a partly filled sprite is cut off and not squeezed.
 * Rounding and shadow apply just to quads that end up without a picture.
 */
#include "platform/ui/image.h"

#include <algorithm>
#include <glm/geometric.hpp>
#include <utility>

#include "platform/render/draw_list.h"
#include "platform/ui/layout_rect.h"

namespace platform::ui {

const EnumNames IMAGE_TYPE_NAMES{{"Simple", "Filled"}, {0, 1}};
const EnumNames FILL_METHOD_NAMES{{"Horizontal", "Vertical"}, {0, 1}};
const EnumNames FILL_ORIGIN_NAMES{{"Start", "End"}, {0, 1}};

void Image::SetFillAmount(float amount) { fillAmount_ = std::clamp(amount, 0.0f, 1.0f); }

// Filling 0.3 horizontally from End gives min.x 0.7 and size.x 0.3; the other axis stays whole.
Rect Image::DrawnFraction() const {
  if (type != ImageType::Filled) return {{0, 0}, {1, 1}};
  int axis = fillMethod == FillMethod::Horizontal ? 0 : 1;
  Rect drawn{{0, 0}, {1, 1}};
  drawn.size[axis] = fillAmount_;
  if (fillOrigin == FillOrigin::End) drawn.min[axis] = 1 - fillAmount_;
  return drawn;
}

glm::vec2 Image::PreferredSize() const {
  const Sprite* s = sprite.Get();
  // Written as a negated test so that a NaN is turned away along with zero and negative values.
  if (!s || !(s->pixelsPerUnit > 0)) return {0, 0};
  // A 200 x 100 sprite at 50 pixels per unit prefers 400 x 200.
  return glm::vec2(s->rect.width, s->rect.height) * (REFERENCE_PIXELS_PER_UNIT / s->pixelsPerUnit);
}

void Image::Draw(DrawList& list, const std::array<glm::vec3, 4>& corners, const Color& tint) const {
  Rect f = DrawnFraction();
  if (f.size.x <= 0 || f.size.y <= 0) return;
  glm::vec2 lo = f.min, hi = f.Max();
  const auto& c = corners;
  auto within = [&c](float u, float v) { return c[0] + (c[1] - c[0]) * u + (c[3] - c[0]) * v; };
  DrawQuad quad;
  quad.corners = {within(lo.x, lo.y), within(hi.x, lo.y), within(hi.x, hi.y), within(lo.x, hi.y)};
  glm::vec2 uvLo(0, 1), uvHi(1, 0);
  const Sprite* s = sprite.Get();
  if (s && s->picture && !s->picture->Empty()) {
    quad.picture = s->picture;
    float w = static_cast<float>(s->picture->width), h = static_cast<float>(s->picture->height);
    float s0 = s->rect.x / w, s1 = (s->rect.x + s->rect.width) / w;
    // The sprite's y counts up from the picture's bottom while v counts down from its top: in a
    // picture 100 high, y 10 and height 40 give tBottom 0.9 and tTop 0.5.
    float tBottom = (h - s->rect.y) / h, tTop = (h - s->rect.y - s->rect.height) / h;
    // The same share of the sprite as of the rectangle.
    uvLo = {s0 + (s1 - s0) * lo.x, tBottom + (tTop - tBottom) * lo.y};
    uvHi = {s0 + (s1 - s0) * hi.x, tBottom + (tTop - tBottom) * hi.y};
  }
  quad.uvs = {glm::vec2(uvLo.x, uvLo.y), glm::vec2(uvHi.x, uvLo.y), glm::vec2(uvHi.x, uvHi.y),
              glm::vec2(uvLo.x, uvHi.y)};
  quad.color = tint;
  if (cornerRadius > 0 && !quad.picture) {
    // Pixels per canvas unit along the rectangle, as the corners give it.
    const LayoutRect* rect = GetLayoutRect();
    // Without a usable width 1 stands in, which keeps the division below defined.
    float units = rect && rect->Size().x > 0 ? rect->Size().x : 1;
    // A rectangle 200 units wide drawn 300 long gives 1.5, so a radius of 8 becomes 12.
    float scale = glm::length(c[1] - c[0]) / units;
    quad.cornerRadius = cornerRadius * scale;
    if (shadowColor.a > 0) {
      // Copied after the corners and radius are set, so the shadow has the shape of the filled
      // part, and added before the quad so that it lies beneath.
      DrawQuad shadow = quad;
      glm::vec3 shift(shadowOffset * scale, 0);
      for (glm::vec3& corner : shadow.corners) corner += shift;
      shadow.color = shadowColor;
      shadow.color.a *= tint.a;
      list.AddQuad(std::move(shadow));
    }
  }
  list.AddQuad(std::move(quad));
}

void Image::Describe(FieldVisitor& visitor) {
  Graphic::Describe(visitor);
  VisitField(visitor, "sprite", sprite);
  // Not "type": a component's "type" in a scene file names the component.
  VisitEnumField(visitor, "imageType", type, IMAGE_TYPE_NAMES);
  VisitEnumField(visitor, "fillMethod", fillMethod, FILL_METHOD_NAMES);
  VisitEnumField(visitor, "fillOrigin", fillOrigin, FILL_ORIGIN_NAMES);
  VisitField(visitor, "cornerRadius", cornerRadius);
  VisitField(visitor, "shadowColor", shadowColor);
  VisitField(visitor, "shadowOffset", shadowOffset);
  // The visitor may write the value, so it works on a copy that goes back through the clamping
  // setter.
  float amount = fillAmount_;
  VisitField(visitor, "fillAmount", amount);
  SetFillAmount(amount);
}

}  // namespace platform::ui
