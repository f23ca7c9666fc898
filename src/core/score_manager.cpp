#include "core/score_manager.h"

#include "platform/scene/world.h"

void ScoreManager::OnCreated() {
  SceneSingleton::OnCreated();
  Initialize();
}

void ScoreManager::Initialize() {
  OnScoreChange.Clear();
  OnScoreChange.Subscribe(this, &ScoreManager::RaiseBestScoreIfBeaten);
  // Through the setter: a stored best above 0 is written back and announced
  // once; 0, absent or a damaged negative value leaves the best at 0.
  SetBestScore(platform::World::Current().Preferences().GetInt(BEST_SCORE_PLAYER_PREFS_KEY, 0));
}

void ScoreManager::SetScore(int value) {
  score = value;
  OnScoreChange.Invoke();
}

void ScoreManager::SetBestScore(int value) {
  if (value <= bestScore) return;
  bestScore = value;
  platform::World::Current().Preferences().SetInt(BEST_SCORE_PLAYER_PREFS_KEY, value);
  OnBestScoreChange.Invoke();
}

void ScoreManager::RaiseBestScoreIfBeaten() {
  if (score > bestScore) SetBestScore(score);
}
