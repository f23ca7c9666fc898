/*
 * Fills the labels when the screen opens and turns a touch into the start of the level, through a
 * subscription in whileOpen_ that OnOpen makes and OnClose clears.
 */
#include "ui/start_panel.h"

#include <string>

#include "core/input_panel.h"
#include "core/level_manager.h"
#include "core/score_manager.h"
#include "platform/log.h"
#include "platform/ui/panels.h"

using Hypercasual::Core::InputPanel;

void StartPanel::OnOpen() {
  // Comes before the input lookup, so the labels are filled even when that finds nothing and
  // returns early.
  UpdateLayout();
  InputPanel* input = platform::ui::Panels::Get<InputPanel>();
  if (!input) {
    platform::Log::Warning(Owner().Path() + ": StartPanel finds no InputPanel, so no touch can start the level", this);
    return;
  }
  whileOpen_ = {input->OnInputStart.Connect(this, &StartPanel::OnInputStart)};
}

void StartPanel::OnClose() { whileOpen_.Clear(); }

void StartPanel::OnInputStart(glm::vec2 position) {
  (void)position;
  Close();
  if (LevelManager* levels = LevelManager::Instance()) levels->StartLevel();
}

void StartPanel::UpdateLayout() {
  ScoreManager* scores = ScoreManager::Instance();
  // Without a score manager the labels keep the text they had.
  if (!scores) return;
  if (BestScoreText) BestScoreText->text = "Best: " + std::to_string(scores->BestScore());
  if (CoinsText) CoinsText->text = "Coins: " + std::to_string(scores->Coins());
}

void StartPanel::Describe(platform::FieldVisitor& visitor) {
  Panel::Describe(visitor);
  platform::VisitField(visitor, "BestScoreText", BestScoreText);
  platform::VisitField(visitor, "CoinsText", CoinsText);
}
