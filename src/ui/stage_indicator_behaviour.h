// One stage mark of the stage slider: an empty mark with a completion image
// over it whose fill amount shows how complete the stage is.
#pragma once

#include "platform/scene/component.h"
#include "platform/ui/image.h"

namespace Hypercasual::Core {

class StageIndicatorBehaviour : public platform::Component {
 public:
  platform::Handle<platform::ui::Image> stageBackGround;      // the empty mark; scene content only
  platform::Handle<platform::ui::Image> stageCompletionMark;  // fill amount 0..1 shows completion

  // Whether the completion image is enabled (it is from the first fill on,
  // emptied or not).
  bool IsComplete() const;
  // Animates the completion image's fill amount to `fillValue` (0..1) over
  // `timeToFill` seconds. A call does not stop one still running.
  void UpdateFillValue(float fillValue, float timeToFill);

  void Describe(platform::FieldVisitor& visitor) override;

 protected:
  void OnEnabled() override;
};

}  // namespace Hypercasual::Core
