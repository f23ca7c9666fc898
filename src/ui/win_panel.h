// The screen that opens by itself when the level is won and shows the level
// just won and the scores. Its button completes the level (advancing it when
// the level manager is set to) and opens the start screen; the win screen
// does not close itself: an exclusive start screen closes it.
#pragma once

#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/panel.h"

class WinPanel : public platform::ui::Panel {
 public:
  platform::Handle<platform::ui::Label> LevelText;      // "Level 7"
  platform::Handle<platform::ui::Label> ScoreText;      // the score, digits only
  platform::Handle<platform::ui::Label> BestScoreText;  // the best score, digits only
  // The screen's button; its clicks call OnCloseClick. Optional: without it
  // OnCloseClick has to be called by other means.
  platform::Handle<platform::ui::Button> CloseButton;

  void OnCloseClick();

  void Describe(platform::FieldVisitor& visitor) override;

 protected:
  void OnInit() override;
  void OnOpen() override;

 private:
  void UpdateLayout();
};
