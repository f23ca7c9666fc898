// The player's side of a battle level: while a finger is down during play it
// creates a player character every spawnFrequency seconds at a spawn point
// that follows the finger across the track, counts the living player
// characters, and turns the log's place between the flags into the level
// progress.
#pragma once

#include <glm/vec2.hpp>
#include <optional>

#include "battle/character_counter.h"
#include "battle/log_behaviour.h"
#include "battle/tween_slot.h"
#include "core/level_manager.h"
#include "platform/event.h"
#include "platform/render/renderer.h"
#include "platform/scene/scene_object.h"

class LevelBehaviour : public platform::Component, public CharacterCounter {
 public:
  // Authored in the level template.
  platform::Handle<platform::SceneObject> spawnPointPlayer;  // marker: scale 1 shown, 0.0001 hidden
  platform::Handle<platform::Renderer> playerFlag;
  platform::Handle<platform::Renderer> botsFlag;
  platform::Handle<platform::Renderer> playerStartZone;
  platform::Handle<platform::Renderer> botsStartZone;
  platform::Handle<platform::SceneObject> characterTemplate;  // the player character
  platform::Handle<LogBehaviour> log;
  float spawnFrequency = 0.3f;  // seconds between two characters while a finger is down
  // Layers (bit i: layer i) the ray from the finger meets; all by default.
  // Levels leave out the crowds' layer, so that the spawn point follows the
  // finger over the track and does not jump onto whoever runs under it.
  int rayLayers = -1;

  static constexpr float MARKER_SHOWN = 1.0f;
  static constexpr float MARKER_HIDDEN = 0.0001f;
  static constexpr float MARKER_SECONDS = 0.4f;
  // World units; the spawn point's x snaps to multiples of this.
  static constexpr float SPAWN_X_GRID = 0.01f;

  int Players() const { return players; }
  int MaxPlayers() const { return maxPlayers; }
  bool IsSpawning() const { return isSpawning; }
  bool InGame() const { return inGame; }
  float DistanceBetweenFlags() const { return distanceBetweenFlags; }
  // Where a log at `logPosition` stands between the flags: 0 at the
  // player's, 1 at the bots' (not clamped); none before the first frame.
  std::optional<float> ProgressAt(const glm::vec3& logPosition) const;
  // Seconds since the last character (or the first touch); a character comes
  // on the physics step at which this reaches spawnFrequency.
  float SpawnClock() const { return time; }

  void CharacterAddOne() override;
  void CharacterRemoveOne() override;

  void StartLevel();
  void EndLevel();

  void Describe(platform::FieldVisitor& visitor) override;

 protected:
  // The positions and the delta are not used: the spawn point follows the
  // pointer through a ray into the scene.
  virtual void OnInputStart(glm::vec2 inputPosition);
  virtual void OnInputEnd(glm::vec2 inputPosition);
  virtual void OnInputMove(glm::vec2 delta);
  void OnEnabled() override;
  void OnDisabled() override;
  void OnFirstFrame() override;
  void OnPhysicsStep() override;
  void OnFrame() override;

 private:
  // Rounding allowance of the spawn clock, summed from 0.02 s steps.
  static constexpr float TIMER_SLACK = 1e-4f;

  float distanceBetweenFlags = 0;
  float time = 0;     // seconds since the last character (or since the first touch)
  float maxX = 9.5f;  // the spawn point stays within x in [-maxX, maxX]
  bool isSpawning = false;
  bool inGame = false;
  bool isFirstTap = true;
  int players = 0;
  int maxPlayers = 50;  // creation goes on while at most this many live
  platform::Handle<LevelManager> levelManager_;
  TweenSlot markerTween_;
  platform::Subscriptions subscriptions_;  // while enabled
};
