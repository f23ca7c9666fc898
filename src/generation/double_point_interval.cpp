/*
 * Works out a scene object's pivot, beginning and ending points and measures between them.
 * IntervalOf returns the interval stated by the object's component when that is complete;
 * otherwise it builds one from the object, and that constructor runs Initialize to search the
 * direct children by name. The measuring methods read positions through the handles at each call,
 * so the points they use must be present by then.
 */
#include "generation/double_point_interval.h"

#include <cctype>
#include <glm/geometric.hpp>
#include <string>
#include <string_view>

#include "platform/log.h"

namespace Hypercasual::Core {

namespace {

// The casts to unsigned char matter because isspace and tolower are undefined for negative char
// values. " Start " becomes "start", and a blank name ends up empty.
std::string TrimmedLower(std::string_view name) {
  auto space = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
  while (!name.empty() && space(name.front())) name.remove_prefix(1);
  while (!name.empty() && space(name.back())) name.remove_suffix(1);
  std::string lower(name);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower;
}

glm::vec3 PositionOf(const SceneObjectHandle& point) { return point->GetTransform().Position(); }

}  // namespace

DoublePointInterval::DoublePointInterval(platform::SceneObject& pivot) : Pivot(&pivot) { Initialize(); }

DoublePointInterval::DoublePointInterval(platform::SceneObject& pivot, platform::SceneObject& beginning,
                                         platform::SceneObject& ending)
    : Pivot(&pivot), Beginning(&beginning), Ending(&ending) {}

void DoublePointInterval::Initialize() {
  // With just one marker set the search still runs, and a matching child replaces that marker.
  if (!Pivot || (Beginning && Ending)) return;
  platform::SceneObject& pivot = *Pivot;
  for (std::size_t i = 0; i < pivot.ChildCount(); ++i) {
    platform::SceneObject& child = pivot.Child(i);
    std::string name = TrimmedLower(child.Name());
    if (name == DEFAULT_BEGINNING_POINT_NAME_LOWERCASE || name == DEFAULT_BEGINNING_POINT_NAME_LOWERCASE_ALTERNATIVE) {
      Beginning = &child;
    } else if (name == DEFAULT_ENDING_POINT_NAME_LOWERCASE || name == DEFAULT_ENDING_POINT_NAME_LOWERCASE_ALTERNATIVE) {
      Ending = &child;
    }
  }
  // Falling back to the pivot makes the matching vector zero; with neither marker found, Distance
  // is 0 as well.
  if (!Beginning) Beginning = Pivot;
  if (!Ending) Ending = Pivot;
}

glm::vec3 DoublePointInterval::VectorFromBeginningToPivot() const { return PositionOf(Pivot) - PositionOf(Beginning); }

glm::vec3 DoublePointInterval::VectorFromPivotToEnding() const { return PositionOf(Ending) - PositionOf(Pivot); }

// Straight line, not the path through the pivot: beginning (0,0,0), pivot (0,3,0) and ending
// (4,3,0) give 5, not 7.
float DoublePointInterval::Distance() const { return glm::length(PositionOf(Ending) - PositionOf(Beginning)); }

void DoublePointInterval::Describe(platform::FieldVisitor& visitor) {
  platform::VisitField(visitor, "Pivot", Pivot);
  platform::VisitField(visitor, "Beginning", Beginning);
  platform::VisitField(visitor, "Ending", Ending);
}

DoublePointInterval IntervalOf(platform::SceneObject& object) {
  if (auto* stated = object.GetComponent<DoublePointIntervalComponent>()) {
    const DoublePointInterval& interval = stated->Interval();
    if (interval.Complete()) return interval;
    platform::Log::Warning(
        object.Path() + ": DoublePointIntervalComponent does not state all three points; placing by marker names",
        &object);
  }
  return DoublePointInterval(object);
}

}  // namespace Hypercasual::Core
