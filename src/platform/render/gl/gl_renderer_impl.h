// The inside of GlRenderer, shared by its world pass (gl_renderer.cpp) and
// its interface pass (gl_renderer_ui.cpp).
#pragma once

#include <cstdint>
#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/render/gl/gl_renderer.h"
#include "platform/render/gl/mesh_batch.h"
#include "platform/render/gl/puppet_pose.h"
#include "platform/render/gl/quad_batch.h"
#include "platform/render/gl/texture_cache.h"

namespace platform {
class Animator;
class Camera;
class MeshRenderer;
class ParticleRenderer;
class SkinnedMeshRenderer;
class SpriteRenderer;
class TrailRenderer;
}  // namespace platform

namespace platform::gl {

// The state change a character's pose blends across, per animator.
struct PuppetMemory {
  PuppetMotion motion = PuppetMotion::Idle;
  float lastTime = 0;
  PuppetMotion from = PuppetMotion::Idle;
  float fromTime = 0;
  bool blending = false;
  int lastFrame = 0;
};

// A draw list's text as last set into its texture; the texture is set again
// only when one of these changes (not when the text only fades).
struct TextTexture {
  std::vector<TextRun> runs;
  float scale = 0;
  float align = 0;
  Color outlineColor;
  int outline = 0;  // pixels
  GLuint texture = 0;
  int width = 0, height = 0;  // pixels, margin included
  int margin = 0;             // pixels on every side
  int lastFrame = 0;
};

// A line of overlay text, kept while it is being drawn.
struct OverlayText {
  std::string text;
  int pixels = 0;
  GLuint texture = 0;
  int width = 0, height = 0;
  int lastFrame = 0;
};

struct Shadow {
  glm::vec3 centre;
  glm::vec3 along;   // half extent along the body
  glm::vec3 across;  // half extent across it
};

struct SpriteItem {
  int drawOrder;
  float distance;
  const SpriteRenderer* renderer;
};

struct GlRendererImpl : OverlayPainter {
  RendererSettings settings;
  bool ready = false;
  MeshBatch meshes;
  QuadBatch quads;
  TextureCache textures;
  TextRenderer text;
  FrameStats stats;
  int frame = 0;

  // Renderers of this frame by kind, reused so a frame allocates nothing.
  std::vector<const MeshRenderer*> meshRenderers;
  std::vector<SkinnedMeshRenderer*> characters;
  std::vector<SpriteItem> sprites;
  std::vector<TrailRenderer*> trails;
  std::vector<ParticleRenderer*> particles;
  std::vector<Shadow> shadows;
  std::vector<glm::vec3> trailPoints;
  std::unordered_map<const Animator*, PuppetMemory> puppets;
  std::unordered_map<std::uintptr_t, TextTexture> textTextures;  // by DrawText::id
  std::vector<OverlayText> overlayTexts;
  Picture scratch;

  // Camera of this frame.
  glm::mat4 viewProjection{1};
  glm::vec4 planes[6];
  glm::vec3 cameraPosition{0}, cameraRight{1, 0, 0}, cameraUp{0, 1, 0};
  FogState fog;
  LightState light;

  // gl_renderer.cpp
  void RenderWorld(int width, int height);
  void GatherRenderers();
  void SetUpCamera(const Camera& camera);
  void SetUpLighting();
  bool Visible(const glm::vec3& centre, float radius) const;
  void AddMeshes();
  void AddCharacters();
  void AddShadows();
  void AddSprites();
  void AddTrails();
  void AddParticles();
  void AddDebugLines();
  void Prune();

  // gl_renderer_ui.cpp
  void RenderInterface(int width, int height, const DrawList* interface, ScreenOverlay* overlay);
  void AddDrawList(const DrawList& list);
  void AddQuad(const DrawQuad& quad);
  void AddRoundedQuad(const DrawQuad& quad);
  void AddText(const DrawText& drawn, const DrawList& list);
  const TextTexture* TextTextureOf(const DrawText& drawn, const DrawList& list);
  void FillRect(const Rect& rect, const Color& color) override;
  void FillDisc(glm::vec2 centre, float radius, const Color& color) override;
  void Text(std::string_view line, glm::vec2 centre, float pixels, const Color& color) override;
  void ReleaseInterface();
};

}  // namespace platform::gl
