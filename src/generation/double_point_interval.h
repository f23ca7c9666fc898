// The three points by which generated pieces chain: the pivot (the piece's
// root), the beginning marker that lands on the previous piece's ending
// marker, and the ending marker where the next piece attaches.
#pragma once

#include <glm/vec3.hpp>
#include <optional>

#include "generation/generation_interfaces.h"
#include "platform/scene/component.h"
#include "platform/scene/fields.h"

namespace Hypercasual::Core {

class DoublePointInterval final : public platform::Serializable {
 public:
  // Markers are found by these names, compared trimmed and in lower case.
  static constexpr const char* DEFAULT_BEGINNING_POINT_NAME = "Beginning";
  static constexpr const char* DEFAULT_ENDING_POINT_NAME = "Ending";

  SceneObjectHandle Pivot;
  SceneObjectHandle Beginning;
  SceneObjectHandle Ending;

  // No pivot: the "no interval" of a component that states none.
  DoublePointInterval() = default;
  // Finds the markers among the pivot's children (Initialize).
  explicit DoublePointInterval(platform::SceneObject& pivot);
  DoublePointInterval(platform::SceneObject& pivot, platform::SceneObject& beginning, platform::SceneObject& ending);

  // With a pivot and without both markers: every direct child of the pivot
  // named "beginning" or "start" becomes Beginning, "ending" or "end"
  // Ending (a later child wins); a point still missing is the pivot.
  void Initialize();

  // All three points present.
  bool Complete() const { return Pivot && Beginning && Ending; }

  // World positions.
  glm::vec3 VectorFromBeginningToPivot() const;
  glm::vec3 VectorFromPivotToEnding() const;
  float Distance() const;

  void Describe(platform::FieldVisitor& visitor) override;

 private:
  static constexpr const char* DEFAULT_BEGINNING_POINT_NAME_LOWERCASE = "beginning";
  static constexpr const char* DEFAULT_BEGINNING_POINT_NAME_LOWERCASE_ALTERNATIVE = "start";
  static constexpr const char* DEFAULT_ENDING_POINT_NAME_LOWERCASE = "ending";
  static constexpr const char* DEFAULT_ENDING_POINT_NAME_LOWERCASE_ALTERNATIVE = "end";
};

// States a template's three points explicitly instead of by marker names.
class DoublePointIntervalComponent final : public platform::Component {
 public:
  const DoublePointInterval& Interval() const { return interval; }
  void SetInterval(const DoublePointInterval& value) { interval = value; }

  void Describe(platform::FieldVisitor& visitor) override { platform::VisitField(visitor, "interval", interval); }

 private:
  // Set in the authoring tools: all three points, inside the template.
  DoublePointInterval interval;
};

// The interval a generated object is placed by: its component's, when that
// states all three points, else the one its marker names give. A component
// with missing points is reported and its object searched by name instead.
DoublePointInterval IntervalOf(platform::SceneObject& object);

}  // namespace Hypercasual::Core
