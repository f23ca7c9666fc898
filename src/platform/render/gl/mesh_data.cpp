#include "platform/render/gl/mesh_data.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

namespace platform::gl {
namespace {

// Segments around, rings from pole to pole (sphere) or per cap (capsule).
struct Resolution {
  int around;
  int sphereRings;
  int capRings;
};
constexpr Resolution FULL{16, 12, 5};
constexpr Resolution LOW_SPHERE{8, 6, 0};
constexpr Resolution LOW_CAPSULE{6, 0, 2};

std::uint16_t Add(MeshData& mesh, glm::vec3 p, glm::vec3 n, float height) {
  mesh.vertices.push_back({p, n, height});
  return static_cast<std::uint16_t>(mesh.vertices.size() - 1);
}

// Two triangles over a, b, c, d in counter-clockwise order seen from outside.
void Quad(MeshData& mesh, std::uint16_t a, std::uint16_t b, std::uint16_t c, std::uint16_t d) {
  mesh.indices.insert(mesh.indices.end(), {a, b, c, a, c, d});
}

void Finish(MeshData& mesh, float minY, float maxY) {
  float radius = 0;
  for (auto& v : mesh.vertices) {
    radius = std::max(radius, glm::length(v.position));
    v.height = maxY > minY ? (v.position.y - minY) / (maxY - minY) : v.height;
  }
  mesh.boundingRadius = radius;
}

MeshData Box() {
  MeshData mesh;
  // Each face: its normal and two axes (u, v) with u x v = normal.
  const glm::vec3 faces[6][3] = {
      {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}}, {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}},
      {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}}, {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
  };
  for (const auto& f : faces) {
    glm::vec3 n = f[0], u = f[1], v = f[2];
    glm::vec3 c = n * 0.5f;
    std::uint16_t a = Add(mesh, c - u * 0.5f - v * 0.5f, n, 0);
    std::uint16_t b = Add(mesh, c + u * 0.5f - v * 0.5f, n, 0);
    std::uint16_t d = Add(mesh, c + u * 0.5f + v * 0.5f, n, 0);
    std::uint16_t e = Add(mesh, c - u * 0.5f + v * 0.5f, n, 0);
    Quad(mesh, a, b, d, e);
  }
  Finish(mesh, -0.5f, 0.5f);
  return mesh;
}

glm::vec3 Around(float angle) { return {std::sin(angle), 0, std::cos(angle)}; }

// A surface of revolution about y: rings from the bottom (index 0) up, each
// a radius and a height with the outward normal's radial and vertical parts.
struct Ring {
  float radius, y, normalRadial, normalY;
};

void Revolve(MeshData& mesh, const std::vector<Ring>& rings, int around) {
  std::uint16_t first = static_cast<std::uint16_t>(mesh.vertices.size());
  const int columns = around + 1;
  for (const Ring& r : rings) {
    for (int s = 0; s <= around; ++s) {
      float angle = glm::two_pi<float>() * static_cast<float>(s) / static_cast<float>(around);
      glm::vec3 out = Around(angle);
      glm::vec3 n = glm::normalize(out * r.normalRadial + glm::vec3(0, r.normalY, 0));
      Add(mesh, out * r.radius + glm::vec3(0, r.y, 0), n, 0);
    }
  }
  for (std::size_t i = 0; i + 1 < rings.size(); ++i) {
    for (int s = 0; s < around; ++s) {
      auto at = [&](std::size_t ring, int column) {
        return static_cast<std::uint16_t>(first + ring * static_cast<std::size_t>(columns) +
                                          static_cast<std::size_t>(column));
      };
      Quad(mesh, at(i, s), at(i, s + 1), at(i + 1, s + 1), at(i + 1, s));
    }
  }
}

// A flat disc at height y facing up (+1) or down (-1).
void Disc(MeshData& mesh, float y, float facing, int around) {
  glm::vec3 n(0, facing, 0);
  std::uint16_t centre = Add(mesh, {0, y, 0}, n, 0);
  std::uint16_t first = static_cast<std::uint16_t>(mesh.vertices.size());
  for (int s = 0; s <= around; ++s) {
    float angle = glm::two_pi<float>() * static_cast<float>(s) / static_cast<float>(around);
    Add(mesh, Around(angle) * 0.5f + glm::vec3(0, y, 0), n, 0);
  }
  for (int s = 0; s < around; ++s) {
    std::uint16_t a = static_cast<std::uint16_t>(first + s);
    std::uint16_t b = static_cast<std::uint16_t>(first + s + 1);
    if (facing > 0) {
      mesh.indices.insert(mesh.indices.end(), {centre, a, b});
    } else {
      mesh.indices.insert(mesh.indices.end(), {centre, b, a});
    }
  }
}

MeshData Sphere(const Resolution& res) {
  MeshData mesh;
  std::vector<Ring> rings;
  for (int i = 0; i <= res.sphereRings; ++i) {
    // From the bottom pole up.
    float polar = glm::pi<float>() * (1.0f - static_cast<float>(i) / static_cast<float>(res.sphereRings));
    float radial = std::sin(polar), vertical = std::cos(polar);
    rings.push_back({0.5f * radial, 0.5f * vertical, radial, vertical});
  }
  Revolve(mesh, rings, res.around);
  Finish(mesh, -0.5f, 0.5f);
  return mesh;
}

MeshData Capsule(const Resolution& res) {
  MeshData mesh;
  std::vector<Ring> rings;
  // Bottom cap, from its pole up to the equator at y = -0.5.
  const auto capRings = static_cast<float>(res.capRings);
  for (int i = 0; i <= res.capRings; ++i) {
    float a = glm::half_pi<float>() * static_cast<float>(i) / capRings;  // 0 at the pole
    rings.push_back({0.5f * std::sin(a), -0.5f - 0.5f * std::cos(a), std::sin(a), -std::cos(a)});
  }
  // Top cap, from its equator at y = 0.5 up to the pole; the straight side
  // runs between the two equators.
  for (int i = res.capRings; i >= 0; --i) {
    float a = glm::half_pi<float>() * static_cast<float>(i) / capRings;
    rings.push_back({0.5f * std::sin(a), 0.5f + 0.5f * std::cos(a), std::sin(a), std::cos(a)});
  }
  Revolve(mesh, rings, res.around);
  Finish(mesh, -1.0f, 1.0f);
  return mesh;
}

MeshData Cylinder(const Resolution& res) {
  MeshData mesh;
  Revolve(mesh, {{0.5f, -1, 1, 0}, {0.5f, 1, 1, 0}}, res.around);
  Disc(mesh, 1, 1, res.around);
  Disc(mesh, -1, -1, res.around);
  Finish(mesh, -1.0f, 1.0f);
  return mesh;
}

MeshData Cone(const Resolution& res) {
  MeshData mesh;
  // The slant's normal: 2 up for every 0.5 in.
  const float radial = 2.0f / std::sqrt(4.25f), up = 0.5f / std::sqrt(4.25f);
  Revolve(mesh, {{0.5f, -1, radial, up}, {0.0f, 1, radial, up}}, res.around);
  Disc(mesh, -1, -1, res.around);
  Finish(mesh, -1.0f, 1.0f);
  return mesh;
}

MeshData Plane() {
  MeshData mesh;
  glm::vec3 up(0, 1, 0);
  std::uint16_t a = Add(mesh, {-0.5f, 0, -0.5f}, up, 0);
  std::uint16_t b = Add(mesh, {-0.5f, 0, 0.5f}, up, 1);
  std::uint16_t c = Add(mesh, {0.5f, 0, 0.5f}, up, 1);
  std::uint16_t d = Add(mesh, {0.5f, 0, -0.5f}, up, 0);
  Quad(mesh, a, b, c, d);
  Finish(mesh, 0, 0);
  return mesh;
}

}  // namespace

MeshData BuildMesh(MeshKind kind, MeshDetail detail) {
  bool low = detail == MeshDetail::Low;
  switch (kind) {
    case MeshKind::Box:
      return Box();
    case MeshKind::Sphere:
      return Sphere(low ? LOW_SPHERE : FULL);
    case MeshKind::Capsule:
      return Capsule(low ? LOW_CAPSULE : FULL);
    case MeshKind::Cylinder:
      return Cylinder(low ? LOW_CAPSULE : FULL);
    case MeshKind::Plane:
      return Plane();
    case MeshKind::Cone:
      return Cone(low ? LOW_CAPSULE : FULL);
    case MeshKind::None:
      break;
  }
  return {};
}

}  // namespace platform::gl
