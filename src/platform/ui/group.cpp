/*
 * Describes the group's alpha and pointer switch as named fields.
 */
#include "platform/ui/group.h"

namespace platform::ui {

void Group::Describe(FieldVisitor& visitor) {
  VisitField(visitor, "alpha", alpha);
  VisitField(visitor, "blocksPointer", blocksPointer);
}

}  // namespace platform::ui
