// Textured, tinted quads collected over a pass and drawn with one upload and
// one draw per run of the same texture and scissor box: sprites, particles,
// trails, blob shadows and the user interface. The caller sets depth and blend state.
#pragma once

#include <array>
#include <cstdint>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <string>
#include <vector>

#include "platform/color.h"
#include "platform/render/gl/gl_api.h"
#include "platform/render/gl/shader_program.h"

namespace platform::gl {

struct QuadVertex {
  glm::vec3 position;
  glm::vec2 uv;
  std::uint32_t color;  // RGBA bytes, straight alpha
};

// RGBA bytes of a colour, channels clamped to 0..1.
std::uint32_t PackColor(const Color& color);

// What the quad shader's fog uniforms take; mode -1 is no fog.
struct FogState {
  int mode = -1;
  glm::vec3 color{0};
  glm::vec3 params{0};  // density, start, end
  glm::vec3 camera{0};
};

// Programs come in one variant per fog mode, no fog first.
constexpr int FOG_VARIANT_COUNT = 4;
// The variant of `mode`, 0..FOG_VARIANT_COUNT-1.
int FogVariant(int mode);
// The FOG_MODE definition for variant `variant`.
std::string FogDefine(int variant);

class QuadBatch {
 public:
  QuadBatch() = default;
  QuadBatch(const QuadBatch&) = delete;
  QuadBatch& operator=(const QuadBatch&) = delete;
  ~QuadBatch() { Destroy(); }

  bool Init(std::string& error);
  void Destroy();

  // Starts collecting, not cut; the quads of the last pass are forgotten.
  void Begin();
  // Quads added from now on are cut to `box`: x, y, width, height in pixels
  // of the framebuffer from its bottom-left corner. Null: not cut.
  void SetScissor(const glm::ivec4* box);
  // Corners in order around the quad (bottom-left, bottom-right, top-right,
  // top-left, say); each with its texture coordinate and colour.
  void Add(GLuint texture, const glm::vec3 (&corners)[4], const glm::vec2 (&uvs)[4], const std::uint32_t (&colors)[4]);
  void Add(GLuint texture, const glm::vec3 (&corners)[4], const glm::vec2 (&uvs)[4], std::uint32_t color);
  bool Empty() const { return vertices_.empty(); }
  int QuadCount() const { return static_cast<int>(vertices_.size() / 4); }
  // Draws what was collected since Begin with the current GL state.
  void Draw(const glm::mat4& viewProjection, const FogState& fog);

 private:
  struct Run {
    GLuint texture;
    int firstQuad;
    int quadCount;
    bool cut;
    glm::ivec4 box;
  };
  void EnsureIndices(int quads);

  struct Program {
    ShaderProgram program;
    GLint viewProjection = -1, texture = -1, fogColor = -1, fogParams = -1, camera = -1;
    bool failed = false;  // built once without success: not tried again
    // What its uniforms hold: the passes of a frame share them.
    bool uniformsSet = false;
    glm::mat4 viewProjectionSet{0};
    FogState fogSet;
  };
  bool Build(int variant, std::string& error);
  std::array<Program, FOG_VARIANT_COUNT> programs_;
  GLuint vao_ = 0, vbo_ = 0, ibo_ = 0;
  int indexQuads_ = 0;
  std::vector<QuadVertex> vertices_;
  std::vector<Run> runs_;
  bool cut_ = false;
  glm::ivec4 box_{0};
  std::vector<std::uint32_t> indexScratch_;
};

}  // namespace platform::gl
