// Sprites: a rectangle of a picture, drawn as a flat quad. The rectangle is
// in pixels of the picture measured from its bottom-left corner, as texture
// coordinates run; the pivot is the point of the rectangle that sits on the
// object's position, (0, 0) its bottom-left and (1, 1) its top-right.
#pragma once

#include <glm/vec2.hpp>
#include <memory>

#include "platform/formats/picture.h"
#include "platform/scene/fields.h"
#include "platform/scene/object.h"

namespace platform {

class Sprite final : public Object, public Serializable {
 public:
  struct Rect final : Serializable {
    float x = 0, y = 0;           // pixels from the picture's left and bottom edges
    float width = 0, height = 0;  // pixels

    Rect() = default;
    Rect(float left, float bottom, float w, float h) : x(left), y(bottom), width(w), height(h) {}
    void Describe(FieldVisitor& v) override;
  };

  // The picture the sprite cuts from; shared with other sprites of the same sheet.
  std::shared_ptr<const Picture> picture;
  Rect rect;
  glm::vec2 pivot{0.5f, 0.5f};  // 0..1 within the rectangle
  float pixelsPerUnit = 100;    // picture pixels per world unit, > 0

  Sprite() = default;
  // The whole picture.
  explicit Sprite(std::shared_ptr<const Picture> source);
  Sprite(std::shared_ptr<const Picture> source, const Rect& area, glm::vec2 pivotPoint = {0.5f, 0.5f},
         float unitPixels = 100);

  // The rectangle cut to whole pixels (x and y rounded down, width and height
  // truncated) and to the picture: what ReadPixels reads.
  Rect PixelRect() const;
  // Pixel (x, y) of the rectangle, counted from its bottom-left corner;
  // transparent black outside it or without a picture.
  Color GetPixel(int x, int y) const;
  // The rectangle as a picture of its own (rows from the top, as every picture).
  Picture ReadPixels() const;
  // Size in world units at scale 1.
  glm::vec2 WorldSize() const;

  // Authored content: "rect", "pivot", "pixelsPerUnit". The picture is an
  // asset reference that the asset database resolves.
  void Describe(FieldVisitor& v) override;
};

}  // namespace platform
