/*
 * Cuts a rectangle out of a picture and reads its pixels. PixelRect fits the authored rectangle to
 * whole pixels inside the picture, and GetPixel and ReadPixels both build on it. Sprite
 * coordinates count rows from the bottom while picture rows run from the top, so both readers flip
 * y.
 */
#include "platform/render/sprite.h"

#include <algorithm>
#include <cmath>

namespace platform {

void Sprite::Rect::Describe(FieldVisitor& v) {
  VisitField(v, "x", x);
  VisitField(v, "y", y);
  VisitField(v, "width", width);
  VisitField(v, "height", height);
}

Sprite::Sprite(std::shared_ptr<const Picture> source) : picture(std::move(source)) {
  if (picture) rect = Rect(0, 0, static_cast<float>(picture->width), static_cast<float>(picture->height));
}

Sprite::Sprite(std::shared_ptr<const Picture> source, const Rect& area, glm::vec2 pivotPoint, float unitPixels)
    : picture(std::move(source)), rect(area), pivot(pivotPoint), pixelsPerUnit(unitPixels) {}

Sprite::Rect Sprite::PixelRect() const {
  if (!picture || picture->Empty()) return {};
  int x0 = static_cast<int>(std::floor(rect.x));
  int y0 = static_cast<int>(std::floor(rect.y));
  // The far edges are taken before x0 and y0 are clamped, so an overhang is cut off and not
  // shifted inwards: x -5 with width 20 becomes 0 to 15.
  int x1 = x0 + static_cast<int>(rect.width);
  int y1 = y0 + static_cast<int>(rect.height);
  x0 = std::clamp(x0, 0, picture->width);
  y0 = std::clamp(y0, 0, picture->height);
  // A lower bound of x0 keeps the width from going negative when the rectangle lies outside the
  // picture.
  x1 = std::clamp(x1, x0, picture->width);
  y1 = std::clamp(y1, y0, picture->height);
  return Rect(static_cast<float>(x0), static_cast<float>(y0), static_cast<float>(x1 - x0), static_cast<float>(y1 - y0));
}

Color Sprite::GetPixel(int x, int y) const {
  Rect r = PixelRect();
  // Without a picture the rectangle is empty, so this test also returns before picture is
  // dereferenced.
  if (x < 0 || y < 0 || x >= static_cast<int>(r.width) || y >= static_cast<int>(r.height)) return Color::Clear();
  int column = static_cast<int>(r.x) + x;
  int rowFromBottom = static_cast<int>(r.y) + y;
  // In a picture 64 high with the rectangle at y 10, pixel row 0 is picture row 53.
  return picture->GetPixel(column, picture->height - 1 - rowFromBottom);
}

Picture Sprite::ReadPixels() const {
  Rect r = PixelRect();
  Picture out;
  out.width = static_cast<int>(r.width);
  out.height = static_cast<int>(r.height);
  out.rgba.assign(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height) * 4, 0);
  // Bytes are copied as they are: a colour round trip could move a channel.
  const std::size_t rowBytes = static_cast<std::size_t>(out.width) * 4;
  // The rectangle's top row in the picture: height 64, y 10 and 20 rows give 34, so rows 34 to 53
  // are copied. Without a picture there are no rows and the loop does not run.
  const int top = picture ? picture->height - static_cast<int>(r.y) - out.height : 0;
  for (int row = 0; row < out.height; ++row) {
    std::size_t from = (static_cast<std::size_t>(top + row) * static_cast<std::size_t>(picture->width) +
                        static_cast<std::size_t>(r.x)) *
                       4;
    std::copy_n(picture->rgba.begin() + static_cast<std::ptrdiff_t>(from), rowBytes,
                out.rgba.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(row) * rowBytes));
  }
  return out;
}

glm::vec2 Sprite::WorldSize() const {
  // Measures the authored rectangle, not the one cut by PixelRect. A pixelsPerUnit of zero or less
  // counts as 1.
  float ppu = pixelsPerUnit > 0 ? pixelsPerUnit : 1;
  return {rect.width / ppu, rect.height / ppu};
}

void Sprite::Describe(FieldVisitor& v) {
  VisitField(v, "rect", rect);
  VisitField(v, "pivot", pivot);
  VisitField(v, "pixelsPerUnit", pixelsPerUnit);
}

}  // namespace platform
