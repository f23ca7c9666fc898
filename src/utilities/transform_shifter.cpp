/*
 * Draws random amounts from authored ranges and adds them to a transform's position, rotation or
 * scale. The work sits in three free functions, so the single shifters and the combined one share
 * the same steps. OnFirstFrame() in the base decides whether to call the virtual Shift() and
 * whether the component then goes away. Shifts build on the transform's current state, so calling
 * Shift() again adds a further offset instead of replacing the last one.
 */
#include "utilities/transform_shifter.h"

#include "platform/scene/world.h"

namespace {

const platform::EnumNames SPACE_NAMES{
    {"World", "Self"}, {static_cast<int>(platform::Space::World), static_cast<int>(platform::Space::Self)}};

void ShiftPosition(platform::Transform& transform, const RangeVector3& range, bool local) {
  const glm::vec3 offset = range.GetRandom();
  if (local) {
    transform.SetLocalPosition(transform.LocalPosition() + offset);
  } else {
    transform.SetPosition(transform.Position() + offset);
  }
}

void ShiftRotation(platform::Transform& transform, const RangeVector3& range, platform::Space space) {
  transform.Rotate(range.GetRandom(), space);
}

// A single draw keeps the axes in step but gives them equal amounts only if Min and Max are equal
// across axes: Min (0, 0, 0) and Max (0.2, 0.4, 0) at t = 0.5 add (0.1, 0.2, 0).
void ShiftScale(platform::Transform& transform, const RangeVector3& range, bool uniformScaling) {
  const glm::vec3 added = uniformScaling ? range.GetRandomPointOnLine() : range.GetRandom();
  transform.SetLocalScale(transform.LocalScale() + added);
}

}  // namespace

void TransformShifter::OnFirstFrame() {
  // Leaves before the removal below, so a component with shiftOnStart off stays for outside calls
  // even when autoDestroyOnshift is set.
  if (!shiftOnStart) return;
  Shift();
  if (autoDestroyOnshift) platform::Destroy(*this);
}

void TransformShifter::Describe(platform::FieldVisitor& v) {
  platform::VisitField(v, "shiftOnStart", shiftOnStart);
  platform::VisitField(v, "autoDestroyOnshift", autoDestroyOnshift);
}

void TransformPositionShifter::Shift() { ShiftPosition(GetTransform(), range, local); }

void TransformPositionShifter::Describe(platform::FieldVisitor& v) {
  TransformShifter::Describe(v);
  platform::VisitField(v, "range", range);
  platform::VisitField(v, "local", local);
}

void TransformRotationShifter::Shift() { ShiftRotation(GetTransform(), range, space); }

void TransformRotationShifter::Describe(platform::FieldVisitor& v) {
  TransformShifter::Describe(v);
  platform::VisitField(v, "range", range);
  platform::VisitEnumField(v, "space", space, SPACE_NAMES);
}

void TransformScaleShifter::Shift() { ShiftScale(GetTransform(), range, uniformScaling); }

void TransformScaleShifter::Describe(platform::FieldVisitor& v) {
  TransformShifter::Describe(v);
  platform::VisitField(v, "range", range);
  platform::VisitField(v, "uniformScaling", uniformScaling);
}

// All steps draw from the one shared generator, so changing their order changes the result for a
// given seed.
void TransformPRSShifter::Shift() {
  platform::Transform& transform = GetTransform();
  ShiftPosition(transform, positionRange, local);
  ShiftRotation(transform, rotationRange, space);
  ShiftScale(transform, localScaleRange, uniformScaling);
}

void TransformPRSShifter::Describe(platform::FieldVisitor& v) {
  TransformShifter::Describe(v);
  platform::VisitField(v, "positionRange", positionRange);
  platform::VisitField(v, "rotationRange", rotationRange);
  platform::VisitField(v, "localScaleRange", localScaleRange);
  platform::VisitField(v, "local", local);
  platform::VisitEnumField(v, "space", space, SPACE_NAMES);
  platform::VisitField(v, "uniformScaling", uniformScaling);
}
