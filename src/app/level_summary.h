// The --summary report: one JSON line per completed level with the members
// "level", "template", "result", "seconds", "playerCharacters",
// "botCharacters" (each side's characters in the battle: those waiting at
// the start and those created during it), "merges", "splits" and "falls",
// and how close the level was: "progressMin" and "progressMax" (the log's lowest and highest progress
// toward the bots' flag, 0 at the player's flag, 1 at the bots'), "peakPlayers"
// and "peakBots" (most live characters of each side at once) and
// "firstBackSeconds" (game seconds from the start to the first time the log
// moved back toward the player's flag; null when it never did). It also asks
// the application to quit after a given number of completed levels. A level is
// told (and counted towards the quit) only once the level number it leads to
// is on disk, so a line on standard output is a result that is kept.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "battle/battle_stats.h"
#include "battle/bot_behaviour.h"
#include "battle/level_behaviour.h"
#include "platform/event.h"
#include "platform/scene/component.h"

namespace app {

class LevelSummary : public platform::Component {
 public:
  // Where the lines go; none: no report, only the level count.
  std::function<void(const std::string&)> report;
  // Quit after this many completed levels; 0: never.
  int quitAfter = 0;

  // How far (in progress) the log must fall back from its best so far to
  // count as having moved back: about a log's thickness.
  static constexpr float BACK_STEP = 0.02f;

  // Levels completed, told or not yet.
  int Completed() const { return completed; }
  int Wins() const { return wins; }
  int Told() const { return told; }
  // Why the run was stopped short, when a write of the preferences failed
  // (the store's reason); empty otherwise.
  const std::string& StoppedBy() const { return stoppedBy; }

 protected:
  void OnEnabled() override;
  void OnDisabled() override;
  void OnAfterFrame() override;
  void OnPhysicsStep() override;
  void OnFrame() override;

 private:
  void HandleStart();
  void HandleResult();
  void HandleComplete();
  void Look(float progress);

  platform::Subscriptions subscriptions_;   // while enabled
  platform::Handle<LevelBehaviour> level_;  // the level being played, from its start
  platform::Handle<BotBehaviour> bots_;
  BattleStats atStart;
  double startTime = 0;
  double resultTime = 0;
  bool playing = false;
  float progressMin = 0;
  float progressMax = 0;
  float progressBest = 0;
  int peakPlayers = 0;
  int peakBots = 0;
  double firstBack = -1;  // seconds after the start; negative: not yet
  double startPhysicsTime = 0;
  int stepsSinceLook = 0;  // physics steps since the last look at the battle
  int playersAtStart = 0;
  int botsAtStart = 0;
  int completed = 0;
  int wins = 0;
  // Completed levels not yet told, waiting for the preferences to reach the disk.
  int held = 0;
  int told = 0;
  std::vector<std::string> waiting;
  std::string stoppedBy;
};

}  // namespace app
