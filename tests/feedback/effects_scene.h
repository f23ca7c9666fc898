// The effects services as a scene sets them up: a canvas with a pop-up
// container and a reward container (both stretched over the screen) and a
// coin counter as the reward target; the pop-up manager, the reward machine,
// the effects manager with a pop-up and a reward entity template, and a main
// camera looking down +z from the origin. Templates live outside the scene.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "feedback/camera_impulse_controller.h"
#include "feedback/effects_manager.h"
#include "feedback/pop_up_manager.h"
#include "feedback/reward_machine.h"
#include "feedback/text_pop_up.h"
#include "platform/render/camera.h"
#include "platform/scene/world.h"
#include "platform/ui/elements.h"
#include "platform/ui/label.h"

namespace feedback_test {

using Hypercasual::Effects::EffectsManager;
using Hypercasual::Effects::PopUpManager;
using Hypercasual::Effects::PopUpSpace;
using Hypercasual::Effects::RewardEntityComponents;
using Hypercasual::Effects::RewardEntitySettings;
using Hypercasual::Effects::RewardMachine;
using Hypercasual::Effects::TextPopUp;
using Hypercasual::Effects::TextPopUpSettings;

// The step for one frame; Seconds() converts to whole frames with it.
constexpr float kEffectsFrame = 1.0f / 60.0f;

// The constructor makes the templates and settings first, since Build() takes component pointers
// from them, then loads the scene and runs one frame. A test therefore starts with a scene that
// has already been updated once.
struct EffectsScene {
  EffectsScene() {
    popUpTemplate = MakePopUpTemplate("DefaultPopUp");
    rewardTemplate = MakeRewardTemplate("Coin");
    rewardSettings.BurstRadiusMultiplier = {50, 100};
    rewardSettings.TimeToScatterPoint = {0.2f, 0.3f};
    rewardSettings.TimeToFinalPoint = {0.4f, 0.5f};
    rewardSettings.DisableAfterSeconds = 0.5f;
    // The template refers to the fixture's own settings by address, so rewardSettings must stay in
    // place while the template is used.
    rewardTemplate->GetComponent<RewardEntityComponents>()->_settings = &rewardSettings;
    world.LoadScene("Main", [&](platform::Scene& scene) { Build(scene); });
    world.Frame(kEffectsFrame);
  }

  // The caller owns the returned template and must keep it, and any settings passed in, for as
  // long as the effects manager refers to them. With null settings the pop-up runs on its built-in
  // defaults.
  std::unique_ptr<platform::SceneObject> MakePopUpTemplate(const std::string& name,
                                                           TextPopUpSettings* settings = nullptr) {
    auto t = platform::SceneObject::CreateTemplate(name);
    t->AddComponent<platform::ui::LayoutRect>();
    auto& label = t->AddComponent<platform::ui::Label>();
    label.color = {0.2f, 0.4f, 0.6f, 1};
    // textField is not assigned here: the pop-up finds the Label on its object by itself, which is
    // why the label is added to the template.
    auto& popUp = t->AddComponent<TextPopUp>();
    popUp.settings = settings;
    return t;
  }

  std::unique_ptr<platform::SceneObject> MakeRewardTemplate(const std::string& name) {
    auto t = platform::SceneObject::CreateTemplate(name);
    auto& rect = t->AddComponent<platform::ui::LayoutRect>();
    auto& entity = t->AddComponent<RewardEntityComponents>();
    // Unlike the pop-up's text field, the rectangle is wired by hand.
    entity._rect = &rect;
    return t;
  }

  // Runs inside LoadScene. The containers and the target come before the managers, which are given
  // pointers to them.
  void Build(platform::Scene& scene) {
    platform::SceneObject& canvas = platform::ui::CreateCanvas(scene).Owner();
    popUpContainer = &platform::ui::CreateStretchedElement(canvas, "PopUps");
    rewardContainer = &platform::ui::CreateStretchedElement(canvas, "Rewards");
    target = &platform::ui::CreateElement(canvas, "CoinCounter");
    target->SetAnchoredPosition({300, 800});

    popUps = &scene.CreateObject("PopUpManager").AddComponent<PopUpManager>();
    popUps->container = popUpContainer;
    rewards = &scene.CreateObject("RewardMachine").AddComponent<RewardMachine>();
    rewards->defaultTargetRect = target;
    rewards->container = rewardContainer;
    effects = &scene.CreateObject("EffectsManager").AddComponent<EffectsManager>();
    // Only the default is set. customTemplates stays empty, so a test that wants an index has to
    // fill the list itself.
    effects->textPopUpOptions.defaultTemplate = popUpTemplate->GetComponent<TextPopUp>();
    effects->rewardMachineOptions.defaultTemplate = rewardTemplate->GetComponent<RewardEntityComponents>();

    platform::SceneObject& cameraObject = scene.CreateObject("Camera");
    // The tag marks this as the main camera. Tests project their expected points with the same
    // camera.
    cameraObject.SetTag(platform::Camera::MAIN_CAMERA_TAG);
    camera = &cameraObject.AddComponent<platform::Camera>();
  }

  void Frames(int count) {
    for (int i = 0; i < count; ++i) world.Frame(kEffectsFrame);
  }
  // Adding a half rounds to the nearest frame, so a quotient that lands just under a whole number
  // does not lose one: 1.05 s gives 63 frames and 0.3 s gives 18.
  void Seconds(float seconds) { Frames(static_cast<int>(seconds / kEffectsFrame + 0.5f)); }

  // Looks only below the container, and tests rely on the order being that of creation. The
  // pointers are raw and go stale once a pop-up removes itself.
  std::vector<TextPopUp*> PopUps() const { return popUpContainer->Owner().GetComponentsInChildren<TextPopUp>(true); }
  std::vector<RewardEntityComponents*> Entities() const {
    return rewardContainer->Owner().GetComponentsInChildren<RewardEntityComponents>(true);
  }

  platform::World world;
  std::unique_ptr<platform::SceneObject> popUpTemplate;
  std::unique_ptr<platform::SceneObject> rewardTemplate;
  RewardEntitySettings rewardSettings;
  // The scene owns these objects. Build() runs from the constructor's body, after the null
  // initialisers, so what it assigns is kept.
  platform::ui::LayoutRect* popUpContainer = nullptr;
  platform::ui::LayoutRect* rewardContainer = nullptr;
  platform::ui::LayoutRect* target = nullptr;
  PopUpManager* popUps = nullptr;
  RewardMachine* rewards = nullptr;
  EffectsManager* effects = nullptr;
  platform::Camera* camera = nullptr;
};

}  // namespace feedback_test
