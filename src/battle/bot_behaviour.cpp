#include "battle/bot_behaviour.h"

#include "battle/character_behaviour.h"
#include "battle/game_controller.h"
#include "core/level_manager.h"
#include "platform/random.h"
#include "platform/scene/time.h"
#include "platform/scene/world.h"

void BotBehaviour::Describe(platform::FieldVisitor& visitor) {
  platform::VisitCopiedField(visitor, "botTemplate", botTemplate);
  platform::VisitField(visitor, "spawnPointBot", spawnPointBot);
  platform::VisitField(visitor, "spawnFrequency", spawnFrequency);
}

void BotBehaviour::OnEnabled() {
  if (LevelManager* manager = LevelManager::Instance()) {
    subscriptions_ = {manager->OnLevelStart.Connect(this, &BotBehaviour::StartLevel),
                      manager->OnLevelWin.Connect(this, &BotBehaviour::EndLevel),
                      manager->OnLevelLose.Connect(this, &BotBehaviour::EndLevel)};
  }
}

void BotBehaviour::OnDisabled() { subscriptions_.Clear(); }

void BotBehaviour::OnFirstFrame() {
  if (platform::Scene* scene = Owner().GetScene()) CharacterBehaviour::GiveCounterToPlaced(*scene, true, *this);
  if (GameController* controller = GameController::Instance()) controller->ChangeBotsCount(bots);
  botTime = platform::Random::Range(-spawnFrequency, spawnFrequency);
}

void BotBehaviour::StartLevel() { startDelayLeft_ = platform::Random::Range(0.0f, MAX_START_DELAY); }

void BotBehaviour::EndLevel() {
  // A level that ends within the start delay must not start spawning afterwards.
  startDelayLeft_ = -1;
  inGame = false;
}

void BotBehaviour::OnPhysicsStep() {
  float dt = platform::Time::DeltaTime();
  if (startDelayLeft_ >= 0) {
    startDelayLeft_ -= dt;
    if (startDelayLeft_ <= TIMER_SLACK) {
      startDelayLeft_ = -1;
      inGame = true;
    }
    // The step that ends the delay is the first of the spawning, as the
    // frame after a finished wait would be.
    return;
  }
  if (!inGame) return;
  botTime += dt;
  if (botTime + TIMER_SLACK >= spawnFrequency && bots <= maxBots) {
    SpawnOne();
    // Time past the due moment counts toward the next bot, unless spawning
    // was held up by the limit.
    float late = botTime - spawnFrequency;
    botTime = platform::Random::Range(-spawnFrequency, spawnFrequency) + (late > 0 && late < dt ? late : 0);
  }
}

void BotBehaviour::SpawnOne() {
  if (!botTemplate || !spawnPointBot) return;
  float x = platform::Random::Range(-maxX, maxX);
  platform::Transform& point = spawnPointBot->GetTransform();
  glm::vec3 position = point.Position();
  position.x = x;
  point.SetPosition(position);
  platform::SceneObject& copy = platform::World::Current().Instantiate(
      *botTemplate, position + glm::vec3(0, 1, 0), platform::Transform::FromEuler(botRotation), &Owner());
  if (CharacterBehaviour* bot = copy.GetComponent<CharacterBehaviour>()) bot->SetCounter(this);
}

void BotBehaviour::CharacterAddOne() {
  ++bots;
  if (GameController* controller = GameController::Instance()) controller->ChangeBotsCount(bots);
}

void BotBehaviour::CharacterRemoveOne() {
  --bots;
  // A level being cleared takes its crowd along, and the next level's
  // spawner may have shown its own count already.
  if (platform::World::Current().IsBeingDestroyed(Owner())) return;
  if (GameController* controller = GameController::Instance()) controller->ChangeBotsCount(bots);
}
