#include "platform/render/gl/mesh_batch.h"

#include <algorithm>
#include <cstddef>

#include <glm/gtc/matrix_inverse.hpp>
#include <glm/matrix.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/render/gl/mesh_data.h"

namespace platform::gl {
namespace {

const void* Offset(std::size_t bytes) { return reinterpret_cast<const void*>(bytes); }

void InstanceAttributes() {
  const auto stride = static_cast<GLsizei>(sizeof(MeshInstance));
  for (int column = 0; column < 4; ++column) {
    GLuint location = static_cast<GLuint>(3 + column);
    glEnableVertexAttribArray(location);
    glVertexAttribPointer(location, 4, GL_FLOAT, GL_FALSE, stride,
                          Offset(offsetof(MeshInstance, model) + sizeof(glm::vec4) * static_cast<std::size_t>(column)));
    glVertexAttribDivisor(location, 1);
  }
  for (int column = 0; column < 3; ++column) {
    GLuint location = static_cast<GLuint>(7 + column);
    glEnableVertexAttribArray(location);
    glVertexAttribPointer(location, 3, GL_FLOAT, GL_FALSE, stride,
                          Offset(offsetof(MeshInstance, normal) + sizeof(glm::vec3) * static_cast<std::size_t>(column)));
    glVertexAttribDivisor(location, 1);
  }
  const std::size_t colors[3] = {offsetof(MeshInstance, bottom), offsetof(MeshInstance, top),
                                 offsetof(MeshInstance, emission)};
  for (int i = 0; i < 3; ++i) {
    GLuint location = static_cast<GLuint>(10 + i);
    glEnableVertexAttribArray(location);
    glVertexAttribPointer(location, 4, GL_FLOAT, GL_FALSE, stride, Offset(colors[i]));
    glVertexAttribDivisor(location, 1);
  }
}

}  // namespace

bool MeshBatch::Init(std::string& error) {
  if (!program_.Build("mesh", MESH_VERTEX_SHADER, MESH_FRAGMENT_SHADER, error)) return false;
  viewProjection_ = program_.Uniform("uViewProjection");
  lightDirection_ = program_.Uniform("uLightDirection");
  lightColor_ = program_.Uniform("uLightColor");
  ambient_ = program_.Uniform("uAmbient");
  pointCount_ = program_.Uniform("uPointCount");
  pointPosition_ = program_.Uniform("uPointPosition");
  pointColor_ = program_.Uniform("uPointColor");
  fogMode_ = program_.Uniform("uFogMode");
  fogColor_ = program_.Uniform("uFogColor");
  fogParams_ = program_.Uniform("uFogParams");
  camera_ = program_.Uniform("uCameraPosition");

  for (std::size_t slot = 0; slot < SLOT_COUNT; ++slot) {
    auto meshKind = static_cast<MeshKind>(slot % KIND_COUNT);
    if (meshKind == MeshKind::None) continue;
    MeshData data = BuildMesh(meshKind, slot >= KIND_COUNT ? MeshDetail::Low : MeshDetail::Full);
    if (slot < KIND_COUNT) radius_[slot] = data.boundingRadius;
    Kind& kind = kinds_[slot];
    kind.indexCount = static_cast<GLsizei>(data.indices.size());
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
      glBindBuffer(GL_ARRAY_BUFFER, kind.instanceVbo[pass]);
      InstanceAttributes();
    }
  }
  glBindVertexArray(0);
  return true;
}

void MeshBatch::Destroy() {
  for (Kind& kind : kinds_) {
    if (kind.vao[0]) glDeleteVertexArrays(MESH_PASS_COUNT, kind.vao);
    if (kind.instanceVbo[0]) glDeleteBuffers(MESH_PASS_COUNT, kind.instanceVbo);
    if (kind.vbo) glDeleteBuffers(1, &kind.vbo);
    if (kind.ibo) glDeleteBuffers(1, &kind.ibo);
    kind = Kind{};
  }
  program_.Destroy();
}

void MeshBatch::Begin() {
  for (Kind& kind : kinds_) {
    for (auto& list : kind.instances) list.clear();
  }
}

MeshInstance& MeshBatch::Add(MeshKind kind, MeshDetail detail, MeshPass pass) {
  auto& list = kinds_[Slot(kind, detail)].instances[static_cast<int>(pass)];
  list.emplace_back();
  return list.back();
}

MeshPass MeshBatch::PassOf(const glm::mat4& model, bool seeThrough) {
  if (seeThrough) return MeshPass::SeeThrough;
  return glm::determinant(glm::mat3(model)) < 0 ? MeshPass::Mirrored : MeshPass::Opaque;
}

void MeshBatch::SetModel(MeshInstance& instance, const glm::mat4& model) {
  instance.model = model;
  glm::mat3 normal = glm::inverseTranspose(glm::mat3(model));
  instance.normal[0] = normal[0];
  instance.normal[1] = normal[1];
  instance.normal[2] = normal[2];
}

int MeshBatch::InstanceCount() const {
  std::size_t n = 0;
  for (const Kind& kind : kinds_) {
    for (const auto& list : kind.instances) n += list.size();
  }
  return static_cast<int>(n);
}

void MeshBatch::Draw(MeshPass meshPass, const glm::mat4& viewProjection, const LightState& light,
                     const FogState& fog) {
  const int pass = static_cast<int>(meshPass);
  const bool seeThrough = meshPass == MeshPass::SeeThrough;
  bool any = false;
  for (const Kind& kind : kinds_) any = any || !kind.instances[pass].empty();
  if (!any) return;
  program_.Use();
  glUniformMatrix4fv(viewProjection_, 1, GL_FALSE, glm::value_ptr(viewProjection));
  glUniform3fv(lightDirection_, 1, glm::value_ptr(light.direction));
  glUniform3fv(lightColor_, 1, glm::value_ptr(light.color));
  glUniform3fv(ambient_, 1, glm::value_ptr(light.ambient));
  glUniform1i(pointCount_, light.pointCount);
  glUniform4fv(pointPosition_, 4, glm::value_ptr(light.pointPosition[0]));
  glUniform3fv(pointColor_, 4, glm::value_ptr(light.pointColor[0]));
  glUniform1i(fogMode_, fog.mode);
  glUniform3fv(fogColor_, 1, glm::value_ptr(fog.color));
  glUniform3fv(fogParams_, 1, glm::value_ptr(fog.params));
  glUniform3fv(camera_, 1, glm::value_ptr(fog.camera));
  for (Kind& kind : kinds_) {
    const std::vector<MeshInstance>* list = &kind.instances[pass];
    if (list->empty()) continue;
    if (seeThrough) {
      // Far to near, so blended surfaces cover what lies behind them.
      order_.clear();
      for (std::size_t i = 0; i < list->size(); ++i) {
        glm::vec3 centre((*list)[i].model[3]);
        glm::vec3 d = centre - fog.camera;
        order_.emplace_back(-glm::dot(d, d), static_cast<int>(i));
      }
      std::sort(order_.begin(), order_.end());
      sorted_.clear();
      for (const auto& entry : order_) sorted_.push_back((*list)[static_cast<std::size_t>(entry.second)]);
      list = &sorted_;
    }
    glBindVertexArray(kind.vao[pass]);
    glBindBuffer(GL_ARRAY_BUFFER, kind.instanceVbo[pass]);
    auto bytes = static_cast<GLsizeiptr>(list->size() * sizeof(MeshInstance));
    glBufferData(GL_ARRAY_BUFFER, bytes, nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, list->data());
    glDrawElementsInstanced(GL_TRIANGLES, kind.indexCount, GL_UNSIGNED_SHORT, nullptr,
                            static_cast<GLsizei>(list->size()));
  }
  glBindVertexArray(0);
}

}  // namespace platform::gl
