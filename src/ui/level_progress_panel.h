// The play screen's progress display: the current and the next level number
// and one progress slider of three kinds, chosen in the scene. It follows
// the level tracker's progress and level number by itself. Two developer
// buttons jump to the previous or next level; their clicks count only in
// development builds.
#pragma once

#include "platform/color.h"
#include "platform/event.h"
#include "platform/scene/component.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "ui/fill_progress_slider.h"
#include "ui/race_progress_slider.h"
#include "ui/stage_progress_slider.h"

namespace Hypercasual::Core {

class LevelProgressPanel : public platform::Component {
 public:
  enum class ProgressSliderType { Stage = 0, Fill = 1, Race = 2 };
  static const platform::EnumNames PROGRESS_SLIDER_TYPE_NAMES;

  // The progress panel of the scene: the last one created; null once it is destroyed.
  static LevelProgressPanel* Instance();

  ProgressSliderType progressSliderType = ProgressSliderType::Stage;  // only this slider is switched on
  platform::Handle<StageProgressSlider> stageProgressSlider;
  platform::Handle<FillProgressSlider> fillProgressSlider;
  platform::Handle<RaceProgressSlider> raceProgressSlider;
  platform::Handle<platform::ui::Label> currentLevelIndicator;  // the level number
  platform::Handle<platform::ui::Label> nextLevelIndicator;     // the level number + 1
  platform::Handle<platform::ui::Button> previousLevelButtonDEBUG;
  platform::Handle<platform::ui::Button> nextLevelButtonDEBUG;

  ProgressSliderType _ProgressSliderType() const { return progressSliderType; }
  // The chosen slider's fill: 0..1 for the fill and race sliders, whole
  // percent 0..100 for the stage slider.
  float Fill() const;
  // 0..1, handed to the chosen slider.
  void SetFill(float value);

  // Only when the slider type is Race.
  void RegisterRaceIndicator(int playerIndex, const platform::Color& playerColor, float progress);
  // Whatever the type: with another slider than the race slider no racer
  // exists and the move is refused.
  void UpdateRaceIndicatorProgress(int playerIndex, float progress);

  void Describe(platform::FieldVisitor& visitor) override;

 protected:
  void OnCreated() override;
  void OnEnabled() override;
  void OnDisabled() override;

 private:
  void FillFromLevelManager();
  void ResetIndicators();
  void OnNextLevelClick();
  void OnPreviousLevelClick();

  platform::Subscriptions subscriptions_;  // while enabled
};

}  // namespace Hypercasual::Core
