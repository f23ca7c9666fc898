#include "ui/progress_slider_base.h"

#include "core/level_manager.h"

namespace Hypercasual::Core {

void ProgressSliderBase::OnEnabled() {
  // Through the virtual call, so the event reaches the slider's own Initialize.
  if (LevelManager* levels = LevelManager::Instance()) {
    whileEnabled_ = {levels->OnLevelInit.Connect(this, &ProgressSliderBase::Initialize)};
  }
}

void ProgressSliderBase::OnDisabled() { whileEnabled_.Clear(); }

}  // namespace Hypercasual::Core
