// A scripted player for headless runs: starts each level, wins it and
// presses the win screen's button, and quits after the requested levels.
#pragma once

#include <functional>
#include <string>

#include "platform/component.h"

namespace app {

class LevelLoopPlayer : public platform::Component {
 public:
  // Levels to play before asking the application to quit.
  int levels = 1;
  // Seconds of play before the win, and before pressing the button.
  float playSeconds = 1.0f;
  float resultSeconds = 0.5f;
  // Where progress lines go (standard output in the program).
  std::function<void(const std::string&)> report;

  int LevelsCompleted() const { return completed; }

 protected:
  void OnEnabled() override;
  void OnDisabled() override;

 private:
  void HandleLevelInit();
  platform::Routine PlayOneLevel();
  void Say(const std::string& line);

  int completed = 0;
  bool subscribed = false;
};

}  // namespace app
