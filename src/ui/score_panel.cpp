#include "ui/score_panel.h"

#include "core/score_manager.h"
#include "platform/tween/tweens.h"

namespace Hypercasual::Core {

std::string ScorePanel::Format(const std::string& format, int value) {
  const std::string number = std::to_string(value);
  std::string out;
  out.reserve(format.size() + number.size());
  for (std::size_t i = 0; i < format.size(); ++i) {
    if (format.compare(i, 3, "{0}") == 0) {
      out += number;
      i += 2;
    } else if ((format[i] == '{' || format[i] == '}') && i + 1 < format.size() && format[i + 1] == format[i]) {
      out += format[i];
      ++i;
    } else {
      out += format[i];
    }
  }
  return out;
}

void ScorePanel::SetScore(int value) {
  score = value;
  if (ScoreText) ScoreText->text = Format(ScoreTextFormat, value);
}

void ScorePanel::SetBestScore(int value) {
  bestScore = value;
  if (BestScoreText) BestScoreText->text = Format(BestScoreTextFormat, value);
}

void ScorePanel::OnOpen() { UpdateLayout(); }
void ScorePanel::OnScoreChange() { UpdateLayout(); }
void ScorePanel::OnBestScoreChange() { UpdateLayout(); }

void ScorePanel::OnEnabled() {
  Panel::OnEnabled();
  if (ScoreManager* scores = ScoreManager::Instance()) {
    scores->OnScoreChange.Subscribe(this, &ScorePanel::OnScoreChange);
    scores->OnBestScoreChange.Subscribe(this, &ScorePanel::OnBestScoreChange);
  }
}

void ScorePanel::OnDisabled() {
  Panel::OnDisabled();
  // At scene teardown the score manager may be gone already.
  if (ScoreManager* scores = ScoreManager::Instance()) {
    scores->OnScoreChange.Unsubscribe(this, &ScorePanel::OnScoreChange);
    scores->OnBestScoreChange.Unsubscribe(this, &ScorePanel::OnBestScoreChange);
  }
}

void ScorePanel::UpdateLayout() {
  ScoreManager* scores = ScoreManager::Instance();
  if (!scores) return;
  if (!TweenScore) {
    SetScore(scores->Score());
    SetBestScore(scores->BestScore());
    return;
  }
  CountTo(scoreTweener, score, scores->Score(), &ScorePanel::SetScore);
  CountTo(bestScoreTweener, bestScore, scores->BestScore(), &ScorePanel::SetBestScore);
}

void ScorePanel::CountTo(TweenSlot& slot, int& shown, int target, void (ScorePanel::*set)(int)) {
  if (slot.tween) {
    // From the number shown at this moment, so a change mid-count carries on
    // from there instead of jumping back.
    slot.tween.ChangeValues(shown, target, ScoreTweenDuration);
    slot.tween.Play();
    return;
  }
  int* value = &shown;
  slot.tween = platform::Tweens::To([value] { return *value; }, [this, set](int v) { (this->*set)(v); }, target,
                                    ScoreTweenDuration)
                   .SetAutoKill(false)
                   .SetTarget(*this);
}

void ScorePanel::Describe(platform::FieldVisitor& visitor) {
  Panel::Describe(visitor);
  platform::VisitField(visitor, "ScoreText", ScoreText);
  platform::VisitField(visitor, "ScoreTextFormat", ScoreTextFormat);
  platform::VisitField(visitor, "BestScoreText", BestScoreText);
  platform::VisitField(visitor, "BestScoreTextFormat", BestScoreTextFormat);
  platform::VisitField(visitor, "TweenScore", TweenScore);
  platform::VisitField(visitor, "ScoreTweenDuration", ScoreTweenDuration);
}

}  // namespace Hypercasual::Core
