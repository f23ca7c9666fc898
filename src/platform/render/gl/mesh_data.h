// The procedural meshes the renderer draws, built on the CPU once: the
// shapes of MeshKind (renderer.h) in their documented sizes.
//
// Triangles wind counter-clockwise seen from outside (the cross product of
// their edges points along the outward normal), in the scene's own axes.
#pragma once

#include <cstdint>
#include <glm/vec3.hpp>
#include <vector>

#include "platform/render/renderer.h"

namespace platform::gl {

struct MeshVertex {
  glm::vec3 position;
  glm::vec3 normal;  // unit, outward
  // 0 at the bottom of the shape, 1 at its top (the gradient shader's blend);
  // along +z for the flat plane.
  float height;
};

struct MeshData {
  std::vector<MeshVertex> vertices;
  std::vector<std::uint16_t> indices;  // triangles
  // The sphere around the origin that holds every vertex, for culling.
  float boundingRadius = 0;
};

// Full detail for scenery; Low for the many small body parts of a crowd,
// whose triangles a software rasteriser would otherwise spend its time on.
enum class MeshDetail { Full, Low };

// The mesh of `kind`; empty for MeshKind::None.
MeshData BuildMesh(MeshKind kind, MeshDetail detail = MeshDetail::Full);

}  // namespace platform::gl
