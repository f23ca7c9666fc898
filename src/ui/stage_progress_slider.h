// The stage slider: a row of stage marks that fill one by one as whole
// stages of the level are done. The marks are the StageIndicatorBehaviours
// under the slider, left to right by world x; marks beyond the stage count
// are hidden.
#pragma once

#include <vector>

#include "platform/scene/component.h"
#include "ui/progress_slider_base.h"
#include "ui/stage_indicator_behaviour.h"

namespace Hypercasual::Core {

class StageProgressSlider final : public ProgressSliderBase {
 public:
  // The stages; 0 or above 100 means no mark ever fills.
  int StagesCount() const { return stagesCount; }
  // The progress in whole percent, 0..100 (not a fraction).
  float Fill() const { return static_cast<float>(fill); }
  // `value` 0..1 (clamped), kept as whole percent, rounding halves to even.
  void SetFill(float value);
  // Fills the marks of every completed stage; never empties one.
  void OnProgressChanged();
  void SetStages(int newStagesCount);
  // Collects the marks again, hides the ones past the stage count and
  // animates the others empty.
  void Initialize() override;

  const std::vector<platform::Handle<StageIndicatorBehaviour>>& Indicators() const { return indicators; }

  void Describe(platform::FieldVisitor& visitor) override;

 private:
  // Percent per stage: 100 / stagesCount, whole; 0 without stages.
  int GetFillStep() const;

  int stagesCount = 3;
  float markFillTime = 0.25f;                                         // seconds of one mark's fill animation
  std::vector<platform::Handle<StageIndicatorBehaviour>> indicators;  // left to right
  int fill = 0;                                                       // whole percent, 0..100
};

}  // namespace Hypercasual::Core
