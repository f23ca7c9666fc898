// The procedural meshes: documented sizes, outward winding (the renderer
// culls back faces, so a face wound the wrong way vanishes), heights.
#include "platform/render/gl/mesh_data.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <glm/geometric.hpp>

namespace platform::gl {
namespace {

struct Shape {
  MeshKind kind;
  glm::vec3 low, high;  // documented extent
};

const Shape SHAPES[] = {
    {MeshKind::Box, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
    {MeshKind::Sphere, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
    {MeshKind::Capsule, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
    {MeshKind::Cylinder, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
    {MeshKind::Plane, {-0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}},
    {MeshKind::Cone, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
};

TEST(MeshDataTest, EveryShapeHasItsSizeFacesOutwardAndBlendsFromBottomToTop) {
  for (MeshDetail detail : {MeshDetail::Full, MeshDetail::Low}) {
    for (const Shape& shape : SHAPES) {
      SCOPED_TRACE(static_cast<int>(shape.kind) * 10 + static_cast<int>(detail));
      MeshData mesh = BuildMesh(shape.kind, detail);
      ASSERT_FALSE(mesh.indices.empty());
      ASSERT_EQ(mesh.indices.size() % 3, 0u);
      glm::vec3 low(1e9f), high(-1e9f);
      for (const MeshVertex& v : mesh.vertices) {
        low = glm::min(low, v.position);
        high = glm::max(high, v.position);
        EXPECT_NEAR(glm::length(v.normal), 1, 1e-4f);
        EXPECT_GE(glm::length(v.position), 0.0f);
        EXPECT_LE(glm::length(v.position), mesh.boundingRadius + 1e-5f);
      }
      // Few segments around cut a little off the round sides, never more.
      float slack = detail == MeshDetail::Low ? 0.07f : 1e-4f;
      for (int axis = 0; axis < 3; ++axis) {
        EXPECT_GE(low[axis], shape.low[axis] - 1e-4f) << "axis " << axis;
        EXPECT_LE(low[axis], shape.low[axis] + slack) << "axis " << axis;
        EXPECT_LE(high[axis], shape.high[axis] + 1e-4f) << "axis " << axis;
        EXPECT_GE(high[axis], shape.high[axis] - slack) << "axis " << axis;
      }
      int faces = 0;
      for (std::size_t i = 0; i < mesh.indices.size(); i += 3) {
        ASSERT_LT(mesh.indices[i + 2], mesh.vertices.size());
        const MeshVertex& a = mesh.vertices[mesh.indices[i]];
        const MeshVertex& b = mesh.vertices[mesh.indices[i + 1]];
        const MeshVertex& c = mesh.vertices[mesh.indices[i + 2]];
        glm::vec3 face = glm::cross(b.position - a.position, c.position - a.position);
        if (glm::length(face) < 1e-7f) continue;  // the collapsed ring at a pole
        ++faces;
        EXPECT_GT(glm::dot(face, a.normal + b.normal + c.normal), 0) << "triangle " << i / 3 << " faces inwards";
        // Convex shapes around the origin (and the plane's up face) face away from the centre.
        glm::vec3 centre = (a.position + b.position + c.position) / 3.0f;
        if (shape.kind != MeshKind::Plane) {
          EXPECT_GT(glm::dot(face, centre), 0);
        }
      }
      EXPECT_GT(faces, 0);
      // The gradient runs from the bottom (0) to the top (1); the plane's from -z to +z.
      for (const MeshVertex& v : mesh.vertices) {
        float expected = shape.kind == MeshKind::Plane ? v.position.z + 0.5f
                                                       : (v.position.y - shape.low.y) / (shape.high.y - shape.low.y);
        EXPECT_NEAR(v.height, expected, 1e-4f);
      }
    }
  }
  EXPECT_TRUE(BuildMesh(MeshKind::None).vertices.empty());
}

TEST(MeshDataTest, LowDetailSpendsFewerTrianglesOnRoundShapes) {
  for (MeshKind kind : {MeshKind::Sphere, MeshKind::Capsule}) {
    EXPECT_LT(BuildMesh(kind, MeshDetail::Low).indices.size() * 2, BuildMesh(kind, MeshDetail::Full).indices.size());
  }
}

}  // namespace
}  // namespace platform::gl
