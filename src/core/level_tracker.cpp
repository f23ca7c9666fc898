#include "core/level_tracker.h"

#include <algorithm>
#include <string>

#include "platform/log.h"
#include "platform/scene/world.h"

namespace Hypercasual::Core {

void LevelTracker::SetLevel(int value) {
  if (value < 1) return;
  if (value > MAX_LEVEL) {
    platform::Log::Warning("level " + std::to_string(value) + " is above the last level, " + std::to_string(MAX_LEVEL) +
                           "; the level stays " + std::to_string(level));
    return;
  }
  level = value;
  platform::World::Current().Preferences().SetInt(LEVEL_PLAYER_PREFS_KEY, value);
  OnLevelChange.Invoke();
}

void LevelTracker::SetProgress(float value) {
  progress = std::clamp(value, 0.0f, 1.0f);
  peakProgress = std::max(peakProgress, progress);
  OnProgressChange.Invoke();
}

float LevelTracker::PeakGain() const {
  if (startProgress >= 1) return peakProgress;
  return std::max(0.0f, (peakProgress - startProgress) / (1 - startProgress));
}

void LevelTracker::Initialize() {
  int stored = platform::World::Current().Preferences().GetInt(LEVEL_PLAYER_PREFS_KEY, DEFAULT_LEVEL);
  // A stored number below 1 cannot come from the setter: the file was edited
  // or damaged. Starting at level 0 or below would break level selection.
  if (stored < 1) {
    platform::Log::Warning("stored \"Level\" is " + std::to_string(stored) + ", below 1; starting at level 1");
    stored = DEFAULT_LEVEL;
  } else if (stored > MAX_LEVEL) {
    // No play gets there: the file was edited or damaged. Selecting the
    // level would work through every number up to it.
    platform::Log::Warning("stored \"Level\" is " + std::to_string(stored) + ", above the last level, " +
                           std::to_string(MAX_LEVEL) + "; starting at level 1");
    stored = DEFAULT_LEVEL;
  }
  level = stored;
}

}  // namespace Hypercasual::Core
