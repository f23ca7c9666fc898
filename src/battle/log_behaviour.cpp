#include "battle/log_behaviour.h"

#include <algorithm>

#include "battle/character_behaviour.h"
#include "core/level_manager.h"
#include "platform/physics/collision.h"
#include "platform/scene/time.h"

void LogBehaviour::Describe(platform::FieldVisitor& visitor) {
  platform::VisitField(visitor, "winParticle", winParticle);
  platform::VisitField(visitor, "finishBotFlagTag", finishBotFlagTag);
  platform::VisitField(visitor, "finishPlayerFlagTag", finishPlayerFlagTag);
}

void LogBehaviour::OnCreated() { body_ = GetComponent<platform::Rigidbody>(); }

void LogBehaviour::OnPhysicsStep() {
  HoldToLimit();
  stepsSinceHold_ = 1;  // the step about to run
  platform::Rigidbody* body = body_.Get();
  if (!body) return;
  glm::vec3 velocity = body->Velocity();
  float clamped = std::clamp(velocity.z, -maxVelocity, maxVelocity);
  if (clamped != velocity.z) {
    velocity.z = clamped;
    body->SetVelocity(velocity);
  }
}

// After the frame's steps, so that what is drawn (and read) keeps the limit too.
void LogBehaviour::OnFrame() { HoldToLimit(); }

// Clamping the velocity before a step does not hold the limit on its own:
// the contacts solved inside the step speed the log up again. So the
// distance each step moved it is held to the limit as well.
void LogBehaviour::HoldToLimit() {
  if (!body_) return;
  glm::vec3 held = HeldPosition();
  platform::Transform& transform = GetTransform();
  if (held.z != transform.Position().z) transform.SetPosition(held);
  lastZ_ = held.z;
  hasLastZ_ = true;
  stepsSinceHold_ = 0;
}

glm::vec3 LogBehaviour::HeldPosition() const {
  glm::vec3 position = GetTransform().Position();
  if (body_ && hasLastZ_ && stepsSinceHold_ > 0) {
    float most = maxVelocity * platform::Time::FIXED_DELTA_TIME * static_cast<float>(stepsSinceHold_);
    position.z = lastZ_ + std::clamp(position.z - lastZ_, -most, most);
  }
  return position;
}

void LogBehaviour::OnTriggerEntered(platform::SceneObject& other) {
  maxVelocity = ZONE_SPEED;
  ++charactersInTriggerZone;
  if (CharacterBehaviour* character = other.GetComponent<CharacterBehaviour>()) character->PushLog();
}

void LogBehaviour::OnTriggerExited(platform::SceneObject& other) {
  (void)other;
  --charactersInTriggerZone;
  if (charactersInTriggerZone <= 0) maxVelocity = 0;
}

void LogBehaviour::OnCollisionStarted(const platform::Collision& collision) {
  platform::SceneObject& other = collision.Other();
  if (other.CompareTag(finishBotFlagTag)) {
    // The level manager takes only the first result of a level.
    if (LevelManager* manager = LevelManager::Instance()) manager->WinLevel();
    if (winParticle) winParticle->Play();
  } else if (other.CompareTag(finishPlayerFlagTag)) {
    if (LevelManager* manager = LevelManager::Instance()) manager->LoseLevel();
  }
}
