/*
 * Uses the completion image's enabled flag as the record that a fill has begun. OnEnabled clears
 * both the flag and the fill amount, UpdateFillValue sets the flag before it animates, and
 * IsComplete reads it back.
 */
#include "ui/stage_indicator_behaviour.h"

#include "platform/tween/tweens.h"

namespace Hypercasual::Core {

void StageIndicatorBehaviour::OnEnabled() {
  if (!stageCompletionMark) return;
  stageCompletionMark->SetFillAmount(0);
  stageCompletionMark->SetEnabled(false);
}

bool StageIndicatorBehaviour::IsComplete() const { return stageCompletionMark && stageCompletionMark->Enabled(); }

void StageIndicatorBehaviour::UpdateFillValue(float fillValue, float timeToFill) {
  if (!stageCompletionMark) return;
  platform::ui::Image* mark = stageCompletionMark.Get();
  if (!mark->Enabled()) mark->SetEnabled(true);
  // The getter supplies the amount shown, so a fill to 1 that begins at 0.4 carries on from there.
  platform::Tweens::To([mark] { return mark->FillAmount(); }, [mark](float amount) { mark->SetFillAmount(amount); },
                       fillValue, timeToFill)
      .SetTarget(*mark);
}

void StageIndicatorBehaviour::Describe(platform::FieldVisitor& visitor) {
  platform::VisitField(visitor, "stageBackGround", stageBackGround);
  platform::VisitField(visitor, "stageCompletionMark", stageCompletionMark);
}

}  // namespace Hypercasual::Core
