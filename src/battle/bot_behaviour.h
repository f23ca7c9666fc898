// The bots' side of a battle level: after a short random delay at the level
// start it creates bots at random points across the track, at random
// intervals averaging spawnFrequency, until the level is won or lost; it
// counts the living bots.
#pragma once

#include <glm/vec3.hpp>

#include "battle/character_counter.h"
#include "platform/event.h"
#include "platform/scene/routine.h"
#include "platform/scene/scene_object.h"

class BotBehaviour : public platform::Component, public CharacterCounter {
 public:
  // Authored in the level template.
  platform::Handle<platform::SceneObject> botTemplate;
  platform::Handle<platform::SceneObject> spawnPointBot;  // moved to each new spawn position
  float spawnFrequency = 1;                               // mean seconds between two bots, > 0

  // Longest random wait between the level start and the first spawning frame, seconds.
  static constexpr float MAX_START_DELAY = 1.5f;

  int Bots() const { return bots; }
  bool InGame() const { return inGame; }

  void CharacterAddOne() override;
  void CharacterRemoveOne() override;

  void StartLevel();
  void EndLevel();

  void Describe(platform::FieldVisitor& visitor) override;

 protected:
  void OnEnabled() override;
  void OnDisabled() override;
  void OnFirstFrame() override;
  void OnPhysicsStep() override;

 private:
  // Rounding allowance of clocks summed from 0.02 s steps.
  static constexpr float TIMER_SLACK = 1e-4f;
  void SpawnOne();

  bool inGame = false;
  int maxBots = 20;  // spawning goes on while at most this many live
  int bots = 0;
  float maxX = 9.5f;                 // spawn positions lie within x in [-maxX, maxX]
  float botTime = 0;                 // the spawn clock: a bot comes when it reaches spawnFrequency
  glm::vec3 botRotation{0, 180, 0};  // Euler degrees of every new bot: they face -z
  // Game seconds left of the start delay; below 0: none running. Counted in
  // physics steps like the spawn clock, so that bots start on the same step
  // at any frame rate.
  float startDelayLeft_ = -1;
  platform::Subscriptions subscriptions_;  // while enabled
};
