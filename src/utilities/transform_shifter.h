// Transform shifters: components that move, turn or scale their object by a
// random amount drawn from authored ranges on its first frame, and then, by
// default, remove themselves (the object stays). Decorations use them to
// look less regular. Shift() can also be called from outside for as long as
// the component exists.
#pragma once

#include "platform/scene/component.h"
#include "platform/scene/fields.h"
#include "platform/scene/transform.h"
#include "utilities/range.h"

class TransformShifter : public platform::Component {
 public:
  bool shiftOnStart = true;        // shift on the first frame
  bool autoDestroyOnshift = true;  // remove this component after that shift

  virtual void Shift() = 0;

  void Describe(platform::FieldVisitor& v) override;

 protected:
  void OnFirstFrame() override;
};

class TransformPositionShifter : public TransformShifter {
 public:
  RangeVector3 range;  // world units added to the position; default zero
  bool local = true;   // add to the local position, otherwise to the world position

  void Shift() override;
  void Describe(platform::FieldVisitor& v) override;
};

class TransformRotationShifter : public TransformShifter {
 public:
  RangeVector3 range;                             // Euler angles, degrees; default zero
  platform::Space space = platform::Space::Self;  // turn about the object's own axes or the world's

  void Shift() override;
  void Describe(platform::FieldVisitor& v) override;
};

class TransformScaleShifter : public TransformShifter {
 public:
  RangeVector3 range;          // added to the local scale; default zero
  bool uniformScaling = true;  // one draw along Min..Max for all axes, otherwise one draw per axis

  void Shift() override;
  void Describe(platform::FieldVisitor& v) override;
};

// Position, then rotation, then scale, each as its own shifter does it.
class TransformPRSShifter : public TransformShifter {
 public:
  RangeVector3 positionRange;                     // world units; default zero
  RangeVector3 rotationRange;                     // Euler angles, degrees; default zero
  RangeVector3 localScaleRange;                   // added to the local scale; default zero
  bool local = true;                              // position step: local, otherwise world position
  platform::Space space = platform::Space::Self;  // rotation step: own axes or the world's
  bool uniformScaling = true;                     // scale step: one draw for all axes

  void Shift() override;
  void Describe(platform::FieldVisitor& v) override;
};
