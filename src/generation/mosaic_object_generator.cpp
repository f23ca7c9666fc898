/*
 * Lays out a picture as a grid of template copies. Generate first settles the source, where a set
 * sprite takes precedence over the texture, then instantiates a copy for each pixel that is not
 * fully transparent, passes it to the collector and raises the event. Clear keeps no record of the
 * build and works from the object's children instead.
 */
#include "generation/mosaic_object_generator.h"

#include "platform/log.h"
#include "platform/not_implemented.h"
#include "platform/scene/world.h"

namespace Hypercasual::Core {

void MosaicObjectGeneratorPositioner::Initialize(MosaicObjectGenerator& generator) { _generator = &generator; }

// The copy shares spritePicture, so the copied texture handle still has an owner behind it.
// Listeners of onTemplateGenerated are not carried over.
MosaicObjectGenerator::MosaicObjectGenerator(const MosaicObjectGenerator& other)
    : Generator(other),
      texture(other.texture),
      sprite(other.sprite),
      templateObject(other.templateObject),
      objectSpacing(other.objectSpacing),
      spritePicture(other.spritePicture) {}

void MosaicObjectGenerator::Generate() {
  if (platform::Sprite* cut = sprite.Get()) {
    auto made = std::make_shared<platform::PictureAsset>();
    made->picture = cut->ReadPixels();
    // spritePicture owns the cut pixels and texture merely points at them. Each build cuts afresh
    // and lets go of this generator's hold on the earlier picture.
    spritePicture = std::move(made);
    texture = spritePicture.get();
  }
  if (!texture) {
    platform::Log::Error(Owner().Path() + ": MosaicObjectGenerator has no picture to build", this);
    return;
  }
  if (!templateObject) {
    platform::Log::Error(Owner().Path() + ": MosaicObjectGenerator has no template to copy", this);
    return;
  }
  // Held for the build: a listener may change the fields.
  std::shared_ptr<platform::PictureAsset> keep = spritePicture;
  const platform::Picture& picture = texture->picture;
  const platform::SceneObject& original = *templateObject;
  // Read once, so a listener that moves the generator during the build does not skew the grid.
  const glm::vec3 origin = GetTransform().Position();
  const glm::quat noRotation(1, 0, 0, 0);
  const float spacing = objectSpacing;

  // For a picture 3 rows high with spacing 5, r = 0 reads stored row 2 and sits at the origin's z,
  // while r = 2 reads stored row 0 and sits 10 further on.
  for (int r = 0; r < picture.height; ++r) {
    // Pictures keep their rows from the top.
    const std::uint8_t* row =
        picture.rgba.data() + static_cast<std::size_t>(picture.height - 1 - r) * picture.width * 4;
    for (int c = 0; c < picture.width; ++c) {
      const std::uint8_t* px = row + static_cast<std::size_t>(c) * 4;
      // A skipped pixel leaves a gap, because positions come from the column index and not from a
      // count of copies. An alpha of 1 still gets a copy.
      if (px[3] == 0) continue;
      glm::vec3 at(origin.x + spacing * static_cast<float>(c), origin.y, origin.z + spacing * static_cast<float>(r));
      platform::SceneObject& copy = platform::World::Current().Instantiate(original, at, noRotation, &Owner());
      if (collector) collector->Collect(copy);
      onTemplateGenerated.Invoke(glm::u8vec4(px[0], px[1], px[2], px[3]), copy);
    }
  }
}

SceneObjectHandle MosaicObjectGenerator::Generate(SceneObjectHandle entity) {
  (void)entity;
  throw platform::NotImplementedError();
}

void MosaicObjectGenerator::ResetPosition() { throw platform::NotImplementedError(); }

void MosaicObjectGenerator::Clear() {
  platform::SceneObject& self = Owner();
  // Counting down keeps each index valid even if destroying a child shortens the list, and the
  // test before the decrement ends the loop properly at zero for an unsigned index.
  for (std::size_t i = self.ChildCount(); i-- > 0;) platform::Destroy(self.Child(i));
}

void MosaicObjectGenerator::Describe(platform::FieldVisitor& visitor) {
  Generator::Describe(visitor);
  platform::VisitField(visitor, "texture", texture);
  platform::VisitField(visitor, "sprite", sprite);
  platform::VisitCopiedField(visitor, "template", templateObject);
  platform::VisitField(visitor, "objectSpacing", objectSpacing);
}

}  // namespace Hypercasual::Core
