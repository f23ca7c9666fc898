/*
 * Refills a field of scattered copies: Instantiate clears the object's children, then draws
 * offsets inside the box and places one copy at each, added to the object's own position.
 */
#include "generation/template_bounded_field_instantiator.h"

#include "platform/log.h"
#include "platform/random.h"
#include "platform/scene/world.h"

namespace Hypercasual::Core {

void TemplateBoundedFieldInstantiator::Bounds::Describe(platform::FieldVisitor& visitor) {
  platform::VisitField(visitor, "center", center);
  platform::VisitField(visitor, "size", size);
}

void TemplateBoundedFieldInstantiator::Instantiate() {
  platform::SceneObject& self = Owner();
  // Going from the last child down keeps the indices still to visit valid even if a destroyed
  // child leaves the list at once.
  for (std::size_t i = self.ChildCount(); i-- > 0;) platform::Destroy(self.Child(i));
  // With nothing to make, a missing template is no error.
  if (quantity <= 0) return;
  if (!templateObject) {
    platform::Log::Error(self.Path() + ": TemplateBoundedFieldInstantiator has no template to scatter", this);
    return;
  }
  // A centre of 0 and a size of 50 give offsets from -25 to 25.
  const glm::vec3 origin = GetTransform().Position();
  const glm::vec3 min = bounds.Min();
  const glm::vec3 max = bounds.Max();
  const glm::quat noRotation(1, 0, 0, 0);
  for (int i = 0; i < quantity; ++i) {
    float x = platform::Random::Range(min.x, max.x);
    float y = platform::Random::Range(min.y, max.y);
    float z = platform::Random::Range(min.z, max.z);
    platform::World::Current().Instantiate(*templateObject, origin + glm::vec3(x, y, z), noRotation, &self);
  }
}

void TemplateBoundedFieldInstantiator::Describe(platform::FieldVisitor& visitor) {
  platform::VisitCopiedField(visitor, "template", templateObject);
  platform::VisitField(visitor, "bounds", bounds);
  platform::VisitField(visitor, "quantity", quantity);
}

}  // namespace Hypercasual::Core
