#include "battle/bot_behaviour.h"

#include "battle/character_behaviour.h"
#include "battle/game_controller.h"
#include "core/level_manager.h"
#include "platform/random.h"
#include "platform/time.h"
#include "platform/world.h"

void BotBehaviour::Describe(platform::FieldVisitor& visitor) {
  platform::VisitField(visitor, "botTemplate", botTemplate);
  platform::VisitField(visitor, "spawnPointBot", spawnPointBot);
  platform::VisitField(visitor, "spawnFrequency", spawnFrequency);
}

void BotBehaviour::OnEnabled() {
  if (LevelManager* manager = LevelManager::Instance()) {
    manager->OnLevelStart.Subscribe(this, &BotBehaviour::StartLevel);
    manager->OnLevelWin.Subscribe(this, &BotBehaviour::EndLevel);
    manager->OnLevelLose.Subscribe(this, &BotBehaviour::EndLevel);
  }
}

void BotBehaviour::OnDisabled() {
  if (LevelManager* manager = LevelManager::Instance()) {
    manager->OnLevelStart.Unsubscribe(this, &BotBehaviour::StartLevel);
    manager->OnLevelWin.Unsubscribe(this, &BotBehaviour::EndLevel);
    manager->OnLevelLose.Unsubscribe(this, &BotBehaviour::EndLevel);
  }
}

void BotBehaviour::OnFirstFrame() {
  if (platform::Scene* scene = Owner().GetScene()) CharacterBehaviour::GiveCounterToPlaced(*scene, true, *this);
  if (GameController* controller = GameController::Instance()) controller->ChangeBotsCount(bots);
  botTime = platform::Random::Range(-spawnFrequency, spawnFrequency);
}

void BotBehaviour::StartLevel() {
  StopRoutine(startDelay_);
  startDelay_ = StartRoutine(StartAfterDelay());
}

platform::Routine BotBehaviour::StartAfterDelay() {
  co_await platform::WaitSeconds{platform::Random::Range(0.0f, MAX_START_DELAY)};
  inGame = true;
}

void BotBehaviour::EndLevel() {
  // A level that ends within the start delay must not start spawning afterwards.
  StopRoutine(startDelay_);
  inGame = false;
}

void BotBehaviour::OnFrame() {
  if (!inGame) return;
  botTime += platform::Time::DeltaTime();
  if (botTime >= spawnFrequency && bots <= maxBots) {
    SpawnOne();
    botTime = platform::Random::Range(-spawnFrequency, spawnFrequency);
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
  if (GameController* controller = GameController::Instance()) controller->ChangeBotsCount(bots);
}
