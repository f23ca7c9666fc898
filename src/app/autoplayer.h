// The built-in player of --autoplay. It plays through the same input as a
// person: a scripted finger on the screen.
//
// Policy, each level:
//  1. On the start screen, after a short look, it puts the finger down (the
//     first touch starts the level) and keeps it down for the whole battle,
//     since characters only come while a finger is down.
//  2. Once between two characters it steers: the spawn point goes where the
//     bots press the log hardest (the mean x of the bots near it), leaning
//     from the log's own x by at most LEAN units, and it steps aside from any
//     hole that lies between the spawn point and the log.
//
// It looks at the battle on physics steps, halfway between two characters,
// and its finger lands before the next one: at any frame rate it sees the
// same battle and every character comes where it meant. While no character
// is due (the crowd at its limit) it steers every STEER_PERIOD seconds.
//  3. On the win or lose screen it lifts the finger, waits RESULT_PAUSE
//     seconds and taps the screen's button.
//  4. In a window, an advertisement covers the game between levels: it
//     waits out the countdown, then taps the close control, as a person
//     would, and touches nothing under the card meanwhile.
#pragma once

#include "platform/component.h"
#include "platform/input/scripted_finger.h"
#include "platform/window/ad_overlay.h"

class LevelBehaviour;

namespace app {

class Autoplayer : public platform::Component {
 public:
  static constexpr float START_PAUSE = 0.6f;   // seconds on the start screen before the touch
  static constexpr float RESULT_PAUSE = 1.2f;  // seconds on a result screen before the button
  static constexpr float STEER_PERIOD = 0.25f;
  static constexpr float LEAN = 3.0f;           // largest lean from the log's x, world units
  static constexpr float TRACK_HALF_WIDTH = 9.0f;
  // Share of the screen's shorter side kept clear at the edges when pointing.
  static constexpr float SCREEN_MARGIN = 0.05f;

  // The spawn point's x the policy wants now, for the current level.
  float TargetX(const LevelBehaviour& level) const;

  // The window's advertisement card; none headless (ads are a log line there).
  platform::AdOverlay* adOverlay = nullptr;

 protected:
  void OnPhysicsStep() override;
  void OnFrame() override;

 private:
  enum class Phase { Waiting, Holding, Result };
  LevelBehaviour* CurrentLevel() const;
  // Whether this step is the moment to look at the battle again.
  bool SteerDue(const LevelBehaviour& level, float dt);
  // Puts the finger (down, or moves it) over the spawn point's row at x.
  void PointAt(const LevelBehaviour& level, float x);
  // PointAt at the end of this frame, when the camera has followed the log:
  // the next frame's ray from the finger goes through the same camera.
  platform::Routine PointAtEndOfFrame(float x);
  void TapResultButton();
  // True while an advertisement covers the screen (closing it when it can).
  bool DealWithAd();

  platform::ScriptedFinger finger{0};
  Phase phase = Phase::Waiting;
  float timer = 0;
  float steerTimer = 0;
  float lastSpawnClock = 0;
  // The x chosen on the last steering step, for the frame to point at.
  bool hasTarget = false;
  float targetX = 0;
};

}  // namespace app
