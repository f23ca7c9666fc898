// Renderers: components that put something on screen with a material.
//
// A renderer references a shared material (usually an asset that many
// renderers use). Reading GetMaterial() gives the renderer a copy of its own
// on first use and makes that copy its material from then on, so colours
// written through it change this renderer only; SharedMaterial() reaches
// the material as it is (after that first read, the renderer's own copy).
// SetMaterial / SetSharedMaterial point the renderer at a material again and
// drop its own copy.
#pragma once

#include <memory>
#include <vector>

#include "platform/render/material.h"
#include "platform/scene/component.h"

namespace platform {

class Renderer : public Component {
 public:
  bool castShadows = true;  // draws a shadow on the ground under the object

  Renderer() = default;
  // The copy keeps the original's shared material; an own material is copied
  // too, so the two renderers never share it.
  Renderer(const Renderer& other);
  ~Renderer() override;

  // Null when the renderer has no material.
  Material* SharedMaterial() const { return sharedMaterial_.Get(); }
  void SetSharedMaterial(Material* material);
  // This renderer's own material, made from the shared one on first use;
  // null when the renderer has no material at all.
  Material* GetMaterial();
  void SetMaterial(Material* material) { SetSharedMaterial(material); }
  // Whether GetMaterial() has made the renderer a material of its own.
  bool HasOwnMaterial() const { return ownMaterial_ && sharedMaterial_.Get() == ownMaterial_.get(); }

  void Describe(FieldVisitor& v) override;

  // The enabled renderers of the current world, in the order they were enabled.
  static const std::vector<Renderer*>& AllEnabled();

 protected:
  void OnEnabled() override;
  void OnDisabled() override;

 private:
  Handle<Material> sharedMaterial_;
  std::shared_ptr<Material> ownMaterial_;
  bool listed_ = false;
};

// Procedural meshes, one world unit across, centred on the object and scaled
// by its transform: a cube; a sphere of diameter 1; a capsule and a cylinder
// of diameter 1 and height 2 along y; a plane of 1 x 1 in x and z facing +y;
// a cone on a base of diameter 1 at y = -1, its tip at y = +1.
enum class MeshKind { None = 0, Box = 1, Sphere = 2, Capsule = 3, Cylinder = 4, Plane = 5, Cone = 6 };
extern const EnumNames MESH_KIND_NAMES;

class MeshRenderer : public Renderer {
 public:
  MeshKind mesh = MeshKind::Box;

  void Describe(FieldVisitor& v) override;
};

// A character body: the renderer draws a jointed figure posed by the
// animator on its object or the nearest ancestor.
class SkinnedMeshRenderer : public Renderer {};

// Draws the particles of the particle effect on the same object.
class ParticleRenderer : public Renderer {};

}  // namespace platform
