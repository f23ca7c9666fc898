#include "ui/progress_slider_base.h"

#include "core/level_manager.h"

namespace Hypercasual::Core {

void ProgressSliderBase::OnEnabled() {
  // Through the virtual call, so the event reaches the slider's own Initialize.
  if (LevelManager* levels = LevelManager::Instance()) {
    levels->OnLevelInit.Subscribe(this, &ProgressSliderBase::Initialize);
  }
}

void ProgressSliderBase::OnDisabled() {
  if (LevelManager* levels = LevelManager::Instance()) {
    levels->OnLevelInit.Unsubscribe(this, &ProgressSliderBase::Initialize);
  }
}

}  // namespace Hypercasual::Core
