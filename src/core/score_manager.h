// The score of the current run, the best score ever reached and the coins
// won in every launch. The best score and the coin total are kept in the
// preference store; the best only ever grows, the score is not kept and may
// go down.
#pragma once

#include "core/scene_singleton.h"
#include "platform/event.h"

class ScoreManager : public Hypercasual::Core::SceneSingleton<ScoreManager> {
 public:
  static constexpr const char* BEST_SCORE_PLAYER_PREFS_KEY = "BestScore";
  static constexpr const char* COINS_PLAYER_PREFS_KEY = "Coins";
  // No play gets this far (a dozen coins a win); a stored best or total
  // above it was edited or damaged, and adding to it could overflow.
  static constexpr int MAX_STORED = 100000000;

  // Raised on every Score change. Initialize() replaces its handlers with the
  // best-score check, so that check runs before every later subscriber.
  platform::Event<> OnScoreChange;
  // Raised when the best score rises.
  platform::Event<> OnBestScoreChange;
  // Raised when coins are added to the total.
  platform::Event<> OnCoinsChange;

  int Score() const { return score; }
  // Stored as given and announced, also when it goes down or stays the same.
  void SetScore(int value);

  int BestScore() const { return bestScore; }
  // Only a value above the current best is taken: stored, written to the
  // preference store and announced. Anything else is ignored.
  void SetBestScore(int value);

  // The coins won in every launch, kept under "Coins".
  int Coins() const { return coins; }
  // Adds `count` (above 0; anything else is ignored) to the total, stores it
  // and announces it. The total stops at MAX_STORED.
  void AddCoins(int count);

  // Installs the best-score check on OnScoreChange (dropping any handler
  // subscribed before) and loads the stored best score and coin total; a
  // stored value below 0 or above MAX_STORED is refused with a warning and
  // counts as 0. Run on creation.
  void Initialize();

 protected:
  void OnCreated() override;

 private:
  void RaiseBestScoreIfBeaten();

  int score = 0;
  int bestScore = 0;
  int coins = 0;
};
