// The --summary report: one JSON line per completed level with the members
// "level", "template", "result", "seconds", "playerCharacters",
// "botCharacters", "merges", "splits" and "falls". It also asks the
// application to quit after a given number of completed levels.
#pragma once

#include <functional>
#include <string>

#include "battle/battle_stats.h"
#include "platform/component.h"

namespace app {

class LevelSummary : public platform::Component {
 public:
  // Where the lines go; none: no report, only the level count.
  std::function<void(const std::string&)> report;
  // Quit after this many completed levels; 0: never.
  int quitAfter = 0;

  int Completed() const { return completed; }
  int Wins() const { return wins; }

 protected:
  void OnEnabled() override;
  void OnDisabled() override;

 private:
  void HandleStart();
  void HandleResult();
  void HandleComplete();

  bool subscribed = false;
  BattleStats atStart;
  double startTime = 0;
  double resultTime = 0;
  int completed = 0;
  int wins = 0;
};

}  // namespace app
