/*
 * Runs the player's half of a level by joining three inputs: touch events, level events and the
 * physics clock. Touches and level events only set flags and move the marker, while the physics
 * step reads those flags and creates the characters. New characters get this object as their
 * counter, and their reports change the crowd count, which goes on to the GameController's label.
 * Separately, each frame turns the log's distance from the player's flag into progress, using a
 * flag distance measured once on the first frame.
 */
#include "battle/level_behaviour.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "battle/character_behaviour.h"
#include "battle/game_controller.h"
#include "core/input_manager.h"
#include "platform/input/input.h"
#include "platform/log.h"
#include "platform/physics/physics_world.h"
#include "platform/render/camera.h"
#include "platform/render/renderer.h"
#include "platform/scene/time.h"
#include "platform/tween/tweens.h"

void LevelBehaviour::Describe(platform::FieldVisitor& visitor) {
  platform::VisitField(visitor, "spawnPointPlayer", spawnPointPlayer);
  platform::VisitField(visitor, "playerFlag", playerFlag);
  platform::VisitField(visitor, "botsFlag", botsFlag);
  platform::VisitField(visitor, "playerStartZone", playerStartZone);
  platform::VisitField(visitor, "botsStartZone", botsStartZone);
  platform::VisitCopiedField(visitor, "characterTemplate", characterTemplate);
  platform::VisitField(visitor, "log", log);
  platform::VisitField(visitor, "spawnFrequency", spawnFrequency);
  platform::VisitField(visitor, "rayLayers", rayLayers);
}

void LevelBehaviour::OnEnabled() {
  if (GameController* controller = GameController::Instance()) {
    // What hangs under the painted renderer (a flag's cloths) takes the
    // side's colour and keeps its own material otherwise.
    auto paint = [](platform::Handle<platform::Renderer>& renderer, platform::Material* material) {
      if (!renderer || !material) return;
      renderer->SetSharedMaterial(material);
      const platform::Color color = material->GetColor(platform::Material::BASE_COLOR);
      for (platform::MeshRenderer* part : renderer->Owner().GetComponentsInChildren<platform::MeshRenderer>()) {
        // The painted renderer already wears the shared material, so only the other parts get the
        // colour written into their own.
        if (part == renderer.Get()) continue;
        if (platform::Material* own = part->GetMaterial()) own->SetColor(platform::Material::BASE_COLOR, color);
      }
    };
    // The sets are read once, on enabling, so a later change of sides does not recolour this
    // level.
    paint(playerFlag, controller->GetCurrentPlayerMaterial());
    paint(botsFlag, controller->GetCurrentBotMaterial());
    paint(playerStartZone, controller->GetCurrentPlayerStartZoneMaterial());
    paint(botsStartZone, controller->GetCurrentBotStartZoneMaterial());
  }
  if (InputManager* input = InputManager::Instance()) {
    subscriptions_.Add(input->ConnectOnInputStart(this, &LevelBehaviour::OnInputStart));
    subscriptions_.Add(input->ConnectOnInputEnd(this, &LevelBehaviour::OnInputEnd));
    subscriptions_.Add(input->ConnectOnInputMove(this, &LevelBehaviour::OnInputMove));
  }
  levelManager_ = LevelManager::Instance();
  if (LevelManager* manager = levelManager_.Get()) {
    subscriptions_.Add(manager->OnLevelWin.Connect(this, &LevelBehaviour::EndLevel));
    subscriptions_.Add(manager->OnLevelLose.Connect(this, &LevelBehaviour::EndLevel));
    subscriptions_.Add(manager->OnLevelStart.Connect(this, &LevelBehaviour::StartLevel));
  }
}

// OnEnabled adds to this collection, so without the clearing a second enabling would connect every
// handler twice.
void LevelBehaviour::OnDisabled() { subscriptions_.Clear(); }

void LevelBehaviour::OnFirstFrame() {
  if (playerFlag && botsFlag) {
    distanceBetweenFlags = glm::distance(playerFlag->GetTransform().Position(), botsFlag->GetTransform().Position());
  }
  // With no usable distance ProgressAt returns nothing, so OnFrame never overwrites the 0.5 set
  // below.
  if (distanceBetweenFlags <= 0) {
    platform::Log::Warning("the two finish flags are missing or in one place; the level progress stays at 0.5",
                           &Owner());
  }
  if (LevelManager* manager = LevelManager::Instance()) manager->SetProgress(0.5f);
  if (platform::Scene* scene = Owner().GetScene()) CharacterBehaviour::GiveCounterToPlaced(*scene, false, *this);
  // Reported even at zero, so the label shows this level's count rather than the last one
  // reported.
  if (GameController* controller = GameController::Instance()) controller->ChangePlayersCount(players);
}

void LevelBehaviour::OnInputStart(glm::vec2 inputPosition) {
  (void)inputPosition;
  // Only the first touch resets the clock, so the first character comes no sooner than a full
  // spawnFrequency later. After a pause longer than that, a new touch can bring one on the next
  // physics step.
  if (isFirstTap) {
    isFirstTap = false;
    time = 0;
  }
  if (spawnPointPlayer) {
    markerTween_.Start(platform::Tweens::Scale(spawnPointPlayer->GetTransform(), MARKER_SHOWN, MARKER_SECONDS));
  }
  isSpawning = true;
}

void LevelBehaviour::OnInputEnd(glm::vec2 inputPosition) {
  (void)inputPosition;
  if (spawnPointPlayer) {
    markerTween_.Start(platform::Tweens::Scale(spawnPointPlayer->GetTransform(), MARKER_HIDDEN, MARKER_SECONDS));
  }
  isSpawning = false;
}

void LevelBehaviour::OnInputMove(glm::vec2 delta) {
  (void)delta;
  platform::Camera* camera = platform::Camera::Main();
  if (!camera || !spawnPointPlayer) return;
  platform::Ray ray = camera->ScreenPointToRay(platform::Input::PointerPosition());
  std::optional<platform::RaycastHit> hit = platform::PhysicsWorld::Current().Raycast(
      ray, std::numeric_limits<float>::infinity(), static_cast<std::uint32_t>(rayLayers));
  // A ray that meets nothing leaves the spawn point where it was.
  if (!hit) return;
  platform::Transform& point = spawnPointPlayer->GetTransform();
  // Only x changes; height and depth stay as authored. A hit at x = 3.14159 becomes 3.14, and one
  // at 12.3 is held at 9.5.
  glm::vec3 position = point.Position();
  // On a grid far finer than a pixel: the same finger gives the same spawn
  // point whatever rounding the ray picked up from where the camera stood.
  position.x = std::clamp(std::round(hit->point.x / SPAWN_X_GRID) * SPAWN_X_GRID, -maxX, maxX);
  point.SetPosition(position);
}

// The spawn clock runs in physics steps: at any frame rate a character comes
// every spawnFrequency seconds, on the same step, and the time past the due
// moment counts toward the next one instead of being dropped.
void LevelBehaviour::OnPhysicsStep() {
  // The clock also runs while nothing may be created, which is why a long pause has to be dealt
  // with below.
  time += platform::Time::DeltaTime();
  if (isSpawning && inGame && time + TIMER_SLACK >= spawnFrequency && players <= maxPlayers && characterTemplate &&
      spawnPointPlayer) {
    // After a pause (no finger, or the crowd at its limit) the clock starts afresh.
    time -= spawnFrequency;
    // With spawnFrequency 0.25 and 0.02 s steps, the 13th step reaches 0.26 and carries 0.01 over.
    // After 5 s without a finger 4.75 would remain, enough for a character on every step, so it
    // becomes 0. The slack can let a character come slightly early, and the negative remainder is
    // also cleared.
    if (time + TIMER_SLACK >= spawnFrequency || time < 0) time = 0;
    glm::vec3 at = spawnPointPlayer->GetTransform().Position() + glm::vec3(0, 1, 0);
    platform::SceneObject& copy =
        platform::World::Current().Instantiate(*characterTemplate, at, glm::quat(1, 0, 0, 0), &Owner());
    // The count does not rise here but in CharacterAddOne, when the character reports itself.
    if (CharacterBehaviour* spawned = copy.GetComponent<CharacterBehaviour>()) spawned->SetCounter(this);
  }
}

void LevelBehaviour::OnFrame() {
  // Looks again while the handle is empty, as when no manager existed on enabling.
  if (!levelManager_) levelManager_ = LevelManager::Instance();
  if (LevelManager* manager = levelManager_.Get(); manager && log) {
    if (std::optional<float> progress = ProgressAt(log->GetTransform().Position())) manager->SetProgress(*progress);
  }
}

std::optional<float> LevelBehaviour::ProgressAt(const glm::vec3& logPosition) const {
  // The check also keeps the division from meeting zero. With flags 40 apart, a log 10 from the
  // player's flag gives 0.25.
  if (!playerFlag || distanceBetweenFlags <= 0) return std::nullopt;
  return glm::distance(logPosition, playerFlag->GetTransform().Position()) / distanceBetweenFlags;
}

void LevelBehaviour::CharacterAddOne() {
  ++players;
  if (GameController* controller = GameController::Instance()) controller->ChangePlayersCount(players);
}

void LevelBehaviour::CharacterRemoveOne() {
  // Lowered before the early return, so Players() stays right even when the label is left alone.
  --players;
  // A level being cleared takes its crowd along, and the next level's
  // spawner may have shown its own count already.
  if (platform::World::Current().IsBeingDestroyed(Owner())) return;
  if (GameController* controller = GameController::Instance()) controller->ChangePlayersCount(players);
}

// Leaves isSpawning alone, so a finger already down when the level starts begins to bring
// characters without a new touch.
void LevelBehaviour::StartLevel() { inGame = true; }

// Winning and losing both end here; creation stops even if the finger stays down.
void LevelBehaviour::EndLevel() { inGame = false; }
