/*
 * Plays a floating text's whole life from a single Show call. Show writes the label, shifts the
 * object, and starts the movement, scale and fade side by side, all timed by the same settings. A
 * separate delayed call removes the object, so removal does not wait for the animations to finish.
 * The label is found in OnCreated, which has to run before Show for the text to appear.
 */
#include "feedback/text_pop_up.h"

#include "feedback/effects_manager.h"
#include "platform/scene/time.h"
#include "platform/scene/world.h"
#include "platform/tween/tweens.h"

namespace Hypercasual::Effects {

// Names and values pair up by position and must match the ScaleType enumerators.
const platform::EnumNames TEXT_POP_UP_SCALE_TYPE_NAMES{{"None", "Linear", "Punch"}, {0, 1, 2}};

void TextPopUpSettings::Describe(platform::FieldVisitor& v) {
  platform::VisitField(v, "_localOffset", _localOffset);
  platform::VisitField(v, "applyMoveUp", applyMoveUp);
  platform::VisitField(v, "UpDistance", UpDistance);
  platform::VisitField(v, "MoveUpDuration", MoveUpDuration);
  platform::VisitEnumField(v, "scaleType", scaleType, TEXT_POP_UP_SCALE_TYPE_NAMES);
  platform::VisitField(v, "PunchScaleFactor", PunchScaleFactor);
  platform::VisitField(v, "LinearScaleFactor", LinearScaleFactor);
  platform::VisitField(v, "ScaleDuration", ScaleDuration);
  platform::VisitField(v, "PunchVibrationsCount", PunchVibrationsCount);
  platform::VisitField(v, "applyFade", applyFade);
  platform::VisitField(v, "FadeDuration", FadeDuration);
  platform::VisitField(v, "DestroyAfterSeconds", DestroyAfterSeconds);
}

void TextPopUp::Describe(platform::FieldVisitor& v) { platform::VisitField(v, "settings", settings); }

void TextPopUp::OnCreated() { textField = GetComponent<platform::ui::Label>(); }

const TextPopUpSettings& TextPopUp::Settings() const {
  static const TextPopUpSettings defaults;
  const TextPopUpSettings* s = settings.Get();
  return s ? *s : defaults;
}

void TextPopUp::Show(const std::string& text, const platform::Color& color) {
  // The colour goes in before the other overload starts the fade, which then adjusts the alpha of
  // this colour.
  if (platform::ui::Label* label = textField.Get()) label->color = color;
  Show(text);
}

void TextPopUp::Show(const std::string& text) {
  const TextPopUpSettings& s = Settings();
  if (platform::ui::Label* label = textField.Get()) label->text = text;
  platform::Transform& t = GetTransform();
  // The offset is applied before the upward move reads the position, so the drift starts from the
  // shifted place. From y = 10 with an offset of 20 and the default distance, the text runs from
  // 30 to 530.
  t.SetLocalPosition(t.LocalPosition() + s._localOffset);
  if (s.applyMoveUp) {
    platform::Tweens::LocalMove(t, t.LocalPosition() + glm::vec3(0, s.UpDistance, 0), s.MoveUpDuration);
  }
  // The label shares this object, so its scale is the object's.
  if (s.scaleType == TextPopUpSettings::ScaleType::Linear) {
    platform::Tweens::Scale(t, s.LinearScaleFactor, s.ScaleDuration);
  } else if (s.scaleType == TextPopUpSettings::ScaleType::Punch) {
    platform::Tweens::PunchScale(t, glm::vec3(1) * s.PunchScaleFactor, s.ScaleDuration, s.PunchVibrationsCount, 1.0f);
  }
  if (s.applyFade) StartRoutine(Fade(s.FadeDuration));
  platform::SceneObject* self = &Owner();
  // This should outlast the fade: the defaults leave 2.5 - 2.25 = 0.25 seconds with the text
  // already invisible.
  platform::Tweens::DelayedCall(s.DestroyAfterSeconds, [self] { platform::Destroy(*self); }).SetTarget(Owner());
}

// Counts the remaining time down and passes the remaining share, from 1 towards 0, to the fade
// curve. With a duration of 2.25, after 0.45 seconds t is 1.8 and the share 0.8. A duration of
// zero or less hides the label at once, before the division is reached.
platform::Routine TextPopUp::Fade(float duration) {
  float t = duration;
  while (true) {
    // Looked up again on each pass, because the label may have gone while the routine was waiting
    // for the next frame.
    platform::ui::Label* label = textField.Get();
    if (t <= 0) {
      if (label) label->SetAlpha(0);
      co_return;
    }
    if (label) label->SetAlpha(EffectsManager::FadeOutAlpha(t / duration));
    t -= platform::Time::DeltaTime();
    co_await platform::NextFrame{};
  }
}

}  // namespace Hypercasual::Effects
