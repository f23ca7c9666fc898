// A shared alpha and pointer switch for an object and everything under it.
// Groups nest: alphas multiply, and any group that does not block the
// pointer lets presses fall through its whole subtree.
#pragma once

#include "platform/scene/component.h"

namespace platform::ui {

class Group : public Component {
 public:
  float alpha = 1;            // 0..1, multiplies the alpha of every graphic below
  bool blocksPointer = true;  // false: no graphic below takes the pointer

  void Describe(FieldVisitor& visitor) override;
};

}  // namespace platform::ui
