/*
 * Gathers textured, coloured quads on the CPU and draws them in the order they were added, one GL
 * call per run of neighbours sharing a texture and scissor state. Init comes first and needs a
 * current GL context; a pass is then Begin, any mix of SetScissor and Add, and Draw. Draw picks
 * the program for the fog mode, compiles it on first use, uploads the vertices and walks the runs.
 * It leaves the batch filled: Begin is what empties it.
 */
#include "platform/render/gl/quad_batch.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <glm/gtc/type_ptr.hpp>

#include "platform/log.h"

namespace platform::gl {

// Clamping first keeps an out-of-range channel from spilling into its neighbour's byte. Opaque red
// packs to 0xFF0000FF, and a channel of 0.5 rounds to 128.
std::uint32_t PackColor(const Color& color) {
  auto byte = [](float v) { return static_cast<std::uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
  // Memory order R, G, B, A on a little-endian machine, as GL_UNSIGNED_BYTE reads it.
  return byte(color.r) | (byte(color.g) << 8) | (byte(color.b) << 16) | (byte(color.a) << 24);
}

// Negative modes share variant 0; mode 0 gives variant 1, and modes past the end fall back to
// FOG_VARIANT_COUNT - 1.
int FogVariant(int mode) { return mode < 0 ? 0 : std::min(mode, FOG_VARIANT_COUNT - 2) + 1; }

// Undoes the shift made by FogVariant: variant 1 compiles with FOG_MODE 0, variant 0 with FOG_MODE
// -1.
std::string FogDefine(int variant) { return "#define FOG_MODE " + std::to_string(variant - 1) + "\n"; }

bool QuadBatch::Build(int variant, std::string& error) {
  Program& p = programs_[static_cast<std::size_t>(variant)];
  if (!p.program.Build("quad", QUAD_VERTEX_SHADER, QUAD_FRAGMENT_SHADER, error, FogDefine(variant))) {
    // Keeps Draw from recompiling the broken shader, and logging it again, on every pass.
    p.failed = true;
    return false;
  }
  p.viewProjection = p.program.Uniform("uViewProjection");
  p.texture = p.program.Uniform("uTexture");
  p.fogColor = p.program.Uniform("uFogColor");
  p.fogParams = p.program.Uniform("uFogParams");
  p.camera = p.program.Uniform("uCameraPosition");
  p.program.Use();
  // The program keeps this value, so it is set once; unit 0 is the one Draw binds textures to.
  glUniform1i(p.texture, 0);
  p.uniformsSet = false;
  return true;
}

bool QuadBatch::Init(std::string& error) {
  // The interface's variant now; the fogged ones when a scene first needs them.
  if (!Build(0, error)) return false;
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glGenBuffers(1, &ibo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  // The vertex array records this binding, so Draw need not bind the index buffer itself.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
  const auto stride = static_cast<GLsizei>(sizeof(QuadVertex));
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offsetof(QuadVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(QuadVertex, uv)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                        reinterpret_cast<const void*>(offsetof(QuadVertex, color)));
  glBindVertexArray(0);
  EnsureIndices(1024);
  return true;
}

void QuadBatch::Destroy() {
  if (vao_) glDeleteVertexArrays(1, &vao_);
  if (vbo_) glDeleteBuffers(1, &vbo_);
  if (ibo_) glDeleteBuffers(1, &ibo_);
  vao_ = vbo_ = ibo_ = 0;
  // Otherwise EnsureIndices would return early after another Init and leave the new index buffer
  // empty.
  indexQuads_ = 0;
  for (Program& p : programs_) {
    p.program.Destroy();
    p.failed = false;
  }
}

void QuadBatch::EnsureIndices(int quads) {
  if (quads <= indexQuads_) return;
  // At least doubles, so a slowly growing batch seldom refills the buffer: 1025 quads after 1024
  // make room for 2048.
  int capacity = std::max(quads, indexQuads_ * 2);
  indexScratch_.resize(static_cast<std::size_t>(capacity) * 6);
  for (int q = 0; q < capacity; ++q) {
    auto base = static_cast<std::uint32_t>(q * 4);
    std::uint32_t* i = &indexScratch_[static_cast<std::size_t>(q) * 6];
    // Both triangles share the diagonal 0-2, so corners must run around the quad's edge. Quad 1
    // gives 4, 5, 6 and 4, 6, 7.
    i[0] = base;
    i[1] = base + 1;
    i[2] = base + 2;
    i[3] = base;
    i[4] = base + 2;
    i[5] = base + 3;
  }
  glBindVertexArray(vao_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indexScratch_.size() * sizeof(std::uint32_t)),
               indexScratch_.data(), GL_STATIC_DRAW);
  glBindVertexArray(0);
  indexQuads_ = capacity;
}

void QuadBatch::Begin() {
  vertices_.clear();
  runs_.clear();
  cut_ = false;
}

// Affects quads added from now on; null ends the cutting, as does Begin.
void QuadBatch::SetScissor(const glm::ivec4* box) {
  cut_ = box != nullptr;
  if (box) box_ = *box;
}

void QuadBatch::Add(GLuint texture, const glm::vec3 (&corners)[4], const glm::vec2 (&uvs)[4],
                    const std::uint32_t (&colors)[4]) {
  int quad = QuadCount();
  // Merging with the last run alone preserves draw order: textures A, B, A make three runs. Boxes
  // matter only while cutting, since box_ may be left over.
  if (!runs_.empty() && runs_.back().texture == texture && runs_.back().cut == cut_ &&
      (!cut_ || runs_.back().box == box_)) {
    ++runs_.back().quadCount;
  } else {
    runs_.push_back({texture, quad, 1, cut_, box_});
  }
  for (int i = 0; i < 4; ++i) vertices_.push_back({corners[i], uvs[i], colors[i]});
}

void QuadBatch::Add(GLuint texture, const glm::vec3 (&corners)[4], const glm::vec2 (&uvs)[4], std::uint32_t color) {
  const std::uint32_t colors[4] = {color, color, color, color};
  Add(texture, corners, uvs, colors);
}

void QuadBatch::Draw(const glm::mat4& viewProjection, const FogState& fog) {
  if (vertices_.empty()) return;
  EnsureIndices(QuadCount());
  int variant = FogVariant(fog.mode);
  Program& p = programs_[static_cast<std::size_t>(variant)];
  std::string error;
  if (!p.program.Id() && !p.failed && !Build(variant, error)) Log::Error(error + " (its quads are not drawn)");
  if (p.failed) return;
  p.program.Use();
  bool sameFog = p.fogSet.mode == fog.mode && p.fogSet.color == fog.color && p.fogSet.params == fog.params &&
                 p.fogSet.camera == fog.camera;
  // Uniform values live in the program, so each variant remembers its own and skips unchanged
  // uploads.
  if (!p.uniformsSet || p.viewProjectionSet != viewProjection || !sameFog) {
    p.uniformsSet = true;
    p.viewProjectionSet = viewProjection;
    p.fogSet = fog;
    glUniformMatrix4fv(p.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
    if (p.fogColor >= 0) {
      glUniform3fv(p.fogColor, 1, glm::value_ptr(fog.color));
      glUniform3fv(p.fogParams, 1, glm::value_ptr(fog.params));
      glUniform3fv(p.camera, 1, glm::value_ptr(fog.camera));
    }
  }
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  // A fresh store each pass: the driver need not wait for the last draw.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(QuadVertex)), vertices_.data(),
               GL_STREAM_DRAW);
  // Uncut passes never touch the scissor state.
  bool cutting = false;
  glm::ivec4 box(0);
  for (const Run& run : runs_) {
    if (run.cut && (!cutting || run.box != box)) {
      if (!cutting) glEnable(GL_SCISSOR_TEST);
      glScissor(run.box.x, run.box.y, run.box.z, run.box.w);
      box = run.box;
    } else if (!run.cut && cutting) {
      glDisable(GL_SCISSOR_TEST);
    }
    cutting = run.cut;
    glBindTexture(GL_TEXTURE_2D, run.texture);
    // The offset is in bytes: a run starting at quad 10 begins at 10 * 6 * 4 = 240.
    glDrawElements(GL_TRIANGLES, run.quadCount * 6, GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(static_cast<std::size_t>(run.firstQuad) * 6 * sizeof(std::uint32_t)));
  }
  // A last run that was cut would otherwise leave its scissor on for later drawing.
  if (cutting) glDisable(GL_SCISSOR_TEST);
  glBindVertexArray(0);
}

}  // namespace platform::gl
