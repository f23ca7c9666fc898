/*
 * Opens on the level manager's win event and hands over to the start screen when its button is
 * clicked. Both subscriptions are made in OnInit, while the texts are read anew at each opening.
 */
#include "ui/win_panel.h"

#include <string>

#include "core/level_manager.h"
#include "core/score_manager.h"
#include "platform/log.h"
#include "platform/ui/panels.h"
#include "ui/start_panel.h"

void WinPanel::OnInit() {
  // Kept for the screen's whole life: the screen outlives every level.
  if (LevelManager* levels = LevelManager::Instance()) {
    levels->OnLevelWin.Subscribe(static_cast<Panel*>(this), &Panel::Open);
  } else {
    platform::Log::Warning(Owner().Path() + ": WinPanel finds no LevelManager and will never open by itself", this);
  }
  if (CloseButton) CloseButton->onClick.Subscribe(this, &WinPanel::OnCloseClick);
}

void WinPanel::OnOpen() { UpdateLayout(); }

// Each manager and label is checked on its own, so a missing one leaves only its own text
// unchanged.
void WinPanel::UpdateLayout() {
  // The level number advances in CompleteLevel, so this is the level just won.
  if (LevelManager* levels = LevelManager::Instance()) {
    if (LevelText) LevelText->text = "Level " + std::to_string(levels->Level());
  }
  if (ScoreManager* scores = ScoreManager::Instance()) {
    if (ScoreText) ScoreText->text = std::to_string(scores->Score());
    if (BestScoreText) BestScoreText->text = std::to_string(scores->BestScore());
  }
}

void WinPanel::OnCloseClick() {
  // The level is completed before the start screen opens, so that screen appears with the level
  // already advanced where that applies. Without a level manager it still opens.
  if (LevelManager* levels = LevelManager::Instance()) levels->CompleteLevel();
  platform::ui::Panels::Open<StartPanel>();
}

void WinPanel::Describe(platform::FieldVisitor& visitor) {
  Panel::Describe(visitor);
  platform::VisitField(visitor, "LevelText", LevelText);
  platform::VisitField(visitor, "ScoreText", ScoreText);
  platform::VisitField(visitor, "BestScoreText", BestScoreText);
  platform::VisitField(visitor, "CloseButton", CloseButton);
}
