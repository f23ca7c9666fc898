// The score overlay: the current and the best score, counted up to their
// new values when they change. It follows its panel settings only; nothing
// in the game opens or closes it.
#pragma once

#include <string>

#include "platform/event.h"
#include "platform/tween/tween.h"
#include "platform/ui/label.h"
#include "platform/ui/panel.h"

namespace Hypercasual::Core {

class ScorePanel : public platform::ui::Panel {
 public:
  platform::Handle<platform::ui::Label> ScoreText;
  // "{0}" stands for the number; "{{" and "}}" for literal braces. Default "{0}".
  std::string ScoreTextFormat = "{0}";
  platform::Handle<platform::ui::Label> BestScoreText;
  std::string BestScoreTextFormat = "Best: {0}";  // as ScoreTextFormat
  // Count the shown numbers to their new values instead of jumping. Default true.
  bool TweenScore = true;
  float ScoreTweenDuration = 0.3f;  // seconds of game time of one count, >= 0

  // The numbers shown; setting one writes its label at once.
  int Score() const { return score; }
  void SetScore(int value);
  int BestScore() const { return bestScore; }
  void SetBestScore(int value);

  void OnScoreChange();
  void OnBestScoreChange();

  // `format` with every format item of argument 0 replaced by `value`:
  // "{0}", with an alignment ("{0,4}" right-aligns in 4 characters, "{0,-4}"
  // left-aligns) and an integer format ("{0:D5}" gives 00042; G, D, N, F, X
  // with a precision, or a pattern of 0 # , and .). "{{" and "}}" are
  // braces; anything else stays as written.
  static std::string Format(const std::string& format, int value);

  void Describe(platform::FieldVisitor& visitor) override;

 protected:
  void OnOpen() override;
  void OnEnabled() override;
  void OnDisabled() override;

 private:
  // A tween kept for reuse; a copy of the panel counts with tweens of its own.
  struct TweenSlot {
    platform::Tween tween;
    TweenSlot() = default;
    TweenSlot(const TweenSlot&) {}
    TweenSlot& operator=(const TweenSlot&) { return *this; }
  };

  void UpdateLayout();
  // Counts `shown` to `target` through `set`, restarting the kept tween from
  // the number shown now when one exists.
  void CountTo(TweenSlot& slot, int& shown, int target, void (ScorePanel::*set)(int));

  int score = 0;
  int bestScore = 0;
  TweenSlot scoreTweener;
  TweenSlot bestScoreTweener;
  platform::Subscriptions subscriptions_;  // while enabled
};

}  // namespace Hypercasual::Core
