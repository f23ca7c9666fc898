// The one entry point for visual feedback: text pop-ups over the screen or
// the world, reward bursts, confetti and camera shakes. It picks the template
// of each effect and hands the work on: pop-ups to the PopUpManager, bursts
// to the RewardMachine, shakes (through the world-wide shake event) to every
// enabled CameraImpulseController. Confetti it makes itself.
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/scene_singleton.h"
#include "feedback/pop_up_space.h"
#include "feedback/reward_machine.h"
#include "feedback/text_pop_up.h"
#include "platform/event.h"
#include "platform/log.h"
#include "platform/tween/animation_curve.h"

namespace Hypercasual::Effects {

class EffectsManager : public Core::SceneSingleton<EffectsManager> {
 public:
  enum class ImpulseType { Light = 0, Medium = 1, Heavy = 2 };
  enum class ConfettiType { Confetti_1 = 0, Confetti_2 = 1, Confetti_3 = 2, Confetti_4 = 3 };

  static constexpr const char* MISSING_TEMPLATE_WARNING =
      "Pop up was not assigned in the inspector. Default prefab will be used";

  // A default template and alternatives by index.
  template <class T>
  struct PopUpOptionsBase : platform::Serializable {
    platform::Handle<T> defaultTemplate;
    std::vector<platform::Handle<T>> customTemplates;
    void Describe(platform::FieldVisitor& v) override {
      platform::VisitField(v, "defaultTemplate", defaultTemplate);
      platform::VisitField(v, "customTemplates", customTemplates);
    }
  };

  struct TextPopUpOptions final : PopUpOptionsBase<TextPopUp> {
    // The alpha of every text pop-up's fade, read from 1 (its start) down to 0.
    platform::AnimationCurve fadeOutCurve = platform::AnimationCurve::Linear(0, 0, 1, 1);
    const platform::AnimationCurve& FadeOutCurve() const { return fadeOutCurve; }
    void Describe(platform::FieldVisitor& v) override;
  };

  struct RewardMachineOptions final : PopUpOptionsBase<RewardEntityComponents> {};

  struct Confetti final : platform::Serializable {
    ConfettiType confettiType = ConfettiType::Confetti_1;
    platform::Handle<platform::SceneObject> _template;  // authored as "template"
    ConfettiType GetConfettiType() const { return confettiType; }
    platform::SceneObject* Template() const { return _template.Get(); }
    void Describe(platform::FieldVisitor& v) override;
  };

  // Authored in the scene.
  TextPopUpOptions textPopUpOptions;
  RewardMachineOptions rewardMachineOptions;
  std::vector<Confetti> confettis;

  const TextPopUpOptions& GetTextPopUpOptions() const { return textPopUpOptions; }
  const RewardMachineOptions& GetTRewardmachineoptins() const { return rewardMachineOptions; }
  // `confettis` by kind number, filled when the manager is created.
  const std::map<int, platform::Handle<platform::SceneObject>>& ConfettiTemplates() const {
    return confettiTemplateByConfettiType;
  }

  // Screen pop-ups, at (0, 0) unless a position is given; the template's
  // text colour unless a colour is given. -1 (or any index without a custom
  // template) takes the default template.
  void ShowTextScreenSpace(const std::string& text, int popUpTemplateIndex = -1);
  void ShowTextScreenSpace(const std::string& text, const platform::Color& color, int popUpTemplateIndex = -1);
  void ShowTextScreenSpace(const std::string& text, glm::vec2 position, int popUpTemplateIndex = -1);
  void ShowTextScreenSpace(const std::string& text, const platform::Color& color, glm::vec2 position,
                           int popUpTemplateIndex = -1);
  // A pop-up over a world point.
  void ShowTextWorldSpace(const std::string& text, const glm::vec3& worldposition, int popUpTemplateIndex = -1);
  void ShowTextWorldSpace(const std::string& text, const glm::vec3& worldposition, const platform::Color& color,
                          int popUpTemplateIndex = -1);

  // Raises the shake event when anything listens to it.
  static void ShakeCamera(ImpulseType impulseType = ImpulseType::Medium);
  // The shake event; shared by every effects manager of the world and
  // outliving them.
  static platform::Event<ImpulseType>& _cameraShake();

  // Bursts of `count` entities from a screen point ((0, 0) when none) or
  // from the screen point of a world point ((0, 0, 0) when none), to
  // `destination` or the reward machine's default target.
  void ShowRewardBurstScreenSpace(int count = 1, std::optional<glm::vec2> spawnPoint = std::nullopt,
                                  std::optional<glm::vec2> destination = std::nullopt, int templateIndex = -1);
  void ShowRewardBurstWorldSpace(int count = 1, std::optional<glm::vec3> spawnPoint = std::nullopt,
                                 std::optional<glm::vec2> destination = std::nullopt, int templateIndex = -1);

  // A new copy of the kind's confetti template, with no parent, where the
  // template places it; null (with a warning) for a kind with no template.
  platform::SceneObject* PlayConfetti(ConfettiType type);

  // The default template when the index is out of range; a custom template's
  // empty slot logs MISSING_TEMPLATE_WARNING and also gives the default.
  template <class T>
  static T* TryGetPopUpTemplate(int templateIndex, const PopUpOptionsBase<T>& templatesData) {
    if (templateIndex < 0 || templateIndex >= static_cast<int>(templatesData.customTemplates.size())) {
      return templatesData.defaultTemplate.Get();
    }
    if (T* custom = templatesData.customTemplates[static_cast<std::size_t>(templateIndex)].Get()) return custom;
    platform::Log::Warning(MISSING_TEMPLATE_WARNING);
    return templatesData.defaultTemplate.Get();
  }

  // The fade curve of the scene's effects manager at `t` (0..1); `t` itself
  // when there is no manager.
  static float FadeOutAlpha(float t);

  void Describe(platform::FieldVisitor& v) override;

 protected:
  void OnCreated() override;

 private:
  void PopUpText(PopUpSpace space, const std::string& text, const glm::vec3& position,
                 std::optional<platform::Color> color, int popUpTemplateIndex);

  std::map<int, platform::Handle<platform::SceneObject>> confettiTemplateByConfettiType;
};

extern const platform::EnumNames IMPULSE_TYPE_NAMES;
extern const platform::EnumNames CONFETTI_TYPE_NAMES;

}  // namespace Hypercasual::Effects
