// Tags a generated level object with the level number it was built for, so
// that pieces and skin setters inside it choose for that level, not the current one.
#pragma once

#include "platform/scene/component.h"

class LevelInfo : public platform::Component {
 public:
  int Level() const { return level; }
  void SetLevel(int value) { level = value; }

  void Describe(platform::FieldVisitor& visitor) override { platform::VisitField(visitor, "Level", level); }

 private:
  int level = 0;
};
