// Images: a sprite (or a flat colour without one) stretched over the
// image's rectangle. A filled image draws only a share of its rectangle,
// from one edge, so a bar can show progress.
#pragma once

#include "platform/render/sprite.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect.h"

namespace platform::ui {

enum class ImageType { Simple = 0, Filled = 1 };
enum class FillMethod { Horizontal = 0, Vertical = 1 };
// Horizontal fills grow from the left (Start) or the right (End); vertical
// fills from the bottom (Start) or the top (End).
enum class FillOrigin { Start = 0, End = 1 };
extern const EnumNames IMAGE_TYPE_NAMES;
extern const EnumNames FILL_METHOD_NAMES;
extern const EnumNames FILL_ORIGIN_NAMES;

class Image : public Graphic, public PreferredSizeSource {
 public:
  // Canvas units per sprite pixel are 100 / the sprite's pixels per unit.
  static constexpr float REFERENCE_PIXELS_PER_UNIT = 100;

  Handle<Sprite> sprite;  // none: a plain rectangle of the colour
  ImageType type = ImageType::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  FillOrigin fillOrigin = FillOrigin::Start;
  // Canvas units; above 0 rounds the corners of a plain (sprite-less)
  // image, at most to half its shorter side.
  float cornerRadius = 0;
  // A copy of the shape under it, moved by shadowOffset (canvas units, y
  // up); alpha 0: none.
  Color shadowColor{0, 0, 0, 0};
  glm::vec2 shadowOffset{0, -8};

  // 0..1: the share of the rectangle a filled image draws.
  float FillAmount() const { return fillAmount_; }
  // Clamped to 0..1.
  void SetFillAmount(float amount);

  // The part of the rectangle drawn, as fractions of it from its bottom-left
  // corner ((0, 0) size (1, 1) for a simple image); the same share of the
  // sprite is shown there.
  Rect DrawnFraction() const;

  // The sprite's size in canvas units; (0, 0) without a sprite.
  glm::vec2 PreferredSize() const override;

  // One quad of the drawn fraction, nothing when that is empty.
  void Draw(DrawList& list, const std::array<glm::vec3, 4>& corners, const Color& tint) const override;

  void Describe(FieldVisitor& visitor) override;

 private:
  float fillAmount_ = 1;
};

}  // namespace platform::ui
