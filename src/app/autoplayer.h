// The built-in player of --autoplay. It plays through the same input as a
// person: a scripted finger on the screen.
//
// Each level:
//  1. On the start screen, after a short look, it puts the finger down (the
//     first touch starts the level).
//  2. Once between two characters its profile (player_profile.h) looks at
//     the battle and says whether the finger stays down and where the spawn
//     point goes.
//
// It looks at the battle on physics steps, halfway between two characters,
// and its finger lands before the next one: at any frame rate it sees the
// same battle and every character comes where it meant. While no character
// is due (the crowd at its limit) it steers every STEER_PERIOD seconds.
//  3. On the win or lose screen it lifts the finger, waits RESULT_PAUSE
//     seconds and taps the screen's button (again each RESULT_PAUSE until it
//     takes, once the last tap has had its TAP_FRAMES frames).
//  4. In a window, an advertisement covers the game between levels: it
//     waits out the countdown, then taps the close control, as a person
//     would, and touches nothing under the card meanwhile.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "app/player_profile.h"
#include "battle/level_behaviour.h"
#include "platform/input/scripted_finger.h"
#include "platform/scene/component.h"
#include "platform/window/ad_overlay.h"

namespace app {

class Autoplayer : public platform::Component {
 public:
  static constexpr float START_PAUSE = 0.6f;   // seconds on the start screen before the touch
  static constexpr float RESULT_PAUSE = 1.2f;  // seconds on a result screen before the button
  static constexpr float STEER_PERIOD = 0.25f;
  // Frames a tap takes to act: the finger's down reaches the button at the
  // next frame, its up (the click) at the one after, seen the frame after that.
  static constexpr int TAP_FRAMES = 3;
  // Share of the screen's shorter side kept clear at the edges when pointing.
  static constexpr float SCREEN_MARGIN = 0.05f;

  // How it plays (a profile name) and the seed of the profile's draws; each
  // copy of the component plays with a fresh profile of its own.
  std::string profileName = DEFAULT_PROFILE;
  std::uint32_t profileSeed = 0;

  Autoplayer() = default;
  Autoplayer(const Autoplayer& other)
      : Component(other), profileName(other.profileName), profileSeed(other.profileSeed) {}

  // The window's advertisement card; none headless (ads are a log line there).
  platform::AdOverlay* adOverlay = nullptr;

  // The level was replaced by a new one on the start screen (--watch): the
  // finger comes up and the start screen is played as at any level's start.
  void LevelReplaced();

 protected:
  void OnPhysicsStep() override;
  void OnFrame() override;

 private:
  enum class Phase { Waiting, Holding, Result };
  PlayerProfile& Profile();
  // The level on the screen. While one plays it stays the same until its
  // result, so it is looked up once then instead of on every step.
  LevelBehaviour* Level();
  // The profile's look at the battle: sets the target.
  void Decide(const LevelBehaviour& level);
  // Whether this step is the moment to look at the battle again.
  bool SteerDue(const LevelBehaviour& level, float dt);
  // Puts the finger (down, or moves it) over the spawn point's row at x;
  // `start`: the touch that starts the level.
  void PointAt(const LevelBehaviour& level, float x, bool start = false);
  // PointAt at the end of this frame, when the camera has followed the log:
  // the next frame's ray from the finger goes through the same camera.
  platform::Routine PointAtEndOfFrame(float x);
  void TapResultButton();
  // True while an advertisement covers the screen (closing it when it can).
  bool DealWithAd();

  platform::ScriptedFinger finger{0};
  Phase phase = Phase::Waiting;
  float timer = 0;
  int framesSinceTap = 0;
  float steerTimer = 0;
  float lastSpawnClock = 0;
  // What the last steering step chose, for the frame to do.
  bool hasTarget = false;
  bool targetDown = true;
  float targetX = 0;
  float sinceDecision = 0;  // game seconds since the profile last looked
  std::unique_ptr<PlayerProfile> profile;
  platform::Handle<LevelBehaviour> playing;  // the level being played, while one is
  int playingNumber = -1;                    // its level number
};

}  // namespace app
