// A level progress panel as a scene sets it up: the level manager, then a
// canvas with the panel, its two level labels, the two developer buttons and
// all three sliders under it (the stage slider with `marks` stage marks made
// in shuffled x order, the fill slider with its slider control, the race
// slider with a 600-unit track and a finish line). Race marks are copied from
// a template outside the scene.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/level_manager.h"
#include "platform/scene/world.h"
#include "platform/ui/button.h"
#include "platform/ui/elements.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/ui/slider.h"
#include "ui/level_progress_panel.h"

namespace ui_test {

using Hypercasual::Core::FillProgressSlider;
using Hypercasual::Core::LevelProgressPanel;
using Hypercasual::Core::RaceIndicatorBehaviour;
using Hypercasual::Core::RaceProgressSlider;
using Hypercasual::Core::StageIndicatorBehaviour;
using Hypercasual::Core::StageProgressSlider;
using SliderType = LevelProgressPanel::ProgressSliderType;

constexpr float kProgressFrame = 1.0f / 60.0f;
constexpr float kTrackWidth = 600;

struct ProgressScene {
  explicit ProgressScene(SliderType type, int marks = 3, bool developmentBuild = true)
      : world(Settings(developmentBuild)) {
    indicatorTemplate = platform::SceneObject::CreateTemplate("Indicator");
    auto& rect = indicatorTemplate->AddComponent<platform::ui::LayoutRect>();
    auto& image = indicatorTemplate->AddComponent<platform::ui::Image>();
    auto& indicator = indicatorTemplate->AddComponent<RaceIndicatorBehaviour>();
    indicator.MarkImage = &image;
    indicator.MarkRect = &rect;
    world.LoadScene("Main", [&](platform::Scene& scene) { Build(scene, type, marks); });
    world.Frame(kProgressFrame);  // the level manager's first frame: level init
  }

  static platform::WorldSettings Settings(bool developmentBuild) {
    platform::WorldSettings settings;
    settings.developmentBuild = developmentBuild;
    return settings;
  }

  void Frames(int count) {
    for (int i = 0; i < count; ++i) world.Frame(kProgressFrame);
  }
  // Long enough for every mark animation to end.
  void Settle() { Frames(20); }

  // The completion fill of each stage mark, left to right by x, all marks
  // of the scene (hidden ones too).
  std::vector<float> MarkFills() const {
    std::vector<float> fills;
    for (StageIndicatorBehaviour* mark : marksByX) fills.push_back(mark->stageCompletionMark->FillAmount());
    return fills;
  }

  void Build(platform::Scene& scene, SliderType type, int marks) {
    levels = &scene.CreateObject("LevelManager").AddComponent<LevelManager>();
    platform::SceneObject& canvas = platform::ui::CreateCanvas(scene).Owner();
    platform::SceneObject& root = platform::ui::CreateStretchedElement(canvas, "LevelProgress").Owner();
    panel = &root.AddComponent<LevelProgressPanel>();
    panel->progressSliderType = type;

    panel->currentLevelIndicator =
        &platform::ui::CreateElement(root, "Current").Owner().AddComponent<platform::ui::Label>();
    panel->nextLevelIndicator = &platform::ui::CreateElement(root, "Next").Owner().AddComponent<platform::ui::Label>();
    panel->previousLevelButtonDEBUG =
        &platform::ui::CreateElement(root, "PreviousDebug").Owner().AddComponent<platform::ui::Button>();
    panel->nextLevelButtonDEBUG =
        &platform::ui::CreateElement(root, "NextDebug").Owner().AddComponent<platform::ui::Button>();

    // Stage marks 100 units apart, made in an order unlike their x order.
    platform::SceneObject& stageObject = platform::ui::CreateElement(root, "StageSlider").Owner();
    stage = &stageObject.AddComponent<StageProgressSlider>();
    panel->stageProgressSlider = stage;
    std::vector<StageIndicatorBehaviour*> made;
    for (int i = 0; i < marks; ++i) {
      int slot = (i * 5 + 2) % marks;  // a permutation of 0..marks-1 for the counts used here
      platform::ui::LayoutRect& markRect = platform::ui::CreateElement(stageObject, "Mark" + std::to_string(slot));
      markRect.SetAnchoredPosition({100.0f * slot, 0});
      auto& mark = markRect.Owner().AddComponent<StageIndicatorBehaviour>();
      mark.stageBackGround =
          &platform::ui::CreateElement(markRect.Owner(), "Back").Owner().AddComponent<platform::ui::Image>();
      mark.stageCompletionMark =
          &platform::ui::CreateElement(markRect.Owner(), "Completion").Owner().AddComponent<platform::ui::Image>();
      made.push_back(&mark);
    }
    marksByX.assign(marks, nullptr);
    for (StageIndicatorBehaviour* mark : made) {
      marksByX[static_cast<std::size_t>(std::stoi(mark->Owner().Name().substr(4)))] = mark;
    }

    platform::SceneObject& fillObject = platform::ui::CreateElement(root, "FillSlider").Owner();
    fill = &fillObject.AddComponent<FillProgressSlider>();
    control = &fillObject.AddComponent<platform::ui::Slider>();
    control->fillRect = &platform::ui::CreateStretchedElement(fillObject, "Fill");
    fill->slider = control;
    panel->fillProgressSlider = fill;

    platform::SceneObject& raceObject = platform::ui::CreateElement(root, "RaceSlider").Owner();
    race = &raceObject.AddComponent<RaceProgressSlider>();
    platform::ui::LayoutRect& track = platform::ui::CreateElement(raceObject, "Track");
    track.SetSizeDelta({kTrackWidth, 40});
    race->indicatorsParent = &track;
    race->finishLine = &raceObject.CreateChild("FinishLine");
    race->indicatorTemplate = indicatorTemplate.get();
    panel->raceProgressSlider = race;
  }

  std::unique_ptr<platform::SceneObject> indicatorTemplate;
  platform::World world;
  LevelManager* levels = nullptr;
  LevelProgressPanel* panel = nullptr;
  StageProgressSlider* stage = nullptr;
  std::vector<StageIndicatorBehaviour*> marksByX;
  FillProgressSlider* fill = nullptr;
  platform::ui::Slider* control = nullptr;
  RaceProgressSlider* race = nullptr;
};

}  // namespace ui_test
