/*
 * Exposes the private target handle to field visitors under "_target".
 */
#include "core/target_manager.h"

namespace Hypercasual::Core {

void TargetManager::Describe(platform::FieldVisitor& v) { platform::VisitField(v, "_target", _target); }

}  // namespace Hypercasual::Core
