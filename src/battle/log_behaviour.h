// The heavy log both crowds push. Only the characters' contacts move it; it
// moves along the track (z) only while something is inside its trigger
// zone, never faster than maxVelocity, and it decides the level when it
// strikes a finish flag.
#pragma once

#include <string>

#include "platform/physics/rigidbody.h"
#include "platform/render/particle_effect.h"

class LogBehaviour : public platform::Component {
 public:
  // Authored in the level template.
  platform::Handle<platform::ParticleEffect> winParticle;
  std::string finishBotFlagTag = "FinishFlagBot";
  std::string finishPlayerFlagTag = "FinishFlagPlayer";

  // Speed limit along z while the zone holds something, units per second.
  static constexpr float ZONE_SPEED = 2;

  // Colliders inside the trigger zone.
  int charactersInTriggerZone = 0;

  // The current limit along z: ZONE_SPEED, or 0 while the zone is empty.
  float MaxVelocity() const { return maxVelocity; }

  // Where the log is once the limit holds what it moved since the last hold:
  // where the next frame (or step) puts it and shows it.
  glm::vec3 HeldPosition() const;

  void Describe(platform::FieldVisitor& visitor) override;

 protected:
  void OnCreated() override;
  void OnPhysicsStep() override;
  void OnFrame() override;
  void OnTriggerEntered(platform::SceneObject& other) override;
  void OnTriggerExited(platform::SceneObject& other) override;
  void OnCollisionStarted(const platform::Collision& collision) override;

 private:
  // Holds the distance moved along z since the last hold to what the limit allows.
  void HoldToLimit();

  platform::Handle<platform::Rigidbody> body_;
  float maxVelocity = ZONE_SPEED;
  // The log's z at the last hold, and the physics steps run since.
  float lastZ_ = 0;
  bool hasLastZ_ = false;
  int stepsSinceHold_ = 0;
};
