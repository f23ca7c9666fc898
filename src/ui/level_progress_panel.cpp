/*
 * Shows a level's number and progress by pulling both from the level manager. The event handlers
 * take no values from the events: each asks the manager again, so a repeated event leaves the same
 * display. Creation records the panel for Instance() and switches on the slider chosen in the
 * scene. Enabling fills in the current state and then connects the handlers; disabling drops the
 * connections. Progress passes through SetFill, which hands it to the chosen slider alone.
 */
#include "ui/level_progress_panel.h"

#include <string>

#include "core/level_manager.h"
#include "platform/scene/time.h"
#include "platform/scene/world.h"

namespace Hypercasual::Core {

namespace {

// Kept with the current world rather than in a plain static variable, so the panel is looked up in
// the world that is running.
struct PanelStatics {
  platform::Handle<LevelProgressPanel> instance;
};

PanelStatics& Statics() { return platform::World::Current().Statics<PanelStatics>(); }

// Switches the slider's whole scene object, not just the component; a slider left unset in the
// scene is skipped.
void SetSliderActive(platform::Component* slider, bool active) {
  if (slider) slider->Owner().SetActive(active);
}

}  // namespace

const platform::EnumNames LevelProgressPanel::PROGRESS_SLIDER_TYPE_NAMES{{"Stage", "Fill", "Race"}, {0, 1, 2}};

LevelProgressPanel* LevelProgressPanel::Instance() { return Statics().instance.Get(); }

void LevelProgressPanel::OnCreated() {
  Statics().instance = this;
  bool stage = progressSliderType == ProgressSliderType::Stage;
  bool fill = progressSliderType == ProgressSliderType::Fill;
  bool race = progressSliderType == ProgressSliderType::Race;
  // A type outside the three kinds leaves the sliders' objects as the scene has them; Fill then
  // returns 0 and SetFill does nothing.
  if (!stage && !fill && !race) return;
  // This happens at creation only. A later change of progressSliderType redirects Fill and SetFill
  // at once but does not switch the objects.
  SetSliderActive(stageProgressSlider.Get(), stage);
  SetSliderActive(fillProgressSlider.Get(), fill);
  SetSliderActive(raceProgressSlider.Get(), race);
}

float LevelProgressPanel::Fill() const {
  switch (progressSliderType) {
    case ProgressSliderType::Stage:
      return stageProgressSlider ? stageProgressSlider->Fill() : 0.0f;
    case ProgressSliderType::Fill:
      return fillProgressSlider ? fillProgressSlider->Fill() : 0.0f;
    case ProgressSliderType::Race:
      return raceProgressSlider ? raceProgressSlider->Fill() : 0.0f;
  }
  return 0;
}

void LevelProgressPanel::SetFill(float value) {
  switch (progressSliderType) {
    case ProgressSliderType::Stage:
      if (stageProgressSlider) stageProgressSlider->SetFill(value);
      break;
    case ProgressSliderType::Fill:
      if (fillProgressSlider) fillProgressSlider->SetFill(value);
      break;
    case ProgressSliderType::Race:
      if (raceProgressSlider) raceProgressSlider->SetFill(value);
      break;
  }
}

void LevelProgressPanel::RegisterRaceIndicator(int playerIndex, const platform::Color& playerColor, float progress) {
  if (progressSliderType != ProgressSliderType::Race || !raceProgressSlider) return;
  raceProgressSlider->RegisterIndicator(playerIndex, playerColor, progress);
}

void LevelProgressPanel::UpdateRaceIndicatorProgress(int playerIndex, float progress) {
  if (raceProgressSlider) raceProgressSlider->UpdateIndicatorProgress(playerIndex, progress);
}

void LevelProgressPanel::FillFromLevelManager() {
  if (LevelManager* levels = LevelManager::Instance()) SetFill(levels->Progress());
}

// At level 7 the labels read "7" and "8". Without a level manager they keep the text they had.
void LevelProgressPanel::ResetIndicators() {
  LevelManager* levels = LevelManager::Instance();
  if (!levels) return;
  if (currentLevelIndicator) currentLevelIndicator->text = std::to_string(levels->Level());
  if (nextLevelIndicator) nextLevelIndicator->text = std::to_string(levels->Level() + 1);
}

void LevelProgressPanel::OnEnabled() {
  // The events tell only of later changes, so the present level and progress are read here first;
  // otherwise the panel would show old values until the next event.
  ResetIndicators();
  FillFromLevelManager();
  if (LevelManager* levels = LevelManager::Instance()) {
    LevelTracker& tracker = levels->LevelTracker();
    // A level change refreshes both the slider and the labels. This assignment sets up the list
    // that the Add calls below extend, so it has to come before them.
    subscriptions_ = {tracker.OnProgressChange.Connect(this, &LevelProgressPanel::FillFromLevelManager),
                      tracker.OnLevelChange.Connect(this, &LevelProgressPanel::FillFromLevelManager),
                      tracker.OnLevelChange.Connect(this, &LevelProgressPanel::ResetIndicators),
                      levels->OnLevelInit.Connect(this, &LevelProgressPanel::ResetIndicators)};
  }
  // The buttons are connected even without a level manager, since the click handlers look for it
  // themselves on each click.
  if (previousLevelButtonDEBUG) {
    subscriptions_.Add(previousLevelButtonDEBUG->onClick.Connect(this, &LevelProgressPanel::OnPreviousLevelClick));
  }
  if (nextLevelButtonDEBUG) {
    subscriptions_.Add(nextLevelButtonDEBUG->onClick.Connect(this, &LevelProgressPanel::OnNextLevelClick));
  }
}

void LevelProgressPanel::OnDisabled() { subscriptions_.Clear(); }

void LevelProgressPanel::OnNextLevelClick() {
  if (!platform::Application::IsDevelopmentBuild()) return;
  LevelManager* levels = LevelManager::Instance();
  if (!levels) return;
  // The level number moves first, so that the restart begins the new level: from level 4, level 5
  // is started.
  levels->GoToNextLevelImmediate();
  levels->RestartLevel();
}

void LevelProgressPanel::OnPreviousLevelClick() {
  if (!platform::Application::IsDevelopmentBuild()) return;
  LevelManager* levels = LevelManager::Instance();
  if (!levels) return;
  // At level 1 the tracker refuses level 0; the level still restarts.
  levels->GoToPreviousLevelImmediate();
  levels->RestartLevel();
}

void LevelProgressPanel::Describe(platform::FieldVisitor& visitor) {
  platform::VisitEnumField(visitor, "progressSliderType", progressSliderType, PROGRESS_SLIDER_TYPE_NAMES);
  platform::VisitField(visitor, "stageProgressSlider", stageProgressSlider);
  platform::VisitField(visitor, "fillProgressSlider", fillProgressSlider);
  platform::VisitField(visitor, "raceProgressSlider", raceProgressSlider);
  platform::VisitField(visitor, "currentLevelIndicator", currentLevelIndicator);
  platform::VisitField(visitor, "nextLevelIndicator", nextLevelIndicator);
  platform::VisitField(visitor, "previousLevelButtonDEBUG", previousLevelButtonDEBUG);
  platform::VisitField(visitor, "nextLevelButtonDEBUG", nextLevelButtonDEBUG);
}

}  // namespace Hypercasual::Core
