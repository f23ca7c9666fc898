/*
 * Manages which material a renderer uses and keeps the list of enabled renderers. sharedMaterial_
 * names the material in use, while ownMaterial_ keeps a private copy alive; that copy counts only
 * while both refer to the same material.
 */
#include "platform/render/renderer.h"

#include "platform/render/enabled_list.h"

namespace platform {

const EnumNames MESH_KIND_NAMES{{"None", "Box", "Sphere", "Capsule", "Cylinder", "Plane", "Cone"},
                                {0, 1, 2, 3, 4, 5, 6}};

Renderer::Renderer(const Renderer& other)
    : Component(other), castShadows(other.castShadows), sharedMaterial_(other.sharedMaterial_) {
  // The handle copied above would point at the other renderer's own material, so a fresh copy
  // replaces it. listed_ stays false until this renderer is enabled itself.
  if (other.HasOwnMaterial()) {
    ownMaterial_ = std::make_shared<Material>(*other.ownMaterial_);
    sharedMaterial_ = ownMaterial_.get();
  }
}

Renderer::~Renderer() {
  if (listed_) EnabledList<Renderer>::Remove(this);
}

void Renderer::SetSharedMaterial(Material* material) {
  sharedMaterial_ = material;
  // Passing the renderer's own material back keeps it; any other, null included, releases it.
  if (material != ownMaterial_.get()) ownMaterial_.reset();
}

Material* Renderer::GetMaterial() {
  if (HasOwnMaterial()) return ownMaterial_.get();
  Material* shared = sharedMaterial_.Get();
  if (!shared) return nullptr;
  ownMaterial_ = std::make_shared<Material>(*shared);
  ownMaterial_->SetName(shared->Name() + " (Instance)");
  // Later calls now return this same copy until another material is set.
  sharedMaterial_ = ownMaterial_.get();
  return ownMaterial_.get();
}

void Renderer::Describe(FieldVisitor& v) {
  VisitField(v, "sharedMaterial", sharedMaterial_);
  VisitField(v, "castShadows", castShadows);
}

const std::vector<Renderer*>& Renderer::AllEnabled() { return EnabledList<Renderer>::Items(); }

void Renderer::OnEnabled() {
  EnabledList<Renderer>::Add(this);
  listed_ = true;
}

void Renderer::OnDisabled() {
  EnabledList<Renderer>::Remove(this);
  listed_ = false;
}

void MeshRenderer::Describe(FieldVisitor& v) {
  Renderer::Describe(v);
  VisitEnumField(v, "mesh", mesh, MESH_KIND_NAMES);
}

}  // namespace platform
