// The framework's example game on the headless engine: a cube that slides
// while the finger is held, the race indicators that follow it, and the
// plates it crosses.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/examples/cube_bump_level_behaviour.h"
#include "core/examples/game_manager.h"
#include "core/examples/shaky_plane_behaviour.h"
#include "core/input_manager.h"
#include "core/level_manager.h"
#include "core/score_manager.h"
#include "core/target_manager.h"
#include "feedback/camera_impulse_controller.h"
#include "feedback/effects_manager.h"
#include "feedback/pop_up_manager.h"
#include "feedback/reward_machine.h"
#include "platform/device/screen.h"
#include "platform/input/scripted_finger.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera_impulse.h"
#include "platform/render/material.h"
#include "platform/render/renderer.h"
#include "platform/scene/world.h"
#include "platform/ui/elements.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "ui/level_progress_panel.h"
#include "ui/race_indicator_behaviour.h"
#include "ui/race_progress_slider.h"

namespace {

using Hypercasual::Core::CameraImpulseController;
using Hypercasual::Core::LevelProgressPanel;
using Hypercasual::Core::RaceIndicatorBehaviour;
using Hypercasual::Core::RaceProgressSlider;
using Hypercasual::Effects::EffectsManager;
using Hypercasual::Examples::CubeBumpLevelBehaviour;
using Hypercasual::Examples::GameManager;
using Hypercasual::Examples::ShakyPlaneBehaviour;
using State = LevelManager::LevelStateType;

constexpr float kFrame = 1.0f / 60.0f;
constexpr float kTrack = 600;  // race track width, canvas units

// Counts the calls the example game manager gets.
class CountingGameManager final : public GameManager {
 public:
  int taps = 0, starts = 0, ends = 0, levelStarts = 0, wins = 0, inits = 0, progress = 0;

 protected:
  // The overrides count and do nothing else; the base class handlers are not called from here.
  void OnTap(glm::vec2) override { ++taps; }
  void OnInputStart(glm::vec2) override { ++starts; }
  void OnInputEnd(glm::vec2) override { ++ends; }
  void OnLevelStart() override { ++levelStarts; }
  void OnLevelWin() override { ++wins; }
  void OnLevelInit() override { ++inits; }
  void OnProgressChange() override { ++progress; }
};

// The example as a scene sets it up: services, a canvas with the input panel
// and a race progress panel, and a level of a cube at z 0 moving 10 units a
// second toward a finish at z 20, over two plates: an ordinary one at z 8
// and the finish plate at z 20.
struct ExampleScene {
  // The templates, the material and the shake signal are prepared before the scene is loaded,
  // because Build hands out pointers to them.
  ExampleScene() {
    indicatorTemplate = platform::SceneObject::CreateTemplate("Indicator");
    auto& rect = indicatorTemplate->AddComponent<platform::ui::LayoutRect>();
    auto& image = indicatorTemplate->AddComponent<platform::ui::Image>();
    auto& mark = indicatorTemplate->AddComponent<RaceIndicatorBehaviour>();
    // IndicatorProgress later reads the mark's position through MarkRect, so both pointers must
    // lead to components of the template.
    mark.MarkImage = &image;
    mark.MarkRect = &rect;
    popUpTemplate = platform::SceneObject::CreateTemplate("PopUp");
    popUpTemplate->AddComponent<platform::ui::LayoutRect>();
    popUpTemplate->AddComponent<platform::ui::Label>();
    popUpTemplate->AddComponent<Hypercasual::Effects::TextPopUp>();
    coinTemplate = platform::SceneObject::CreateTemplate("Coin");
    coinTemplate->AddComponent<platform::ui::LayoutRect>();
    coinTemplate->AddComponent<Hypercasual::Effects::RewardEntityComponents>();
    // The pop-up test expects this same red, green and blue in the text that appears over a plate.
    plateMaterial.SetColor(platform::Material::BASE_COLOR, {0.1f, 0.8f, 0.3f, 1});
    // One second is long enough for the shake to be live still when the test looks for it, just
    // after the cube has crossed the plate.
    shake.duration = 1;
    world.LoadScene("Main", [&](platform::Scene& scene) { Build(scene); });
    world.Frame(kFrame);  // first frames: the level initialises, the panels open
  }

  void Build(platform::Scene& scene) {
    score = &scene.CreateObject("ScoreManager").AddComponent<ScoreManager>();
    levels = &scene.CreateObject("LevelManager").AddComponent<LevelManager>();
    input = &scene.CreateObject("InputManager").AddComponent<InputManager>();
    targets = &scene.CreateObject("TargetManager").AddComponent<Hypercasual::Core::TargetManager>();
    platform::SceneObject& fx = scene.CreateObject("Effects");
    effects = &fx.AddComponent<EffectsManager>();
    // The effects take components of the templates, not the template objects, as their defaults.
    effects->textPopUpOptions.defaultTemplate = popUpTemplate->GetComponent<Hypercasual::Effects::TextPopUp>();
    effects->rewardMachineOptions.defaultTemplate =
        coinTemplate->GetComponent<Hypercasual::Effects::RewardEntityComponents>();
    auto& popUps = fx.AddComponent<Hypercasual::Effects::PopUpManager>();
    auto& rewards = fx.AddComponent<Hypercasual::Effects::RewardMachine>();
    auto& source = fx.AddComponent<platform::CameraImpulseSource>();
    auto& impulses = fx.AddComponent<CameraImpulseController>();
    impulses.impulseSource = &source;
    // All three strengths share one signal, so the tests can count impulses but cannot tell which
    // strength a plate asked for.
    impulses.lightSignal = &shake;
    impulses.mediumSignal = &shake;
    impulses.heavySignal = &shake;

    platform::ui::Canvas& canvas = platform::ui::CreateCanvas(scene);
    platform::ui::LayoutRect& area = platform::ui::CreateStretchedElement(canvas.Owner(), "InputPanel");
    area.Owner().AddComponent<platform::ui::Image>().color = platform::Color{0, 0, 0, 0};
    // The panel opens in the first frame, which the constructor runs, so a test can press the
    // finger at once.
    area.Owner().AddComponent<Hypercasual::Core::InputPanel>().openOnStart = true;
    popUps.container = &platform::ui::CreateStretchedElement(canvas.Owner(), "PopUps");
    // Kept in a member because the tests count the coins of a burst as children of this element.
    rewardContainer = &platform::ui::CreateStretchedElement(canvas.Owner(), "Rewards");
    rewards.container = rewardContainer;
    platform::SceneObject& progress = platform::ui::CreateElement(canvas.Owner(), "Progress").Owner();
    panel = &progress.AddComponent<LevelProgressPanel>();
    // The type and the slider pointer set further down belong together: this choice makes the
    // panel work with the race slider.
    panel->progressSliderType = LevelProgressPanel::ProgressSliderType::Race;
    platform::SceneObject& raceObject = platform::ui::CreateElement(progress, "Race").Owner();
    race = &raceObject.AddComponent<RaceProgressSlider>();
    platform::ui::LayoutRect& track = platform::ui::CreateElement(raceObject, "Track");
    // The width must stay equal to kTrack, since IndicatorProgress divides by that constant.
    track.SetSizeDelta({kTrack, 40});
    race->indicatorsParent = &track;
    race->indicatorTemplate = indicatorTemplate.get();
    panel->raceProgressSlider = race;

    platform::SceneObject& level = scene.CreateObject("Level");
    cube = &level.CreateChild("Cube");
    // The cube is placed by code, not by physical forces, so its z depends only on the level's
    // movement and on the tests that set it.
    cube->AddComponent<platform::Rigidbody>().SetIsKinematic(true);
    cube->AddComponent<platform::BoxCollider>();
    platform::SceneObject& finish = level.CreateChild("Finish");
    finish.GetTransform().SetPosition({0, 0, 20});
    plate = &Plate(level, "Plate", 8, false);
    // The finish plate stands exactly where the finish object is, so the win and full progress
    // belong to the same stretch of track.
    finishPlate = &Plate(level, "FinishPlate", 20, true);
    managers.push_back(&scene.CreateObject("GameManager").AddComponent<CountingGameManager>());
    // The component is added first and its fields are filled after. That works because the
    // distance and the camera target are needed only once the scene runs, and everything is in
    // place when Build returns.
    bump = &level.AddComponent<CubeBumpLevelBehaviour>();
    // At 10 units a second a frame moves the cube about 0.167 units, and the finish at 20 is two
    // seconds away.
    bump->MoveSpeed = {0, 0, 10};
    bump->cube = cube;
    bump->finishTransform = &finish;
  }

  ShakyPlaneBehaviour& Plate(platform::SceneObject& level, const std::string& name, float z, bool isFinish) {
    platform::SceneObject& o = level.CreateChild(name);
    o.GetTransform().SetPosition({0, 0, z});
    auto& box = o.AddComponent<platform::BoxCollider>();
    // As a trigger the plate reports the cube's entry without blocking its way.
    box.SetIsTrigger(true);
    box.SetSize({4, 1, 1});
    auto& renderer = o.AddComponent<platform::MeshRenderer>();
    renderer.SetSharedMaterial(&plateMaterial);
    auto& p = o.AddComponent<ShakyPlaneBehaviour>();
    p.meshRenderer = &renderer;
    // The text carries the plate's name, so a test can tell which plate raised a pop-up: "Plate"
    // gives "Plate!".
    p.popUpText = name + "!";
    p.isFinish = isFinish;
    p.rewardCount = 5;
    return p;
  }

  void Frames(int count) {
    for (int i = 0; i < count; ++i) world.Frame(kFrame);
  }
  // Low on the screen, away from the race marks in the middle.
  glm::vec2 Centre() const { return {platform::Screen::Width() * 0.5f, platform::Screen::Height() * 0.2f}; }
  float CubeZ() const { return cube->GetTransform().Position().z; }
  // Each indicator's progress as its place along the track shows it.
  float IndicatorProgress(int index) const {
    // An anchored x of 150 on the 600 wide track reads as 0.25. An index without an indicator
    // throws from at() and fails the test.
    return race->Indicators().at(static_cast<std::size_t>(index))->MarkRect->AnchoredPosition().x / kTrack;
  }

  // Members are destroyed in reverse order, so the templates, the material and the signal declared
  // above the world outlive it. Moving the world up would leave its objects with dangling pointers
  // during teardown.
  std::unique_ptr<platform::SceneObject> indicatorTemplate;
  std::unique_ptr<platform::SceneObject> popUpTemplate;
  std::unique_ptr<platform::SceneObject> coinTemplate;
  platform::ui::LayoutRect* rewardContainer = nullptr;
  platform::Material plateMaterial;
  platform::ImpulseSignal shake;
  platform::World world;
  platform::ScriptedFinger finger{0};
  // These pointers own nothing. Build fills them with objects that belong to the loaded scene, and
  // they are valid only while the world keeps that scene.
  ScoreManager* score = nullptr;
  LevelManager* levels = nullptr;
  InputManager* input = nullptr;
  Hypercasual::Core::TargetManager* targets = nullptr;
  EffectsManager* effects = nullptr;
  LevelProgressPanel* panel = nullptr;
  RaceProgressSlider* race = nullptr;
  platform::SceneObject* cube = nullptr;
  ShakyPlaneBehaviour* plate = nullptr;
  ShakyPlaneBehaviour* finishPlate = nullptr;
  CubeBumpLevelBehaviour* bump = nullptr;
  std::vector<CountingGameManager*> managers;
};

TEST(CubeBumpLevelTest, OnEnableTheCubeIsFollowedAndTheDistanceMeasured) {
  ExampleScene s;
  EXPECT_EQ(s.targets->Target(), s.cube);
  // The finish at z 20 less the cube at z 0.
  EXPECT_EQ(s.bump->distanceToFinishOnStart, 20);
}

TEST(CubeBumpLevelTest, HoldingMovesTheCubeReleasingStopsItAndProgressRunsFromZeroToOne) {
  ExampleScene s;
  s.Frames(5);
  EXPECT_EQ(s.CubeZ(), 0) << "no finger, no move";
  EXPECT_EQ(s.levels->Progress(), 0);
  s.levels->StartLevel();
  // The indicators are checked only after StartLevel, as IndicatorProgress needs them to exist.
  ASSERT_EQ(s.race->Indicators().size(), 3u) << "three indicators on the level start";
  s.finger.Press(s.Centre());
  s.Frames(30);  // half a second at 10 units a second
  // 30 frames of 1/60 second at 10 units a second give 5. The tolerance is a little more than one
  // frame of movement, in case the press takes effect a frame late.
  EXPECT_NEAR(s.CubeZ(), 5, 0.2f);
  float held = s.CubeZ();
  // With the cube near 5 this is about 0.25, and indicator 1 then shows about 0.125.
  EXPECT_NEAR(s.levels->Progress(), held / 20, 1e-4f);
  EXPECT_NEAR(s.IndicatorProgress(0), held / 20, 1e-3f);
  EXPECT_NEAR(s.IndicatorProgress(1), s.IndicatorProgress(0) * 0.5f, 1e-3f) << "indicator 1 shows half";
  EXPECT_NEAR(s.IndicatorProgress(2), 0, 1e-4f) << "indicator 2 stays at 0";
  s.finger.Release();
  s.Frames(10);
  EXPECT_NEAR(s.CubeZ(), held, 0.2f) << "released: at most the frame of the release";
  // Measured again after the release has settled, so that the next ten frames can be held to no
  // movement at all.
  float stopped = s.CubeZ();
  s.Frames(10);
  EXPECT_EQ(s.CubeZ(), stopped);
  s.finger.Press(s.Centre());
  // Four seconds are worth 40 units, far beyond the finish, so the clamp is really put to work.
  s.Frames(240);
  EXPECT_EQ(s.levels->Progress(), 1) << "clamped at 1 from the finish on";
  EXPECT_EQ(s.IndicatorProgress(0), 1) << "past the finish the mark stays at the end of the bar";
  EXPECT_EQ(s.IndicatorProgress(1), 0.5f);
}

TEST(ShakyPlaneTest, EveryEntryAddsScoreShakesAndPopsUpInThePlatesColour) {
  ExampleScene s;
  s.levels->StartLevel();
  s.finger.Press(s.Centre());
  // The loop ends at z 10, past the plate at 8 and well before the finish plate at 20. The limit
  // of 600 frames turns a cube that does not move into a failed check instead of an endless loop.
  for (int i = 0; i < 600 && s.CubeZ() < 10; ++i) s.Frames(1);
  EXPECT_EQ(s.score->Score(), 10);
  EXPECT_EQ(platform::CameraImpulses::LiveCount(), 1u);
  auto* popUp = s.world.FindFirstActive<Hypercasual::Effects::TextPopUp>();
  ASSERT_NE(popUp, nullptr);
  EXPECT_EQ(popUp->textField->text, "Plate!");
  platform::Color c = popUp->textField->color;
  EXPECT_EQ(glm::vec3(c.r, c.g, c.b), glm::vec3(0.1f, 0.8f, 0.3f)) << "the plate's colour; the alpha fades";
  // Back through the plate and in again: another 10.
  s.finger.Release();
  // The cube is set back with the finger up, so it stays at 0 for three frames and the plate can
  // see it gone before it comes in again.
  s.cube->GetTransform().SetPosition({0, 0, 0});
  s.Frames(3);
  s.finger.Press(s.Centre());
  for (int i = 0; i < 600 && s.CubeZ() < 10; ++i) s.Frames(1);
  EXPECT_EQ(s.score->Score(), 20);
}

TEST(ShakyPlaneTest, TheFinishPlateWinsOnceAndSendsARewardBurstEachEntry) {
  ExampleScene s;
  int wins = 0;
  // Subscribed before the level starts, so that no win can be missed.
  s.levels->OnLevelWin.Subscribe([&] { ++wins; });
  s.levels->StartLevel();
  s.finger.Press(s.Centre());
  // Stops in the frame the level is won. The limits on z and on the frame count end the loop if
  // the win does not come.
  for (int i = 0; i < 600 && s.levels->LevelState() == State::Playing && s.CubeZ() < 30; ++i) s.Frames(1);
  EXPECT_EQ(s.levels->LevelState(), State::Won);
  // Two entries at 10 points each.
  EXPECT_EQ(s.score->Score(), 20) << "the plate and the finish plate";
  EXPECT_EQ(s.rewardContainer->Owner().ChildCount(), 5u) << "rewardCount coins";
  s.finger.Release();
  // z 15 lies between the two plates, so the next run enters only the finish plate again.
  s.cube->GetTransform().SetPosition({0, 0, 15});
  s.Frames(3);
  s.finger.Press(s.Centre());
  // One second carries the cube from 15 to about 25, through the finish plate at 20.
  s.Frames(60);
  // The second entry adds points and coins but no second win, as the level is already won.
  EXPECT_EQ(wins, 1);
  EXPECT_EQ(s.score->Score(), 30);
  EXPECT_EQ(s.rewardContainer->Owner().ChildCount(), 10u) << "a burst on every entry";
}

TEST(GameManagerTest, HearsInputAndLevelEventsUntilDisabled) {
  ExampleScene s;
  CountingGameManager& m = *s.managers[0];
  EXPECT_EQ(m.inits, 1) << "the level manager's first frame initialises the level";
  s.levels->StartLevel();
  s.finger.Press(s.Centre());
  // Press and release at one spot count as a start, an end and a tap, so each of the three
  // counters below reaches 1.
  s.Frames(2);
  s.finger.Release();
  s.Frames(2);
  EXPECT_EQ(m.levelStarts, 1);
  EXPECT_EQ(m.starts, 1);
  EXPECT_EQ(m.ends, 1);
  EXPECT_EQ(m.taps, 1);
  EXPECT_GT(m.progress, 0) << "the cube moved while the finger was down";
  // From here on the level still changes and the finger still presses, but the counters must stay
  // as they are.
  m.SetEnabled(false);
  s.finger.Press(s.Centre());
  s.Frames(2);
  // The level manager itself stays enabled, so a manager that was still subscribed would count
  // this win.
  s.levels->WinLevel();
  EXPECT_EQ(m.starts, 1);
  EXPECT_EQ(m.wins, 0);
}

}  // namespace
