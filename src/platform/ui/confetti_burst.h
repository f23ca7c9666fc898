// Confetti over the interface: paper pieces shot up from the two bottom
// corners of the element's rectangle that tumble and flutter down, each a
// small image of one of the colours. Put it on a root canvas of its own with
// a high sort order and it is drawn over every screen, dimming included.
//
// Each piece is a child object with a layout rectangle and an image; the
// burst starts when the component is first enabled and, by default, removes
// its object when the last piece has fallen. Costs one image per piece.
#pragma once

#include <glm/vec2.hpp>
#include <vector>

#include "platform/color.h"
#include "platform/random.h"
#include "platform/scene/component.h"

namespace platform::ui {

class LayoutRect;
class Image;

class ConfettiBurst : public Component {
 public:
  int count = 120;  // pieces, 0..2000
  std::vector<Color> colors{{1, 0.84f, 0.2f, 1},    {1, 0.3f, 0.55f, 1}, {0.25f, 0.8f, 1, 1},
                            {0.45f, 0.9f, 0.3f, 1}, {0.7f, 0.4f, 1, 1},  {1, 0.55f, 0.15f, 1}};
  glm::vec2 pieceSize{28, 16};        // canvas units, before a random 0.7..1.3 scale
  glm::vec2 launchSpeed{1500, 2600};  // canvas units per second, lowest and highest
  float spreadAngle = 22;             // degrees either side of the aim
  float aimAngle = 18;                // degrees from straight up toward the middle
  float gravity = 1600;               // canvas units per second squared
  float fallSpeed = 260;              // the pieces' terminal speed, canvas units per second
  float lifetime = 3.2f;              // seconds a piece lives at most
  int randomSeed = 0;                 // 0: a different burst each time
  bool destroyWhenDone = true;

  // Live pieces (tests, tools).
  int LivePieces() const { return live_; }

  void Describe(FieldVisitor& v) override;

 protected:
  void OnEnabled() override;
  void OnFrame() override;

 private:
  struct Piece {
    Handle<LayoutRect> rect;
    Handle<Image> image;
    glm::vec2 position{0, 0};
    glm::vec2 velocity{0, 0};
    float angle = 0;     // degrees about z
    float spin = 0;      // degrees per second
    float flip = 0;      // phase of the tumble, radians
    float flipRate = 0;  // radians per second
    float age = 0;
    float life = 0;
  };
  void Launch();

  std::vector<Piece> pieces_;
  RandomGenerator random_;
  bool launched_ = false;
  int live_ = 0;
};

}  // namespace platform::ui
