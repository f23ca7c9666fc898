// Scatters copies of a template at random inside a box around its object.
#pragma once

#include <glm/vec3.hpp>

#include "generation/generation_interfaces.h"
#include "platform/scene/component.h"
#include "platform/scene/fields.h"

namespace Hypercasual::Core {

class TemplateBoundedFieldInstantiator final : public platform::Component {
 public:
  // A box by its centre and size, world units.
  struct Bounds final : platform::Serializable {
    glm::vec3 center{0, 0, 0};
    glm::vec3 size{50, 50, 50};

    Bounds() = default;
    Bounds(const glm::vec3& c, const glm::vec3& s) : center(c), size(s) {}
    glm::vec3 Min() const { return center - size * 0.5f; }
    glm::vec3 Max() const { return center + size * 0.5f; }
    void Describe(platform::FieldVisitor& visitor) override;
  };

  SceneObjectHandle templateObject;  // what to scatter; none by default
  // Relative to the object's position; neither turned nor scaled with it.
  Bounds bounds;
  int quantity = 10000;

  // Destroys every child (last to first), then makes `quantity` copies as
  // children, each at a point drawn uniformly in the box, with no rotation.
  void Instantiate();

  void Describe(platform::FieldVisitor& visitor) override;
};

}  // namespace Hypercasual::Core
