/*
 * Exposes the camera reference to field visitors under its own name.
 */
#include "core/camera_manager.h"

namespace Hypercasual::Core {

void CameraManager::Describe(platform::FieldVisitor& v) { platform::VisitField(v, "ActiveCamera", ActiveCamera); }

}  // namespace Hypercasual::Core
