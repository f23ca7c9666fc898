// The base of the level progress sliders: each slider starts afresh on every
// level init while it is enabled.
#pragma once

#include "platform/event.h"
#include "platform/scene/component.h"

namespace Hypercasual::Core {

class ProgressSliderBase : public platform::Component {
 public:
  // Run on every OnLevelInit while enabled. Does nothing here.
  virtual void Initialize() {}

 protected:
  ProgressSliderBase() = default;
  ProgressSliderBase(const ProgressSliderBase&) = default;

  void OnEnabled() override;
  void OnDisabled() override;

 private:
  platform::Subscriptions whileEnabled_;
};

}  // namespace Hypercasual::Core
