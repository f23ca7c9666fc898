/*
 * Resolves each feedback request to a template and a position, then passes it on. Text calls
 * funnel through PopUpText, and bursts go to the RewardMachine with a screen point, whichever
 * space they started in. Confetti is looked up in a map that OnCreated builds from the authored
 * list, so PlayConfetti finds nothing before that. Shakes bypass the instance and travel through
 * an event kept in the world's statics.
 */
#include "feedback/effects_manager.h"

#include "feedback/pop_up_manager.h"
#include "platform/render/camera.h"
#include "platform/scene/world.h"

namespace Hypercasual::Effects {

const platform::EnumNames IMPULSE_TYPE_NAMES{{"Light", "Medium", "Heavy"}, {0, 1, 2}};
// PlayConfetti uses the kind number as an index into these names, so the values must keep running
// from 0 in the order of the names.
const platform::EnumNames CONFETTI_TYPE_NAMES{{"Confetti_1", "Confetti_2", "Confetti_3", "Confetti_4"}, {0, 1, 2, 3}};

namespace {

struct ShakeStatics {
  platform::Event<EffectsManager::ImpulseType> cameraShake;
};

}  // namespace

void EffectsManager::TextPopUpOptions::Describe(platform::FieldVisitor& v) {
  // This override replaces the base one, so the base has to be called for the default and custom
  // templates to be visited too.
  PopUpOptionsBase<TextPopUp>::Describe(v);
  platform::VisitField(v, "fadeOutCurve", fadeOutCurve);
}

void EffectsManager::Confetti::Describe(platform::FieldVisitor& v) {
  platform::VisitEnumField(v, "confettiType", confettiType, CONFETTI_TYPE_NAMES);
  // The member has an underscore because "template" is a C++ keyword; the field name stays without
  // it.
  platform::VisitField(v, "template", _template);
}

void EffectsManager::Describe(platform::FieldVisitor& v) {
  platform::VisitField(v, "textPopUpOptions", textPopUpOptions);
  platform::VisitField(v, "rewardMachineOptions", rewardMachineOptions);
  platform::VisitField(v, "confettis", confettis);
}

void EffectsManager::OnCreated() {
  SceneSingleton::OnCreated();
  // Later entries overwrite earlier ones of the same kind, so with two entries for Confetti_2 the
  // second wins. The map is filled just here: changing confettis afterwards does not alter what
  // PlayConfetti makes.
  for (const Confetti& c : confettis) confettiTemplateByConfettiType[static_cast<int>(c.confettiType)] = c._template;
}

platform::Event<EffectsManager::ImpulseType>& EffectsManager::_cameraShake() {
  // Looked up through the current world on each call, so no manager has to exist to connect to the
  // event or raise it.
  return platform::World::Current().Statics<ShakeStatics>().cameraShake;
}

void EffectsManager::ShakeCamera(ImpulseType impulseType) {
  platform::Event<ImpulseType>& shake = _cameraShake();
  if (shake.Count() > 0) shake.Invoke(impulseType);
}

float EffectsManager::FadeOutAlpha(float t) {
  EffectsManager* manager = Instance();
  // The fallback equals the default curve, a straight line from (0, 0) to (1, 1): at t = 0.25 both
  // give 0.25.
  return manager ? manager->textPopUpOptions.FadeOutCurve().Evaluate(t) : t;
}

void EffectsManager::PopUpText(PopUpSpace space, const std::string& text, const glm::vec3& position,
                               std::optional<platform::Color> color, int popUpTemplateIndex) {
  // With three custom templates, index 2 takes the third, while 3 and -1 take the default. The
  // result can be null when the default is empty too; PopUpManager then shows nothing. The choice
  // is made before the manager is looked up, so an empty custom slot logs its warning even when no
  // manager exists.
  TextPopUp* chosen = TryGetPopUpTemplate(popUpTemplateIndex, textPopUpOptions);
  if (PopUpManager* popUps = PopUpManager::Instance()) popUps->PopUp(space, text, position, chosen, color);
}

void EffectsManager::ShowTextScreenSpace(const std::string& text, int popUpTemplateIndex) {
  PopUpText(PopUpSpace::Screen, text, {0, 0, 0}, std::nullopt, popUpTemplateIndex);
}

void EffectsManager::ShowTextScreenSpace(const std::string& text, const platform::Color& color,
                                         int popUpTemplateIndex) {
  PopUpText(PopUpSpace::Screen, text, {0, 0, 0}, color, popUpTemplateIndex);
}

void EffectsManager::ShowTextScreenSpace(const std::string& text, glm::vec2 position, int popUpTemplateIndex) {
  PopUpText(PopUpSpace::Screen, text, {position, 0}, std::nullopt, popUpTemplateIndex);
}

void EffectsManager::ShowTextScreenSpace(const std::string& text, const platform::Color& color, glm::vec2 position,
                                         int popUpTemplateIndex) {
  PopUpText(PopUpSpace::Screen, text, {position, 0}, color, popUpTemplateIndex);
}

void EffectsManager::ShowTextWorldSpace(const std::string& text, const glm::vec3& worldposition,
                                        int popUpTemplateIndex) {
  PopUpText(PopUpSpace::World, text, worldposition, std::nullopt, popUpTemplateIndex);
}

void EffectsManager::ShowTextWorldSpace(const std::string& text, const glm::vec3& worldposition,
                                        const platform::Color& color, int popUpTemplateIndex) {
  PopUpText(PopUpSpace::World, text, worldposition, color, popUpTemplateIndex);
}

void EffectsManager::ShowRewardBurstScreenSpace(int count, std::optional<glm::vec2> spawnPoint,
                                                std::optional<glm::vec2> destination, int templateIndex) {
  RewardEntityComponents* chosen = TryGetPopUpTemplate(templateIndex, rewardMachineOptions);
  if (RewardMachine* machine = RewardMachine::Instance()) {
    machine->ShowRewardBurst(PopUpSpace::Screen, chosen, spawnPoint.value_or(glm::vec2(0)), count, destination);
  }
}

void EffectsManager::ShowRewardBurstWorldSpace(int count, std::optional<glm::vec3> spawnPoint,
                                               std::optional<glm::vec2> destination, int templateIndex) {
  RewardEntityComponents* chosen = TryGetPopUpTemplate(templateIndex, rewardMachineOptions);
  RewardMachine* machine = RewardMachine::Instance();
  if (!machine) return;
  // The machine takes a 2D start point, so the world point is projected once, at the call, and its
  // depth dropped; a camera that moves later does not change the point passed on. With no camera
  // the start stays at (0, 0).
  glm::vec3 world = spawnPoint.value_or(glm::vec3(0));
  glm::vec2 screen(0);
  if (platform::Camera* camera = ActiveEffectsCamera()) screen = glm::vec2(camera->WorldToScreenPoint(world));
  machine->ShowRewardBurst(PopUpSpace::World, chosen, screen, count, destination);
}

platform::SceneObject* EffectsManager::PlayConfetti(ConfettiType type) {
  auto found = confettiTemplateByConfettiType.find(static_cast<int>(type));
  // Two cases end here: a kind that was never authored, and one whose entry has an empty template
  // handle.
  if (found == confettiTemplateByConfettiType.end() || !found->second) {
    int kind = static_cast<int>(type);
    // The range check guards the array access for values cast from outside the enum: kind 1 is
    // reported as "Confetti_2", kind 7 as "kind 7".
    std::string name = kind >= 0 && kind < static_cast<int>(CONFETTI_TYPE_NAMES.names.size())
                           ? CONFETTI_TYPE_NAMES.names[static_cast<std::size_t>(kind)]
                           : "kind " + std::to_string(kind);
    platform::Log::Warning("no confetti template for " + name, this);
    return nullptr;
  }
  return &platform::World::Current().Instantiate(*found->second);
}

}  // namespace Hypercasual::Effects
