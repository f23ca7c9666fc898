// The current level number (kept in the preference store under "Level") and
// the progress of the level being played.
#pragma once

#include "platform/event.h"

namespace Hypercasual::Core {

class LevelTracker {
 public:
  static constexpr const char* LEVEL_PLAYER_PREFS_KEY = "Level";
  // No player gets this far; a stored number above it was edited or damaged,
  // and level selection works through every number up to the level.
  static constexpr int MAX_LEVEL = 100000;

  platform::Event<> OnLevelChange;
  platform::Event<> OnProgressChange;

  int Level() const { return level; }
  // Below 1 is ignored, above MAX_LEVEL refused with a warning. Otherwise
  // stored, written to the preference store and announced, also when the
  // value is unchanged.
  void SetLevel(int value);

  float Progress() const { return progress; }
  // Clamped to 0..1; announced on every call.
  void SetProgress(float value);
  // The highest progress since ResetPeakProgress.
  float PeakProgress() const { return peakProgress; }
  // How close the player came: the share of the way from the progress at the
  // level's start to 1 that the peak covered. A level that starts half way
  // (a log between two flags) reads 0 until the player gains ground.
  float PeakGain() const;
  // The peak starts again from the progress as it stands (a level's start).
  void ResetPeakProgress() { peakProgress = startProgress = progress; }

  // Reads the stored level number (1 when absent, below 1 or above
  // MAX_LEVEL, the last two with a warning). No event.
  void Initialize();

 private:
  static constexpr int DEFAULT_LEVEL = 1;

  int level = DEFAULT_LEVEL;
  float progress = 0;
  float peakProgress = 0;
  float startProgress = 0;
};

}  // namespace Hypercasual::Core
