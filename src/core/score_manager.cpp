#include "core/score_manager.h"

#include <algorithm>
#include <string>

#include "platform/log.h"
#include "platform/scene/world.h"

namespace {

// The stored value of `key`, 0 when absent. Below 0 or above the most a
// player can reach the file was edited or damaged: refused with a warning.
int StoredCount(const char* key) {
  int stored = platform::World::Current().Preferences().GetInt(key, 0);
  if (stored >= 0 && stored <= ScoreManager::MAX_STORED) return stored;
  platform::Log::Warning(std::string("stored \"") + key + "\" is " + std::to_string(stored) + ", " +
                         (stored < 0 ? "below 0" : "above " + std::to_string(ScoreManager::MAX_STORED)) +
                         "; counting from 0");
  return 0;
}

}  // namespace

void ScoreManager::OnCreated() {
  SceneSingleton::OnCreated();
  Initialize();
}

void ScoreManager::Initialize() {
  OnScoreChange.Clear();
  OnScoreChange.Subscribe(this, &ScoreManager::RaiseBestScoreIfBeaten);
  // Through the setter: a stored best above 0 is written back and announced
  // once; 0, absent or a damaged value leaves the best at 0.
  SetBestScore(StoredCount(BEST_SCORE_PLAYER_PREFS_KEY));
  coins = StoredCount(COINS_PLAYER_PREFS_KEY);
}

void ScoreManager::AddCoins(int count) {
  if (count <= 0) return;
  coins = static_cast<int>(std::min<long long>(static_cast<long long>(coins) + count, MAX_STORED));
  platform::World::Current().Preferences().SetInt(COINS_PLAYER_PREFS_KEY, coins);
  OnCoinsChange.Invoke();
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
