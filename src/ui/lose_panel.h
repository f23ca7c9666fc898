// The screen that opens by itself when the level is lost: the level, how
// close the player came (when so set: the highest progress of the level,
// since at a loss the log always stands at the player's own flag) and the
// scores. Its button completes the
// level (which replays it) and opens the start screen; the lose screen does
// not close itself: an exclusive start screen closes it.
#pragma once

#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/ui/layout_rect.h"
#include "platform/ui/panel.h"

class LosePanel : public platform::ui::Panel {
 public:
  // Shows the percentage group; off: the group is hidden and its text and
  // bar keep whatever they showed. Default false.
  bool showAmountComplete = false;
  // The group of the percentage and the bar, switched on and off as a whole.
  platform::Handle<platform::ui::LayoutRect> AmountCompleteRect;
  platform::Handle<platform::ui::Label> LevelText;           // "Level 7"
  platform::Handle<platform::ui::Label> AmountCompleteText;  // "99% Complete"
  platform::Handle<platform::ui::Label> ScoreText;           // the score, digits only
  platform::Handle<platform::ui::Label> BestScoreText;       // "Best: 120"
  platform::Handle<platform::ui::Image> ProgressFill;        // fill amount = highest progress, 0..1
  // The screen's button; its clicks call OnCloseClick. Optional.
  platform::Handle<platform::ui::Button> CloseButton;

  void OnCloseClick();

  void Describe(platform::FieldVisitor& visitor) override;

 protected:
  void OnInit() override;
  void OnOpen() override;

 private:
  void UpdateLayout();
};
