// The built-in player of --autoplay. It plays through the same input as a
// person: a scripted finger on the screen.
//
// Each level:
//  1. On the start screen, after a short look, it puts the finger down (the
//     first touch starts the level).
//  2. During the battle its profile (player_profile.h) says, every Period()
//     seconds, whether the finger stays down and where the spawn point goes.
//  3. On the win or lose screen it lifts the finger, waits RESULT_PAUSE
//     seconds and taps the screen's button.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "app/player_profile.h"
#include "platform/component.h"
#include "platform/input/scripted_finger.h"

class LevelBehaviour;

namespace app {

class Autoplayer : public platform::Component {
 public:
  static constexpr float START_PAUSE = 0.6f;   // seconds on the start screen before the touch
  static constexpr float RESULT_PAUSE = 1.2f;  // seconds on a result screen before the button

  // How it plays (a profile name) and the seed of the profile's draws; each
  // copy of the component plays with a fresh profile of its own.
  std::string profileName = DEFAULT_PROFILE;
  std::uint32_t profileSeed = 0;

  Autoplayer() = default;
  Autoplayer(const Autoplayer& other)
      : Component(other), profileName(other.profileName), profileSeed(other.profileSeed) {}

 protected:
  void OnFrame() override;

 private:
  enum class Phase { Waiting, Holding, Result };
  PlayerProfile& Profile();
  void Steer(const LevelBehaviour& level, float elapsed);
  void TapResultButton();

  platform::ScriptedFinger finger{0};
  Phase phase = Phase::Waiting;
  float timer = 0;
  float steerTimer = 0;
  std::unique_ptr<PlayerProfile> profile;
};

}  // namespace app
