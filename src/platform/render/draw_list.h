// Draw data for what lies over the scene in screen pixels (origin at the
// bottom-left): textured quads, text and the rectangles they are cut to, in
// drawing order, later on top. The user interface fills a list each frame
// that is drawn; a back end draws the list and knows nothing of what made
// it. Headless runs make no list at all.
//
// A list keeps its storage from frame to frame: Clear it and fill it again.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <vector>

#include "platform/color.h"
#include "platform/formats/picture.h"
#include "platform/render/rect.h"
#include "platform/render/text_run.h"

namespace platform {

struct DrawQuad {
  // Screen pixels, in order around the quad: bottom-left, bottom-right,
  // top-right, top-left of the rectangle it comes from (turned with it).
  std::array<glm::vec3, 4> corners;
  // Texture coordinates at the corners; t = 0 is the picture's top row.
  std::array<glm::vec2, 4> uvs;
  std::shared_ptr<const Picture> picture;  // null or empty: plain white
  Color color;                             // tints the picture; straight alpha
  // Screen pixels; above 0 rounds the corners (a plain colour then: the
  // picture is not drawn). At most half the shorter side.
  float cornerRadius = 0;
};

// A block of text that the back end sets (and keeps) as a picture of its own
// and lays in a rectangle.
struct DrawText {
  // The same for the same source from frame to frame: the back end keeps
  // the text's picture while its runs, scale and outline stay the same.
  std::uintptr_t id = 0;
  std::size_t firstRun = 0;  // into DrawList::Runs()
  std::size_t runCount = 0;
  float scale = 1;  // screen pixels per unit of the runs' sizes, > 0
  // Where the block sits in the rectangle, 0..1 from its bottom-left; x also
  // places each line across the widest (0 left, 0.5 centred, 1 right).
  glm::vec2 align{0.5f, 0.5f};
  Color outlineColor = Color::Black();
  float outlineWidth = 0;  // units of the runs' sizes; 0: no outline
  // A copy of the set text under it, moved by `shadowOffset` (units of the
  // rectangle, x right, y up) and tinted by `shadowColor`; alpha 0: none.
  Color shadowColor{0, 0, 0, 0};
  glm::vec2 shadowOffset{0, 0};
  // The rectangle: corners in screen pixels (in DrawQuad's order) and its
  // size in units. One with no area shows its text around its centre, upright.
  std::array<glm::vec3, 4> corners;
  glm::vec2 size{0, 0};
  // Fades the whole text: the runs' colours go into the picture, so a fade
  // does not set the text again.
  float alpha = 1;
};

enum class DrawKind { Quad, Text };

struct DrawCommand {
  DrawKind kind = DrawKind::Quad;
  std::size_t index = 0;  // into Quads() or Texts()
  int clip = -1;          // into Clips(); -1: not cut
};

class DrawList {
 public:
  // Forgets every command and rectangle, keeping the storage.
  void Clear();
  bool Empty() const { return commands_.empty(); }

  // What is added from now on is cut to `rect` (screen pixels); null: not
  // cut. Equal rectangles share one entry of Clips().
  void SetClip(const Rect* rect);
  void AddQuad(DrawQuad quad);
  // Copies the runs; nothing is added without any.
  void AddText(const DrawText& text, const std::vector<TextRun>& runs);

  const std::vector<DrawCommand>& Commands() const { return commands_; }
  const std::vector<DrawQuad>& Quads() const { return quads_; }
  const std::vector<DrawText>& Texts() const { return texts_; }
  const std::vector<TextRun>& Runs() const { return runs_; }
  const std::vector<Rect>& Clips() const { return clips_; }

 private:
  std::vector<DrawCommand> commands_;
  std::vector<DrawQuad> quads_;
  std::vector<DrawText> texts_;
  std::vector<TextRun> runs_;
  std::vector<Rect> clips_;
  int clip_ = -1;
};

}  // namespace platform
