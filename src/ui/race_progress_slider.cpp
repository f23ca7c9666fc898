/*
 * Keeps a list of marks in which a racer's index is the mark's position. Each level init rebuilds
 * the list from the marks under the slider and hides them; RegisterIndicator then takes an
 * existing mark or copies the template when the list is too short. Registration must therefore
 * follow the level init, or the mark is hidden again. Moves go through IndicatorAt, which turns
 * away indices without a mark.
 */
#include "ui/race_progress_slider.h"

#include <string>

#include "core/level_manager.h"
#include "platform/log.h"
#include "platform/scene/world.h"

namespace Hypercasual::Core {

void RaceProgressSlider::OnFirstFrame() {
  // On top of the base's subscription while enabled; Initialize is
  // idempotent, so running twice per level init does no harm.
  if (LevelManager* levels = LevelManager::Instance()) {
    fromFirstFrame_ = {
        levels->OnLevelInit.Connect(static_cast<ProgressSliderBase*>(this), &ProgressSliderBase::Initialize)};
  }
}

// This connection is separate from the base's, which ends on disabling; it lasts through disabling
// and is dropped only here.
void RaceProgressSlider::OnDestroyed() { fromFirstFrame_.Clear(); }

void RaceProgressSlider::Initialize() {
  if (finishLine) finishLine->SetActive(finishLineEnabled);
  indicators.clear();
  // Passing true includes the inactive marks. The loop below hides them all, so without it the
  // next level init would miss them and registration would keep making new copies.
  for (RaceIndicatorBehaviour* indicator : Owner().GetComponentsInChildren<RaceIndicatorBehaviour>(true)) {
    indicators.emplace_back(indicator);
  }
  for (auto it = indicators.rbegin(); it != indicators.rend(); ++it) {
    RaceIndicatorBehaviour& indicator = **it;
    indicator.Owner().SetActive(false);
    indicator.SetColor(defaultColor);
    indicator.SetPosition({0, 0});
  }
}

void RaceProgressSlider::RegisterIndicator(int playerIndex, const platform::Color& playerColor, float progress) {
  // With three marks, index 1 reuses the second one, while index 3 goes on to make a copy. A
  // negative index also enters here and is refused by IndicatorAt.
  if (playerIndex < static_cast<int>(indicators.size())) {
    RaceIndicatorBehaviour* indicator = IndicatorAt(playerIndex, "RegisterIndicator");
    if (!indicator) return;
    indicator->SetColorAndPosition(playerColor, GetPositionFromProgress(progress));
    indicator->Owner().SetActive(true);
    return;
  }
  if (!indicatorTemplate || !indicatorsParent) {
    platform::Log::Error(Owner().Path() + ": RaceProgressSlider needs an indicatorTemplate and an indicatorsParent",
                         this);
    return;
  }
  platform::SceneObject& copy = platform::Instantiate(*indicatorTemplate, &indicatorsParent->Owner());
  auto* indicator = copy.GetComponent<RaceIndicatorBehaviour>();
  if (!indicator) {
    platform::Log::Error(
        Owner().Path() + ": indicatorTemplate " + indicatorTemplate->Name() + " has no RaceIndicatorBehaviour", this);
    // The copy already hangs under the parent, so it is removed again rather than left there as a
    // stray object.
    platform::Destroy(copy);
    return;
  }
  indicator->SetColorAndPosition(playerColor, GetPositionFromProgress(progress));
  // The next free index, which is playerIndex only when racers come in order.
  indicators.emplace_back(indicator);
}

void RaceProgressSlider::UpdateIndicatorProgress(int playerIndex, float progress) {
  if (RaceIndicatorBehaviour* indicator = IndicatorAt(playerIndex, "UpdateIndicatorProgress")) {
    indicator->SetPosition(GetPositionFromProgress(progress));
  }
}

RaceIndicatorBehaviour* RaceProgressSlider::IndicatorAt(int playerIndex, const char* operation) {
  // The last test catches a mark destroyed since the list was built: its handle is then empty
  // although the index is in range.
  if (playerIndex >= 0 && playerIndex < static_cast<int>(indicators.size()) && indicators[playerIndex]) {
    return indicators[playerIndex].Get();
  }
  // Both operations share this flag and Initialize does not reset it, so a slider reports one
  // refusal in its whole life.
  if (!refusalReported_) {
    refusalReported_ = true;
    platform::Log::Error(Owner().Path() + ": RaceProgressSlider." + operation + " refused racer " +
                             std::to_string(playerIndex) + ": " + std::to_string(indicators.size()) +
                             " registered (further refusals are not reported)",
                         this);
  }
  return nullptr;
}

glm::vec2 RaceProgressSlider::GetPositionFromProgress(float progress) const {
  // With a track 400 wide, progress 0.25 gives x = 100. Without a parent the width is 0 and every
  // mark sits at the start.
  float width = indicatorsParent ? indicatorsParent->SizeDelta().x : 0.0f;
  return {width * progress, 0};
}

void RaceProgressSlider::Describe(platform::FieldVisitor& visitor) {
  platform::VisitCopiedField(visitor, "indicatorTemplate", indicatorTemplate, &indicatorsParent);
  platform::VisitField(visitor, "indicatorsParent", indicatorsParent);
  platform::VisitField(visitor, "defaultColor", defaultColor);
  platform::VisitField(visitor, "finishLineEnabled", finishLineEnabled);
  platform::VisitField(visitor, "finishLine", finishLine);
}

}  // namespace Hypercasual::Core
