/*
 * Opens on the level manager's loss event and fills its labels once per opening, from the level
 * manager and the score manager. Either manager may be absent: its labels then keep their earlier
 * text. Later score changes do not reach an open screen, because only OnOpen calls UpdateLayout.
 */
#include "ui/lose_panel.h"

#include <string>

#include "core/level_manager.h"
#include "core/score_manager.h"
#include "platform/log.h"
#include "platform/ui/panels.h"
#include "ui/start_panel.h"

void LosePanel::OnInit() {
  // Kept for the screen's whole life: the screen outlives every level.
  if (LevelManager* levels = LevelManager::Instance()) {
    // The cast makes the object's type agree with &Panel::Open, which is a member of the base
    // class.
    levels->OnLevelLose.Subscribe(static_cast<Panel*>(this), &Panel::Open);
  } else {
    platform::Log::Warning(Owner().Path() + ": LosePanel finds no LevelManager and will never open by itself", this);
  }
  if (CloseButton) CloseButton->onClick.Subscribe(this, &LosePanel::OnCloseClick);
}

void LosePanel::OnOpen() { UpdateLayout(); }

void LosePanel::UpdateLayout() {
  if (LevelManager* levels = LevelManager::Instance()) {
    if (LevelText) LevelText->text = "Level " + std::to_string(levels->Level());
    if (AmountCompleteRect) AmountCompleteRect->Owner().SetActive(showAmountComplete);
    if (showAmountComplete) {
      // A progress of 0.996 reads "99% Complete", while the bar gets the untruncated 0.996.
      float progress = levels->PeakGain();
      // Truncated: a level is not "100% Complete" until it is.
      int percent = static_cast<int>(progress * 100);
      if (AmountCompleteText) AmountCompleteText->text = std::to_string(percent) + "% Complete";
      if (ProgressFill) ProgressFill->SetFillAmount(progress);
    }
  }
  // Stands outside the level manager's block, so the scores are written even when there is no
  // level.
  if (ScoreManager* scores = ScoreManager::Instance()) {
    if (ScoreText) ScoreText->text = std::to_string(scores->Score());
    if (BestScoreText) BestScoreText->text = "Best: " + std::to_string(scores->BestScore());
  }
}

// The start screen is opened even if there is no level manager to complete the level.
void LosePanel::OnCloseClick() {
  if (LevelManager* levels = LevelManager::Instance()) levels->CompleteLevel();
  platform::ui::Panels::Open<StartPanel>();
}

void LosePanel::Describe(platform::FieldVisitor& visitor) {
  Panel::Describe(visitor);
  platform::VisitField(visitor, "showAmountComplete", showAmountComplete);
  platform::VisitField(visitor, "AmountCompleteRect", AmountCompleteRect);
  platform::VisitField(visitor, "LevelText", LevelText);
  platform::VisitField(visitor, "AmountCompleteText", AmountCompleteText);
  platform::VisitField(visitor, "ScoreText", ScoreText);
  platform::VisitField(visitor, "BestScoreText", BestScoreText);
  platform::VisitField(visitor, "ProgressFill", ProgressFill);
  platform::VisitField(visitor, "CloseButton", CloseButton);
}
