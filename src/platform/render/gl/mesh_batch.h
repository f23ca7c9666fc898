// Instanced drawing of the procedural meshes: every object and body part
// of a kind goes into one instance buffer and one draw call, opaque and
// see-through apart.
#pragma once

#include <epoxy/gl.h>

#include <array>
#include <string>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/render/gl/mesh_data.h"
#include "platform/render/gl/quad_batch.h"
#include "platform/render/gl/shader_program.h"
#include "platform/render/renderer.h"

namespace platform::gl {

struct MeshInstance {
  glm::mat4 model;
  glm::vec3 normal[3];  // columns of the inverse transpose of the model's 3 x 3 part
  glm::vec4 bottom;     // colour at the bottom of the mesh (the whole mesh unless a gradient)
  glm::vec4 top;        // colour at the top
  glm::vec4 emission;   // rgb added after lighting; w: 1 lit, 0 unlit
};

// The lighting the mesh shader applies.
struct LightState {
  glm::vec3 direction{0, 1, 0};  // towards the light, unit
  glm::vec3 color{0};
  glm::vec3 ambient{0};
  int pointCount = 0;
  glm::vec4 pointPosition[4]{};  // xyz, range
  glm::vec3 pointColor[4]{};
};

// Opaque instances are drawn first; mirrored ones (a negative scale turns
// their winding round) with the front faces swapped; see-through ones
// blended, far to near.
enum class MeshPass { Opaque = 0, Mirrored = 1, SeeThrough = 2 };
constexpr int MESH_PASS_COUNT = 3;

class MeshBatch {
 public:
  static constexpr int KIND_COUNT = 6;  // MeshKind values, None included
  static constexpr int SLOT_COUNT = KIND_COUNT * 2;  // each kind in each detail

  MeshBatch() = default;
  MeshBatch(const MeshBatch&) = delete;
  MeshBatch& operator=(const MeshBatch&) = delete;
  ~MeshBatch() { Destroy(); }

  bool Init(std::string& error);
  void Destroy();

  void Begin();
  MeshInstance& Add(MeshKind kind, MeshDetail detail, MeshPass pass);
  // The pass for an instance placed by `model`.
  static MeshPass PassOf(const glm::mat4& model, bool seeThrough);
  // Fills the normal columns from the model matrix.
  static void SetModel(MeshInstance& instance, const glm::mat4& model);
  int InstanceCount() const;

  // Draws the instances of one pass with the current GL state (see-through
  // ones sorted far to near from the fog's camera position).
  void Draw(MeshPass pass, const glm::mat4& viewProjection, const LightState& light, const FogState& fog);

  float BoundingRadius(MeshKind kind) const { return radius_[static_cast<std::size_t>(kind)]; }

 private:
  struct Kind {
    GLuint vao[MESH_PASS_COUNT] = {};
    GLuint instanceVbo[MESH_PASS_COUNT] = {};
    GLuint vbo = 0, ibo = 0;
    GLsizei indexCount = 0;
    std::vector<MeshInstance> instances[MESH_PASS_COUNT];
  };

  ShaderProgram program_;
  GLint viewProjection_ = -1, lightDirection_ = -1, lightColor_ = -1, ambient_ = -1, pointCount_ = -1,
        pointPosition_ = -1, pointColor_ = -1, fogMode_ = -1, fogColor_ = -1, fogParams_ = -1, camera_ = -1;
  static std::size_t Slot(MeshKind kind, MeshDetail detail) {
    return static_cast<std::size_t>(kind) + (detail == MeshDetail::Low ? KIND_COUNT : 0);
  }

  std::array<Kind, SLOT_COUNT> kinds_;
  std::array<float, KIND_COUNT> radius_{};
  std::vector<std::pair<float, int>> order_;
  std::vector<MeshInstance> sorted_;
};

}  // namespace platform::gl
