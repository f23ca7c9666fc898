// One floating text: shown once, it drifts up, punches or grows, fades by the
// effects manager's fade curve and removes its own object. Lives on the
// pop-up template next to the label it animates.
#pragma once

#include <glm/vec3.hpp>
#include <string>

#include "platform/color.h"
#include "platform/scene/component.h"
#include "platform/scene/data_asset.h"
#include "platform/scene/routine.h"
#include "platform/ui/label.h"

namespace Hypercasual::Effects {

// How a pop-up moves and fades. A data asset shared by pop-up templates.
class TextPopUpSettings final : public platform::DataAsset {
 public:
  enum class ScaleType { None = 0, Linear = 1, Punch = 2 };

  glm::vec3 _localOffset{0, 0, 0};  // added to the local position when shown, local units
  bool applyMoveUp = true;
  float UpDistance = 500;    // local units
  float MoveUpDuration = 2;  // seconds
  ScaleType scaleType = ScaleType::Punch;
  float PunchScaleFactor = 0.1f;   // the punch is (1, 1, 1) x this
  float LinearScaleFactor = 1.5f;  // uniform scale the linear animation ends at
  float ScaleDuration = 1;         // seconds, either animation
  int PunchVibrationsCount = 6;
  bool applyFade = true;
  float FadeDuration = 2.25f;        // seconds
  float DestroyAfterSeconds = 2.5f;  // lifetime, seconds

  void Describe(platform::FieldVisitor& v) override;
};
extern const platform::EnumNames TEXT_POP_UP_SCALE_TYPE_NAMES;

class TextPopUp : public platform::Component {
 public:
  platform::Handle<platform::ui::Label> textField;  // found on the same object when created
  platform::Handle<TextPopUpSettings> settings;     // set in the template; none: the defaults

  // Sets the text and starts the animations and the timed removal.
  void Show(const std::string& text);
  // Sets the label's colour first.
  void Show(const std::string& text, const platform::Color& color);

  void Describe(platform::FieldVisitor& v) override;

 protected:
  void OnCreated() override;

 private:
  const TextPopUpSettings& Settings() const;
  platform::Routine Fade(float duration);
};

}  // namespace Hypercasual::Effects
