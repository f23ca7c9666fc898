// Instanced drawing of the procedural meshes: every object and body part
// of a kind goes into one instance buffer and one draw call, opaque and
// see-through apart.
#pragma once

#include <array>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <string>
#include <vector>

#include "platform/render/gl/gl_api.h"
#include "platform/render/gl/mesh_data.h"
#include "platform/render/gl/quad_batch.h"
#include "platform/render/gl/shader_program.h"
#include "platform/render/renderer.h"

namespace platform::gl {

struct MeshInstance {
  glm::mat4 model;
  glm::vec3 normal[3];   // columns of the inverse transpose of the model's 3 x 3 part
  glm::vec4 bottom;      // colour at the bottom of the mesh (the whole mesh unless a gradient)
  glm::vec4 top;         // colour at the top
  glm::vec4 emission;    // rgb added after lighting; w: 1 lit, 0 unlit
  glm::vec4 surface{0};  // x: the Surface pattern (material.h), 0 plain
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
// blended, far to near. Faces turned away are culled in every pass.
enum class MeshPass { Opaque = 0, Mirrored = 1, SeeThrough = 2 };
constexpr int MESH_PASS_COUNT = 3;

class MeshBatch {
 public:
  static constexpr int KIND_COUNT = 7;               // MeshKind values, None included
  static constexpr int SLOT_COUNT = KIND_COUNT * 2;  // each kind in each detail
  // Surface patterns (Surface in material.h), Plain included: each its own
  // program, so a plain mesh pays nothing for the patterns it does not show.
  static constexpr int SURFACE_COUNT = 7;

  MeshBatch() = default;
  MeshBatch(const MeshBatch&) = delete;
  MeshBatch& operator=(const MeshBatch&) = delete;
  ~MeshBatch() { Destroy(); }

  bool Init(std::string& error);
  void Destroy();

  void Begin();
  MeshInstance& Add(MeshKind kind, MeshDetail detail, MeshPass pass, int surface = 0);
  // The pass for an instance placed by `model`.
  static MeshPass PassOf(const glm::mat4& model, bool seeThrough);
  // Fills the normal columns from the model matrix.
  static void SetModel(MeshInstance& instance, const glm::mat4& model);
  int InstanceCount() const;

  // Draws the instances of one pass with the current GL state, sorted from
  // the fog's camera position: see-through ones far to near; opaque ones
  // roughly near to far (body parts, then round shapes, boxes and planes,
  // each kind by the far side of its bounds), so the depth test turns away
  // hidden pixels before they are shaded.
  void Draw(MeshPass pass, const glm::mat4& viewProjection, const LightState& light, const FogState& fog);

  float BoundingRadius(MeshKind kind) const { return radius_[static_cast<std::size_t>(kind)]; }

 private:
  struct Kind {
    GLuint vao[MESH_PASS_COUNT] = {};
    GLuint instanceVbo[MESH_PASS_COUNT] = {};
    GLuint vbo = 0, ibo = 0;
    GLsizei indexCount = 0;
    bool flat = false;  // every triangle has one normal at its three corners
    std::vector<MeshInstance> instances[MESH_PASS_COUNT][SURFACE_COUNT];
  };

  // How a program lights: per pixel by the sun, per pixel by the sun and
  // point lights, per vertex by the sun.
  enum Lighting { PIXEL_SUN = 0, PIXEL_POINTS = 1, VERTEX_SUN = 2, LIGHTING_COUNT = 3 };
  // One per lighting and fog variant.
  struct Program {
    ShaderProgram program;
    GLint viewProjection = -1, lightDirection = -1, lightColor = -1, ambient = -1, pointCount = -1, pointPosition = -1,
          pointColor = -1, fogColor = -1, fogParams = -1, camera = -1, eye = -1;
    bool failed = false;  // built once without success: not tried again
    // What its uniforms hold, so a frame sets them once however many draws use it.
    bool uniformsSet = false;
    glm::mat4 viewProjectionSet{0};
    LightState lightSet;
    FogState fogSet;
  };
  std::array<Program, FOG_VARIANT_COUNT * LIGHTING_COUNT * SURFACE_COUNT> programs_;
  bool Build(std::size_t index, std::string& error);
  // The program for `kind` in this light and fog, built on first use; null
  // (the failure logged once) when it cannot be built.
  Program* ProgramFor(const Kind& kind, const LightState& light, int fogVariant, int surface);
  void Use(Program& program, const glm::mat4& viewProjection, const LightState& light, const FogState& fog);
  // The instances of `list` in drawing order, in sorted_. Near to far, the
  // count of those whose bounds lie wholly nearer than `clearWithin` (units
  // from the camera); far to near, 0.
  std::size_t Sort(const std::vector<MeshInstance>& list, std::size_t slot, bool farToNear, const glm::vec3& camera,
                   float clearWithin);
  static std::size_t Slot(MeshKind kind, MeshDetail detail) {
    return static_cast<std::size_t>(kind) + (detail == MeshDetail::Low ? KIND_COUNT : 0);
  }

  std::array<Kind, SLOT_COUNT> kinds_;
  std::array<float, KIND_COUNT> radius_{};
  std::vector<std::pair<float, int>> order_;
  std::vector<MeshInstance> sorted_;
};

}  // namespace platform::gl
