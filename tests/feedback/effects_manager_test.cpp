/*
 * Checks how a text pop-up template is chosen, where shown text and confetti end up, and how a
 * camera shake reaches its controllers. The template choice is a static function, so a table of
 * cases calls it without building a scene; the text tests show pop-ups through an EffectsScene and
 * read them back from its container. The confetti test builds its own scene, because the confetti
 * list has to be in place when the manager is created. The shake tests need no EffectsManager
 * object: the static call reaches the controllers that exist, and the count of live impulses tells
 * how many answered.
 */
#include "feedback/effects_manager.h"

#include <gtest/gtest.h>

#include "feedback/effects_scene.h"
#include "platform/log.h"
#include "platform/render/camera_impulse.h"

namespace {

using namespace feedback_test;
using ImpulseType = EffectsManager::ImpulseType;
using Hypercasual::Core::CameraImpulseController;

// One row of the template choice: the index asked for, how many custom slots exist, and which of
// them is left null. The expected value is an index into customTemplates, not a pointer, because
// the templates are made only when the test runs.
struct ChoiceCase {
  std::string name;
  int index;
  int customTemplates;
  int emptySlot;  // -1: every slot set
  int expected;   // -1: the default template
  // False is checked too: the missing-template warning must then be absent from the log.
  bool warns;
};

class TemplateChoice : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(TemplateChoice, PicksTheTemplate) {
  const ChoiceCase& c = GetParam();
  platform::World world;
  EffectsManager::PopUpOptionsBase<TextPopUp> options;
  // Owns the templates while the options merely refer to them. Growing the vector moves the
  // unique_ptrs and not the objects, so component pointers returned earlier stay valid.
  std::vector<std::unique_ptr<platform::SceneObject>> templates;
  auto make = [&] {
    templates.push_back(platform::SceneObject::CreateTemplate("PopUp"));
    return &templates.back()->AddComponent<TextPopUp>();
  };
  options.defaultTemplate = make();
  // An emptySlot of -1 never equals i, so every slot gets a template. With five slots and
  // emptySlot 3, slots 0, 1, 2 and 4 are set and slot 3 is null.
  for (int i = 0; i < c.customTemplates; ++i) options.customTemplates.emplace_back(i == c.emptySlot ? nullptr : make());
  // Created just before the call under test, after the templates have been built.
  platform::LogCapture log;
  TextPopUp* chosen = EffectsManager::TryGetPopUpTemplate(c.index, options);
  // Templates are compared by address, since all of them share the name "PopUp".
  TextPopUp* expected = c.expected < 0 ? options.defaultTemplate.Get()
                                       : options.customTemplates[static_cast<std::size_t>(c.expected)].Get();
  EXPECT_EQ(chosen, expected);
  EXPECT_EQ(log.Contains(platform::LogLevel::Warning, EffectsManager::MISSING_TEMPLATE_WARNING), c.warns);
}

// An index outside the list falls back to the default quietly, whether it is -1, -7, or 3 with two
// templates. A null slot inside the list also falls back but warns, as with slot 3 of five. The
// lambda names each case after its row, so row names must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Cases, TemplateChoice,
                         ::testing::Values(ChoiceCase{"MinusOneIsTheDefault", -1, 2, -1, -1, false},
                                           ChoiceCase{"NoCustomTemplates", 0, 0, -1, -1, false},
                                           ChoiceCase{"IndexBeyondTwoTemplatesSilently", 3, 2, -1, -1, false},
                                           ChoiceCase{"EmptySlotThreeOfFiveWarns", 3, 5, 3, -1, true},
                                           ChoiceCase{"SetSlotIsTaken", 1, 5, 3, 1, false},
                                           ChoiceCase{"NegativeBelowMinusOne", -7, 2, -1, -1, false}),
                         [](const ::testing::TestParamInfo<ChoiceCase>& param) { return param.param.name; });

TEST(EffectsManagerTest, ScreenTextWithoutCustomTemplatesIsTheDefaultAtTheOrigin) {
  EffectsScene s;
  s.effects->ShowTextScreenSpace("x");
  auto popUps = s.PopUps();
  // A fatal check, because the lines below index the first pop-up.
  ASSERT_EQ(popUps.size(), 1u);
  EXPECT_EQ(popUps[0]->Owner().Name(), "DefaultPopUp");
  EXPECT_EQ(popUps[0]->textField->text, "x");
  EXPECT_EQ(popUps[0]->textField->color, platform::Color(0.2f, 0.4f, 0.6f, 1)) << "the template's colour";
  EXPECT_EQ(popUps[0]->GetComponent<platform::ui::LayoutRect>()->AnchoredPosition(), glm::vec2(0, 0));
}

TEST(EffectsManagerTest, TextGoesToAScreenPointOrOverAWorldPointInTheGivenColour) {
  EffectsScene s;
  platform::Color red{1, 0, 0, 1};
  s.effects->ShowTextScreenSpace("a", red, glm::vec2(120, -40));
  // Ten units in front of the camera, which looks down +z from the origin, so the point has a
  // proper projection.
  glm::vec3 world{2, 1, 10};
  s.effects->ShowTextWorldSpace("b", world, red);
  auto popUps = s.PopUps();
  ASSERT_EQ(popUps.size(), 2u);
  EXPECT_EQ(popUps[0]->GetComponent<platform::ui::LayoutRect>()->AnchoredPosition(), glm::vec2(120, -40));
  EXPECT_EQ(popUps[0]->textField->color, red);
  // The pop-up's transform is compared directly with the projected screen point. The depth is not
  // checked.
  glm::vec3 screen = s.camera->WorldToScreenPoint(world);
  glm::vec3 placed = popUps[1]->GetTransform().Position();
  EXPECT_NEAR(placed.x, screen.x, 1e-3f);
  EXPECT_NEAR(placed.y, screen.y, 1e-3f);
  EXPECT_EQ(popUps[1]->textField->text, "b");
}

TEST(EffectsManagerTest, ACustomTemplateIsUsedByIndex) {
  EffectsScene s;
  auto custom = s.MakePopUpTemplate("BigPopUp");
  // Slot 0 is null on purpose: taking the first slot instead of slot 1 would give DefaultPopUp and
  // fail the name check.
  s.effects->textPopUpOptions.customTemplates = {nullptr, custom->GetComponent<TextPopUp>()};
  s.effects->ShowTextScreenSpace("x", 1);
  ASSERT_EQ(s.PopUps().size(), 1u);
  EXPECT_EQ(s.PopUps()[0]->Owner().Name(), "BigPopUp");
}

TEST(EffectsManagerTest, ConfettiTableIsFilledOnCreationAndCopiesAreTopLevelWhereTheTemplateSaysSo) {
  platform::World world;
  auto confetti = platform::SceneObject::CreateTemplate("Confetti");
  confetti->GetTransform().SetLocalPosition({1, 2, 3});
  EffectsManager* effects = nullptr;
  // The list is filled inside the callback, right after the component is added, so that the table
  // built on creation can see it.
  world.LoadScene("Main", [&](platform::Scene& scene) {
    effects = &scene.CreateObject("Effects").AddComponent<EffectsManager>();
    effects->confettis.resize(1);
    effects->confettis[0].confettiType = EffectsManager::ConfettiType::Confetti_3;
    effects->confettis[0]._template = confetti.get();
  });
  ASSERT_EQ(effects->ConfettiTemplates().size(), 1u);
  // Confetti_3 is found under key 2 although its entry stands at position 0, so the table is keyed
  // by the type's value and not by the place in the list.
  EXPECT_EQ(effects->ConfettiTemplates().at(2).Get(), confetti.get());
  platform::SceneObject* copy = effects->PlayConfetti(EffectsManager::ConfettiType::Confetti_3);
  ASSERT_NE(copy, nullptr);
  // The template has no parent to hand on, so the copy is top level and its local position is also
  // its world position.
  EXPECT_EQ(copy->Parent(), nullptr);
  EXPECT_EQ(copy->GetTransform().Position(), glm::vec3(1, 2, 3));
  platform::LogCapture log;
  // A type without an entry gives null and a warning that names the type.
  EXPECT_EQ(effects->PlayConfetti(EffectsManager::ConfettiType::Confetti_1), nullptr);
  EXPECT_TRUE(log.Contains(platform::LogLevel::Warning, "Confetti_1"));
}

// Two impulse controllers, each with its own source and three signals.
struct ShakeScene {
  ShakeScene() {
    // The tests tell the signals apart by address, not by these durations.
    light.duration = 1;
    medium.duration = 2;
    heavy.duration = 3;
    world.LoadScene("Main", [&](platform::Scene& scene) {
      for (int i = 0; i < 2; ++i) {
        platform::SceneObject& o = scene.CreateObject("Impulse " + std::to_string(i));
        sources[i] = &o.AddComponent<platform::CameraImpulseSource>();
        controllers[i] = &o.AddComponent<CameraImpulseController>();
        // Each controller drives the source on its own object, while the three signals are shared
        // by both.
        controllers[i]->impulseSource = sources[i];
        controllers[i]->lightSignal = &light;
        controllers[i]->mediumSignal = &medium;
        controllers[i]->heavySignal = &heavy;
      }
    });
  }
  platform::World world;
  platform::ImpulseSignal light, medium, heavy;
  platform::CameraImpulseSource* sources[2] = {};
  CameraImpulseController* controllers[2] = {};
};

TEST(CameraShakeTest, TwoEnabledControllersBothShakeAndNoArgumentMeansMedium) {
  ShakeScene s;
  EffectsManager::ShakeCamera();
  // One impulse for each controller. No frame runs between the two shakes, so the first pair is
  // still live when the second is counted: 2 + 2 = 4.
  EXPECT_EQ(platform::CameraImpulses::LiveCount(), 2u);
  for (auto* source : s.sources) EXPECT_EQ(source->signal.Get(), &s.medium);
  EffectsManager::ShakeCamera(ImpulseType::Heavy);
  for (auto* source : s.sources) EXPECT_EQ(source->signal.Get(), &s.heavy);
  EXPECT_EQ(platform::CameraImpulses::LiveCount(), 4u);
}

TEST(CameraShakeTest, AnUnknownStrengthKeepsTheSignalAndADisabledControllerStaysStill) {
  ShakeScene s;
  EffectsManager::ShakeCamera(ImpulseType::Light);
  s.controllers[1]->SetEnabled(false);
  // The value 7 selects none of the three signals, so the first controller fires again with the
  // light one it already had. The count is 2 from the first shake plus 1, as the second controller
  // is now disabled.
  EffectsManager::ShakeCamera(static_cast<ImpulseType>(7));
  EXPECT_EQ(s.sources[0]->signal.Get(), &s.light);
  EXPECT_EQ(platform::CameraImpulses::LiveCount(), 3u) << "two light ones, then one from the enabled controller";
}

TEST(CameraShakeTest, WithoutAControllerNothingHappens) {
  platform::World world;
  EffectsManager::ShakeCamera(ImpulseType::Heavy);
  EXPECT_EQ(platform::CameraImpulses::LiveCount(), 0u);
  // The shake event is static and outlives any world, so a zero here also shows that controllers
  // of earlier scenes have removed themselves.
  EXPECT_EQ(EffectsManager::_cameraShake().Count(), 0u);
}

}  // namespace
