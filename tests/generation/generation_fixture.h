// Small builders shared by the generation tests: templates with beginning
// and ending markers, and a count of the live scene objects of a world.
#pragma once

#include <glm/vec3.hpp>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"

namespace generation_test {

// A template named `name` with its pivot at `pivot`, and, when given,
// marker children at the given offsets from the pivot.
inline std::unique_ptr<platform::SceneObject> Piece(const std::string& name, glm::vec3 pivot = {0, 0, 0},
                                                    const glm::vec3* beginning = nullptr,
                                                    const glm::vec3* ending = nullptr) {
  auto piece = platform::SceneObject::CreateTemplate(name);
  piece->GetTransform().SetLocalPosition(pivot);
  if (beginning) piece->CreateChild("Beginning").GetTransform().SetLocalPosition(*beginning);
  if (ending) piece->CreateChild("Ending").GetTransform().SetLocalPosition(*ending);
  return piece;
}

// A template whose beginning marker is at `beginning` and ending at `ending`
// (offsets from its pivot at the origin).
inline std::unique_ptr<platform::SceneObject> Track(const std::string& name, glm::vec3 beginning, glm::vec3 ending) {
  return Piece(name, {0, 0, 0}, &beginning, &ending);
}

inline std::size_t CountTree(const platform::SceneObject& object) {
  std::size_t count = 1;
  for (std::size_t i = 0; i < object.ChildCount(); ++i) count += CountTree(object.Child(i));
  return count;
}

// Every scene object of every loaded scene, children included.
inline std::size_t LiveObjects(const platform::World& world) {
  std::size_t count = 0;
  for (platform::Scene* scene : world.Scenes()) {
    for (std::size_t i = 0; i < scene->RootCount(); ++i) count += CountTree(scene->Root(i));
  }
  return count;
}

inline constexpr float FRAME = 1.0f / 60.0f;

}  // namespace generation_test

#include "platform/assets/json_fields.h"

namespace generation_test {

// Sets a component's authored fields as a scene file would.
inline void Author(platform::Component& component, const platform::Json& fields) {
  std::string error;
  bool read = platform::ReadFields(
      fields, [&](platform::FieldVisitor& v) { component.Describe(v); }, "", component.TypeName(), nullptr, {}, error);
  if (!read) throw std::runtime_error(error);
}

}  // namespace generation_test
