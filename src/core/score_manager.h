// The score of the current run and the best score ever reached. The best
// score is kept in the preference store and only ever grows; the score is
// not kept and may go down.
#pragma once

#include "core/scene_singleton.h"
#include "platform/event.h"

class ScoreManager : public Hypercasual::Core::SceneSingleton<ScoreManager> {
 public:
  static constexpr const char* BEST_SCORE_PLAYER_PREFS_KEY = "BestScore";

  // Raised on every Score change. Initialize() replaces its handlers with the
  // best-score check, so that check runs before every later subscriber.
  platform::Event<> OnScoreChange;
  // Raised when the best score rises.
  platform::Event<> OnBestScoreChange;

  int Score() const { return score; }
  // Stored as given and announced, also when it goes down or stays the same.
  void SetScore(int value);

  int BestScore() const { return bestScore; }
  // Only a value above the current best is taken: stored, written to the
  // preference store and announced. Anything else is ignored.
  void SetBestScore(int value);

  // Installs the best-score check on OnScoreChange (dropping any handler
  // subscribed before) and loads the stored best score. Run on creation.
  void Initialize();

 protected:
  void OnCreated() override;

 private:
  void RaiseBestScoreIfBeaten();

  int score = 0;
  int bestScore = 0;
};
