// Builds a small picture out of objects: one copy of a template for every
// visible pixel, on a grid of the ground plane, each announced with its
// pixel's colour so that a listener can paint it.
#pragma once

#include <glm/ext/vector_uint4_sized.hpp>
#include <memory>

#include "generation/collector.h"
#include "generation/generator.h"
#include "platform/assets/asset_database.h"
#include "platform/event.h"
#include "platform/render/sprite.h"

namespace Hypercasual::Core {

class MosaicObjectGenerator;

// MosaicObjectGenerator::MosaicObjectGeneratorPositioner. The mosaic build
// does not use it.
class MosaicObjectGeneratorPositioner final : public IPositioner<platform::Transform*, MosaicObjectGenerator> {
 public:
  void Initialize(MosaicObjectGenerator& generator) override;
  glm::vec3 Place(platform::Transform* data) override {
    (void)data;
    return glm::vec3(0.0f);
  }

 private:
  platform::Handle<MosaicObjectGenerator> _generator;
};

class MosaicObjectGenerator final : public Generator<MosaicObjectGenerator, Collector, MosaicObjectGeneratorPositioner,
                                                     platform::Transform*, SceneObjectHandle> {
 public:
  using MosaicObjectGeneratorPositioner = Hypercasual::Core::MosaicObjectGeneratorPositioner;
  // The pixel's colour (red, green, blue, alpha, 0..255) and the new copy.
  using StrangeEvent = platform::Event<glm::u8vec4, platform::SceneObject&>;

  // The picture to build; replaced by the sprite's rectangle when a sprite is set.
  platform::Handle<platform::PictureAsset> texture;
  // When set, the picture is cut from this rectangle of its texture.
  platform::Handle<platform::Sprite> sprite;
  // Copied once per visible pixel.
  SceneObjectHandle templateObject;
  float objectSpacing = 5;  // grid step, world units
  StrangeEvent onTemplateGenerated;

  MosaicObjectGenerator() = default;
  MosaicObjectGenerator(const MosaicObjectGenerator& other);

  // The mosaic build: row by row from the picture's bottom row up, each row
  // left to right; columns along world x, rows along world z, every copy at
  // the generator's own height. Fully transparent pixels are skipped.
  void Generate();
  // Not supported: throws platform::NotImplementedError.
  SceneObjectHandle Generate(SceneObjectHandle entity) override;
  void ResetPosition() override;
  // Destroys every child of the generator's object, last to first,
  // whoever made it; the collector is not told.
  void Clear() override;
  using Generator::Clear;

  void Describe(platform::FieldVisitor& visitor) override;

 private:
  // The picture made from the sprite, which `texture` then points at.
  std::shared_ptr<platform::PictureAsset> spritePicture;
};

}  // namespace Hypercasual::Core
