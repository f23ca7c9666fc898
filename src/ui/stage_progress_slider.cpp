/*
 * Turns progress into whole percent, divides it by the percent per stage and animates that many
 * marks to full. SetStages stores the count before Initialize trims the mark list to it, then
 * applies the kept progress again so that completed stages refill.
 */
#include "ui/stage_progress_slider.h"

#include <algorithm>
#include <cmath>

namespace Hypercasual::Core {

void StageProgressSlider::SetFill(float value) {
  // nearbyint in the default rounding mode: halves go to the even neighbour (0.125 -> 12).
  fill = static_cast<int>(std::nearbyint(std::clamp(value, 0.0f, 1.0f) * 100.0f));
  OnProgressChanged();
}

int StageProgressSlider::GetFillStep() const { return stagesCount > 0 ? 100 / stagesCount : 0; }

void StageProgressSlider::OnProgressChanged() {
  int step = GetFillStep();
  // With 3 stages the step is 33: fill 50 completes one stage, 66 two and 99 all three. The
  // quotient can exceed the number of marks, so the loop runs over the marks.
  int completed = step > 0 ? fill / step : 0;
  if (completed < 1) return;
  for (std::size_t i = 0; i < indicators.size(); ++i) {
    if (static_cast<int>(i) < completed && indicators[i]) indicators[i]->UpdateFillValue(1, markFillTime);
  }
}

void StageProgressSlider::Initialize() {
  std::vector<StageIndicatorBehaviour*> found = Owner().GetComponentsInChildren<StageIndicatorBehaviour>(true);
  // Stable: marks at the same x keep their hierarchy order.
  std::stable_sort(found.begin(), found.end(), [](StageIndicatorBehaviour* a, StageIndicatorBehaviour* b) {
    return a->GetTransform().Position().x < b->GetTransform().Position().x;
  });
  indicators.assign(found.begin(), found.end());
  // Runs backwards because erase shifts the later entries, which have been handled by then.
  for (int i = static_cast<int>(indicators.size()) - 1; i >= 0; --i) {
    StageIndicatorBehaviour& mark = *indicators[i];
    if (i < stagesCount) {
      if (!mark.Owner().ActiveSelf()) mark.Owner().SetActive(true);
      mark.UpdateFillValue(0, markFillTime);
    } else {
      // The hidden mark leaves the list but stays under the slider, so a later Initialize with a
      // larger count brings it back.
      mark.Owner().SetActive(false);
      indicators.erase(indicators.begin() + i);
    }
  }
}

void StageProgressSlider::SetStages(int newStagesCount) {
  stagesCount = newStagesCount;
  Initialize();
  OnProgressChanged();
}

void StageProgressSlider::Describe(platform::FieldVisitor& visitor) {
  platform::VisitField(visitor, "stagesCount", stagesCount);
  platform::VisitField(visitor, "markFillTime", markFillTime);
}

}  // namespace Hypercasual::Core
