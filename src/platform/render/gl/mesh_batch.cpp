/*
 * Gathers mesh instances into lists by shape, detail, pass and surface pattern, and draws each
 * list with at most two instanced calls. Init uploads the shapes and must come before drawing;
 * then a frame runs Begin, Add for each instance, and Draw for each pass. Draw has Sort copy a
 * list into sorted_ in drawing order, gets a shader variant from ProgramFor, lets Use set its
 * uniforms, and uploads the sorted instances. The order_ and sorted_ vectors are scratch shared by
 * all lists, so one list must be drawn before the next is sorted.
 */
#include "platform/render/gl/mesh_batch.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/matrix.hpp>

#include "platform/log.h"
#include "platform/render/gl/mesh_data.h"

namespace platform::gl {
namespace {

// With a buffer bound, GL reads the pointer argument of an attribute as a byte offset into that
// buffer.
const void* Offset(std::size_t bytes) { return reinterpret_cast<const void*>(bytes); }

// Describes a MeshInstance to the bound vertex array, reading from the bound array buffer. The
// model takes locations 3 to 6, the normal columns 7 to 9 and the four colour and surface vectors
// 10 to 13, after the mesh's own 0 to 2; the shader's inputs have to agree.
void InstanceAttributes() {
  const auto stride = static_cast<GLsizei>(sizeof(MeshInstance));
  // An attribute holds at most four floats, so a matrix goes in as one attribute per column.
  for (int column = 0; column < 4; ++column) {
    GLuint location = static_cast<GLuint>(3 + column);
    glEnableVertexAttribArray(location);
    glVertexAttribPointer(location, 4, GL_FLOAT, GL_FALSE, stride,
                          Offset(offsetof(MeshInstance, model) + sizeof(glm::vec4) * static_cast<std::size_t>(column)));
    // A divisor of 1 moves the attribute on once per instance instead of once per vertex.
    glVertexAttribDivisor(location, 1);
  }
  for (int column = 0; column < 3; ++column) {
    GLuint location = static_cast<GLuint>(7 + column);
    glEnableVertexAttribArray(location);
    glVertexAttribPointer(
        location, 3, GL_FLOAT, GL_FALSE, stride,
        Offset(offsetof(MeshInstance, normal) + sizeof(glm::vec3) * static_cast<std::size_t>(column)));
    glVertexAttribDivisor(location, 1);
  }
  const std::size_t colors[4] = {offsetof(MeshInstance, bottom), offsetof(MeshInstance, top),
                                 offsetof(MeshInstance, emission), offsetof(MeshInstance, surface)};
  for (int i = 0; i < 4; ++i) {
    GLuint location = static_cast<GLuint>(10 + i);
    glEnableVertexAttribArray(location);
    glVertexAttribPointer(location, 4, GL_FLOAT, GL_FALSE, stride, Offset(colors[i]));
    glVertexAttribDivisor(location, 1);
  }
}

// Tells whether each triangle has the same normal at its three corners, as in the box and the
// plane. The comparison is exact, which works because those faces store one and the same normal in
// all their vertices.
bool FlatTriangles(const MeshData& data) {
  for (std::size_t i = 0; i + 2 < data.indices.size(); i += 3) {
    const glm::vec3& n = data.vertices[data.indices[i]].normal;
    if (data.vertices[data.indices[i + 1]].normal != n || data.vertices[data.indices[i + 2]].normal != n) return false;
  }
  return true;
}

// Opaque slots in drawing order: the crowd's body parts stand in front of
// most of the scenery, round shapes on top of it, and planes lie on boxes
// (level with their faces, so they must come after them to win).
constexpr std::array<MeshKind, MeshBatch::KIND_COUNT - 1> OPAQUE_ORDER = {
    MeshKind::Sphere, MeshKind::Capsule, MeshKind::Cone, MeshKind::Cylinder, MeshKind::Box, MeshKind::Plane};

}  // namespace

// Compiles the variant that `index` stands for, undoing the sum in ProgramFor: fog changes
// fastest, then lighting, then surface. With F fog variants, F above 1, index 2F + 1 means fog 1,
// lighting 2 and surface 0. Change both places together.
bool MeshBatch::Build(std::size_t index, std::string& error) {
  Program& p = programs_[index];
  const int shading = FOG_VARIANT_COUNT * LIGHTING_COUNT;
  auto surface = static_cast<int>(index) / shading;
  auto lighting = static_cast<int>(index) % shading / FOG_VARIANT_COUNT;
  std::string defines = FogDefine(static_cast<int>(index) % FOG_VARIANT_COUNT) + "#define POINT_LIGHTS " +
                        (lighting == PIXEL_POINTS ? "1" : "0") + "\n#define VERTEX_LIGHTING " +
                        (lighting == VERTEX_SUN ? "1" : "0") + "\n#define SURFACE " + std::to_string(surface) + "\n";
  if (!p.program.Build("mesh", MESH_VERTEX_SHADER, MESH_FRAGMENT_SHADER, error, defines)) {
    // Remembered so that ProgramFor does not compile the same broken variant again at every draw.
    p.failed = true;
    return false;
  }
  // A variant may lack some of these uniforms; Use tests for a negative location before it sets
  // the point, fog and eye groups.
  p.viewProjection = p.program.Uniform("uViewProjection");
  p.lightDirection = p.program.Uniform("uLightDirection");
  p.lightColor = p.program.Uniform("uLightColor");
  p.ambient = p.program.Uniform("uAmbient");
  p.pointCount = p.program.Uniform("uPointCount");
  p.pointPosition = p.program.Uniform("uPointPosition");
  p.pointColor = p.program.Uniform("uPointColor");
  p.fogColor = p.program.Uniform("uFogColor");
  p.fogParams = p.program.Uniform("uFogParams");
  p.camera = p.program.Uniform("uCameraPosition");
  p.eye = p.program.Uniform("uEye");
  // A newly linked program holds none of the remembered values, so the next Use must send them
  // all.
  p.uniformsSet = false;
  return true;
}

bool MeshBatch::Init(std::string& error) {
  // Both ways of lighting now, so a fault in the sources shows at once;
  // the other variants when a scene first needs them (each costs start-up time).
  if (!Build(PIXEL_SUN * FOG_VARIANT_COUNT, error) || !Build(VERTEX_SUN * FOG_VARIANT_COUNT, error)) return false;

  for (std::size_t slot = 0; slot < SLOT_COUNT; ++slot) {
    // The first KIND_COUNT slots are the full meshes and the second half the low ones, in the same
    // order as Slot computes.
    auto meshKind = static_cast<MeshKind>(slot % KIND_COUNT);
    if (meshKind == MeshKind::None) continue;
    MeshData data = BuildMesh(meshKind, slot >= KIND_COUNT ? MeshDetail::Low : MeshDetail::Full);
    // One radius serves both details, since the low meshes reach as far as the full ones: the
    // poles of spheres and capsules and the rims of cylinders and cones lie at the same distance.
    if (slot < KIND_COUNT) radius_[slot] = data.boundingRadius;
    Kind& kind = kinds_[slot];
    kind.indexCount = static_cast<GLsizei>(data.indices.size());
    kind.flat = FlatTriangles(data);
    glGenBuffers(1, &kind.vbo);
    glBindBuffer(GL_ARRAY_BUFFER, kind.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
                 data.vertices.data(), GL_STATIC_DRAW);
    glGenBuffers(1, &kind.ibo);
    glGenVertexArrays(MESH_PASS_COUNT, kind.vao);
    glGenBuffers(MESH_PASS_COUNT, kind.instanceVbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, kind.ibo);
    for (int pass = 0; pass < MESH_PASS_COUNT; ++pass) {
      glBindVertexArray(kind.vao[pass]);
      glBindBuffer(GL_ARRAY_BUFFER, kind.vbo);
      glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, kind.ibo);
      if (pass == 0) {
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint16_t)),
                     data.indices.data(), GL_STATIC_DRAW);
      }
      const auto stride = static_cast<GLsizei>(sizeof(MeshVertex));
      glEnableVertexAttribArray(0);
      glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(MeshVertex, position)));
      glEnableVertexAttribArray(1);
      glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(MeshVertex, normal)));
      glEnableVertexAttribArray(2);
      glVertexAttribPointer(2, 1, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(MeshVertex, height)));
      // An attribute keeps the array buffer bound at the time of its pointer call, so the instance
      // buffer is bound only after the mesh attributes are set.
      glBindBuffer(GL_ARRAY_BUFFER, kind.instanceVbo[pass]);
      InstanceAttributes();
    }
  }
  glBindVertexArray(0);
  return true;
}

// Needs the GL context while there is anything to delete. Each kind is reset to zero handles, so
// the destructor's call after an explicit one finds no buffers left, and clearing `failed` lets a
// later Init try the programs again.
void MeshBatch::Destroy() {
  for (Kind& kind : kinds_) {
    if (kind.vao[0]) glDeleteVertexArrays(MESH_PASS_COUNT, kind.vao);
    if (kind.instanceVbo[0]) glDeleteBuffers(MESH_PASS_COUNT, kind.instanceVbo);
    if (kind.vbo) glDeleteBuffers(1, &kind.vbo);
    if (kind.ibo) glDeleteBuffers(1, &kind.ibo);
    kind = Kind{};
  }
  for (Program& p : programs_) {
    p.program.Destroy();
    p.failed = false;
  }
}

// Empties the lists but keeps their memory, so a frame of similar size need not allocate again.
void MeshBatch::Begin() {
  for (Kind& kind : kinds_) {
    for (auto& pass : kind.instances) {
      for (auto& list : pass) list.clear();
    }
  }
}

// Returns the new instance for the caller to fill in place. The reference holds only until the
// next Add to the same list, which may move the elements.
MeshInstance& MeshBatch::Add(MeshKind kind, MeshDetail detail, MeshPass pass, int surface) {
  // A surface outside the range would index past the lists, so it is drawn plain.
  surface = surface >= 0 && surface < SURFACE_COUNT ? surface : 0;
  auto& list = kinds_[Slot(kind, detail)].instances[static_cast<int>(pass)][surface];
  list.emplace_back();
  return list.back();
}

MeshPass MeshBatch::PassOf(const glm::mat4& model, bool seeThrough) {
  if (seeThrough) return MeshPass::SeeThrough;
  // The sign of the determinant shows whether the winding is reversed. A scale of (-1, 1, 1) gives
  // -1 and is mirrored; (-1, -1, 1) gives 1, being only a half turn, and stays opaque.
  return glm::determinant(glm::mat3(model)) < 0 ? MeshPass::Mirrored : MeshPass::Opaque;
}

void MeshBatch::SetModel(MeshInstance& instance, const glm::mat4& model) {
  instance.model = model;
  // The inverse transpose keeps normals at right angles to their faces under uneven scaling: a
  // scale of (2, 1, 1) turns the normal (1, 1, 0) into (0.5, 1, 0). They come out without unit
  // length, and a model with a zero scale has no inverse to take.
  glm::mat3 normal = glm::inverseTranspose(glm::mat3(model));
  instance.normal[0] = normal[0];
  instance.normal[1] = normal[1];
  instance.normal[2] = normal[2];
}

int MeshBatch::InstanceCount() const {
  std::size_t n = 0;
  for (const Kind& kind : kinds_) {
    for (const auto& pass : kind.instances) {
      for (const auto& list : pass) n += list.size();
    }
  }
  return static_cast<int>(n);
}

MeshBatch::Program* MeshBatch::ProgramFor(const Kind& kind, const LightState& light, int fogVariant, int surface) {
  // Point lights need the per-pixel program for every kind. With the sun alone, a flat triangle
  // has one normal throughout, so lighting its vertices is enough; curved kinds are lit per pixel.
  int lighting = light.pointCount > 0 ? PIXEL_POINTS : kind.flat ? VERTEX_SUN : PIXEL_SUN;
  auto index = static_cast<std::size_t>(fogVariant + lighting * FOG_VARIANT_COUNT +
                                        surface * FOG_VARIANT_COUNT * LIGHTING_COUNT);
  Program& p = programs_[index];
  std::string error;
  // A failed build sets `failed`, so the message is logged on the first attempt and later calls go
  // straight to null.
  if (!p.program.Id() && !p.failed && !Build(index, error)) Log::Error(error + " (its meshes are not drawn)");
  return p.failed ? nullptr : &p;
}

namespace {

// Compares all four point slots, even those beyond pointCount. A difference in an unused slot
// costs one extra upload and nothing else.
bool SameLight(const LightState& a, const LightState& b) {
  if (a.direction != b.direction || a.color != b.color || a.ambient != b.ambient || a.pointCount != b.pointCount) {
    return false;
  }
  for (int i = 0; i < 4; ++i) {
    if (a.pointPosition[i] != b.pointPosition[i] || a.pointColor[i] != b.pointColor[i]) return false;
  }
  return true;
}

bool SameFog(const FogState& a, const FogState& b) {
  return a.mode == b.mode && a.color == b.color && a.params == b.params && a.camera == b.camera;
}

}  // namespace

void MeshBatch::Use(Program& p, const glm::mat4& viewProjection, const LightState& light, const FogState& fog) {
  // The program must be current even when its values are unchanged, because the glUniform calls
  // and the draw both act on the current program.
  p.program.Use();
  // GL keeps uniform values with each program, so the remembered copies are kept per program as
  // well and survive a switch to another one and back.
  if (p.uniformsSet && p.viewProjectionSet == viewProjection && SameLight(p.lightSet, light) &&
      SameFog(p.fogSet, fog)) {
    return;
  }
  p.uniformsSet = true;
  p.viewProjectionSet = viewProjection;
  p.lightSet = light;
  p.fogSet = fog;
  glUniformMatrix4fv(p.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
  glUniform3fv(p.lightDirection, 1, glm::value_ptr(light.direction));
  glUniform3fv(p.lightColor, 1, glm::value_ptr(light.color));
  glUniform3fv(p.ambient, 1, glm::value_ptr(light.ambient));
  if (p.pointCount >= 0) {
    glUniform1i(p.pointCount, light.pointCount);
    glUniform4fv(p.pointPosition, 4, glm::value_ptr(light.pointPosition[0]));
    glUniform3fv(p.pointColor, 4, glm::value_ptr(light.pointColor[0]));
  }
  // One location stands for the whole fog group. The eye is tested on its own because a variant
  // may use it without fog.
  if (p.fogColor >= 0) {
    glUniform3fv(p.fogColor, 1, glm::value_ptr(fog.color));
    glUniform3fv(p.fogParams, 1, glm::value_ptr(fog.params));
    glUniform3fv(p.camera, 1, glm::value_ptr(fog.camera));
  }
  if (p.eye >= 0) glUniform3fv(p.eye, 1, glm::value_ptr(fog.camera));
}

std::size_t MeshBatch::Sort(const std::vector<MeshInstance>& list, std::size_t slot, bool farToNear,
                            const glm::vec3& camera, float clearWithin) {
  float radius = radius_[slot % KIND_COUNT];
  order_.clear();
  for (std::size_t i = 0; i < list.size(); ++i) {
    const glm::mat4& m = list[i].model;
    glm::vec3 d = glm::vec3(m[3]) - camera;
    float key;
    if (farToNear) {
      // Negated squares sort the farthest first without a square root: distances 2 and 5 give -4
      // and -25, so 5 leads.
      key = -glm::dot(d, d);
    } else {
      // The far side of the bounds: a floor under everything goes last.
      float scale =
          std::max({glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])), glm::length(glm::vec3(m[2]))});
      // With a radius of 0.5, an instance at distance 10 and scale 2 gets 11, while one at
      // distance 5 and scale 100 gets 55 and is drawn after it, although its centre is nearer.
      key = glm::length(d) + radius * scale;
    }
    // The index breaks ties, so instances with equal keys keep the order in which they were added.
    order_.emplace_back(key, static_cast<int>(i));
  }
  std::sort(order_.begin(), order_.end());
  sorted_.clear();
  for (const auto& entry : order_) sorted_.push_back(list[static_cast<std::size_t>(entry.second)]);
  // The leading run wholly nearer than clearWithin; the order stays as it is
  // (level faces of one kind keep which of them wins).
  std::size_t clear = 0;
  if (!farToNear) {
    for (const MeshInstance& instance : sorted_) {
      const glm::mat4& m = instance.model;
      // No point of the mesh is farther from its centre than the radius times
      // this, whatever the matrix (a sheared one included).
      float reach =
          radius * std::sqrt(glm::dot(glm::vec3(m[0]), glm::vec3(m[0])) + glm::dot(glm::vec3(m[1]), glm::vec3(m[1])) +
                             glm::dot(glm::vec3(m[2]), glm::vec3(m[2])));
      // Stops at the first instance that reaches the limit. Nearer ones may follow, since the key
      // uses a smaller bound than this reach, but they are merely drawn with fog. A limit of 0
      // stops at once, so the count is 0.
      if (glm::length(glm::vec3(m[3]) - camera) + reach >= clearWithin) break;
      ++clear;
    }
  }
  return clear;
}

void MeshBatch::Draw(MeshPass meshPass, const glm::mat4& viewProjection, const LightState& light, const FogState& fog) {
  const int pass = static_cast<int>(meshPass);
  const bool seeThrough = meshPass == MeshPass::SeeThrough;
  std::array<std::size_t, SLOT_COUNT> slots{};
  std::size_t slotCount = 0;
  if (seeThrough) {
    // See-through slots go in plain index order; the slot of MeshKind::None has no mesh and is
    // passed over as long as its lists are empty.
    for (std::size_t slot = 0; slot < SLOT_COUNT; ++slot) slots[slotCount++] = slot;
  } else {
    for (MeshKind kind : OPAQUE_ORDER) slots[slotCount++] = Slot(kind, MeshDetail::Low);
    for (MeshKind kind : OPAQUE_ORDER) slots[slotCount++] = Slot(kind, MeshDetail::Full);
  }
  // Linear fog is nothing nearer than where it starts: what lies wholly
  // nearer is drawn by the program without fog, to the same pixels. (The
  // far-to-near pass keeps its one order, fogged.)
  const int fogVariant = FogVariant(fog.mode);
  const int clearVariant = FogVariant(-1);
  // The start of linear fog, params.y, is drawn in slightly to leave room for rounding: 50 becomes
  // 49.995. In other modes and in the see-through pass it is 0, which leaves the part without fog
  // empty.
  float clearWithin = fog.mode == 0 && !seeThrough ? fog.params.y * (1.0f - 1e-4f) : 0.0f;
  // Starts as null in every call, because other code may have switched programs since the last
  // pass.
  const Program* current = nullptr;
  for (std::size_t i = 0; i < slotCount; ++i) {
    Kind& kind = kinds_[slots[i]];
    bool bound = false;
    for (int surface = 0; surface < SURFACE_COUNT; ++surface) {
      const std::vector<MeshInstance>& list = kind.instances[pass][surface];
      if (list.empty()) continue;
      std::size_t clear = Sort(list, slots[i], seeThrough, fog.camera, clearWithin);
      // The instances without fog, then the rest.
      const std::size_t ends[2] = {clear, sorted_.size()};
      std::size_t first = 0;
      for (int part = 0; part < 2; ++part) {
        std::size_t count = ends[part] - first;
        if (count == 0) continue;
        Program* program = ProgramFor(kind, light, part == 0 ? clearVariant : fogVariant, surface);
        if (program) {
          if (program != current) {
            Use(*program, viewProjection, light, fog);
            current = program;
          }
          // All surfaces of a kind share one vertex array and instance buffer per pass, so these
          // are bound once, and only when there is a program to draw with.
          if (!bound) {
            glBindVertexArray(kind.vao[pass]);
            glBindBuffer(GL_ARRAY_BUFFER, kind.instanceVbo[pass]);
            bound = true;
          }
          // A fresh store each draw: the driver need not wait for the last one.
          glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(count * sizeof(MeshInstance)), &sorted_[first],
                       GL_STREAM_DRAW);
          glDrawElementsInstanced(GL_TRIANGLES, kind.indexCount, GL_UNSIGNED_SHORT, nullptr,
                                  static_cast<GLsizei>(count));
        }
        // Moves on even if the program was missing, so a failed variant leaves out its own part
        // and not the next one.
        first = ends[part];
      }
    }
  }
  glBindVertexArray(0);
}

}  // namespace platform::gl
