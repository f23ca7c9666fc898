// Names the camera in use, for code that converts between world and screen
// positions (pop-ups, reward bursts).
#pragma once

#include "core/scene_singleton.h"
#include "platform/render/camera.h"

namespace Hypercasual::Core {

class CameraManager : public SceneSingleton<CameraManager> {
 public:
  platform::Handle<platform::Camera> ActiveCamera;  // set in the scene

  void Describe(platform::FieldVisitor& v) override;
};

}  // namespace Hypercasual::Core
