// The OpenGL 3.3 renderer: draws the current world's rendering-data
// components (cameras, lights, fog, materials, mesh, character, sprite,
// trail and particle renderers), then a draw list over it (the user
// interface: quads, text and clip rectangles, see draw_list.h), then any
// screen overlay, into the bound framebuffer.
//
// Drawing order: opaque meshes and characters (roughly near to far, see
// MeshBatch::Draw); the blob shadows under characters; sprites (by draw
// order, then far to near); see-through meshes (far to near); trails and
// particles; debug lines; the draw list in its order; the overlay.
// Everything in one kind of mesh is one instanced draw, and all quads of a
// pass one upload.
//
// Characters (SkinnedMeshRenderer) are drawn as procedural figures (see
// puppet_pose.h) posed by the animator on their object or nearest ancestor,
// in the renderer's material colour; those that cast shadows get a soft
// dark disc on the ground under their feet. Mesh and sprite renderers cast
// no shadow.
//
// Materials: "Lit" is lit by the first directional light, up to four point
// lights and the ambient colour, "Unlit" shows its _BaseColor as it is, and
// "Shader Graphs/Gradient" blends _BottomColor to _TopColor up the mesh or
// sprite, unlit. _EmissionColor is added on top. A renderer without a
// material is drawn white. Alpha below 1 in _BaseColor makes a mesh see-through.
//
// The renderer needs a current GL 3.3 core context for everything but construction.
#pragma once

#include <glm/vec2.hpp>
#include <memory>
#include <string>
#include <string_view>

#include "platform/color.h"
#include "platform/render/draw_list.h"
#include "platform/render/gl/text_renderer.h"
#include "platform/render/rect.h"

namespace platform::gl {

struct RendererSettings {
  std::string fontPath = TextRenderer::DEFAULT_FONT;
  bool drawDebugLines = false;  // the lines of DebugDraw, over the scene
};

// What the last frame drew, for overlays and benchmarks.
struct FrameStats {
  int meshInstances = 0;  // body parts included
  int characters = 0;
  int quads = 0;   // world and interface
  int labels = 0;  // blocks of draw-list text
};

// Draws over everything in screen pixels (bottom-left origin).
class OverlayPainter {
 public:
  virtual ~OverlayPainter() = default;
  virtual void FillRect(const Rect& rect, const Color& color) = 0;
  virtual void FillDisc(glm::vec2 centre, float radius, const Color& color) = 0;
  // One line of text in `pixels`-high type, centred on `centre`.
  virtual void Text(std::string_view text, glm::vec2 centre, float pixels, const Color& color) = 0;
};

// Something drawn over the whole frame (the advertisement overlay).
class ScreenOverlay {
 public:
  virtual ~ScreenOverlay() = default;
  virtual bool Visible() const = 0;
  virtual void Paint(OverlayPainter& painter, glm::vec2 screenSize) = 0;
};

struct GlRendererImpl;

class GlRenderer {
 public:
  GlRenderer();
  ~GlRenderer();
  GlRenderer(const GlRenderer&) = delete;
  GlRenderer& operator=(const GlRenderer&) = delete;

  // Builds the shaders, meshes and textures and opens the font. On failure
  // says why; the renderer is then unusable.
  bool Init(const RendererSettings& settings, std::string& error);
  // Gives back every GL object; the context must still be current.
  void Destroy();
  bool IsReady() const;

  // Draws a frame of the current world, `width` x `height` pixels, with
  // `interface` (null: none) and the overlay over it.
  void Render(int width, int height, const DrawList* interface = nullptr, ScreenOverlay* overlay = nullptr);

  TextRenderer& Text();
  const FrameStats& Stats() const;

 private:
  std::unique_ptr<GlRendererImpl> impl_;
};

}  // namespace platform::gl
