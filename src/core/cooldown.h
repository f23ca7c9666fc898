// A cooldown on the game clock: has enough scaled game time passed since the
// last reset? Pausing or slowing the game slows the cooldown with it.
#pragma once

#include "platform/scene/fields.h"

namespace Hypercasual::Core {

class ICooldown {
 public:
  virtual ~ICooldown() = default;
  virtual bool _Finished() const = 0;
  virtual void Reset() = 0;
};

class Cooldown : public platform::Serializable, public ICooldown {
 public:
  // `initialTime` is accepted and not used: the reset time always starts at
  // game time 0, so a new cooldown is finished once `targetElapsedTime` game
  // seconds have passed since the start of the run.
  explicit Cooldown(float targetElapsedTime = 0.0f, float initialTime = 0.0f);

  // Finished once TargetElapsedTime() game seconds have passed since the last reset.
  bool _Finished() const final;
  void Reset() override;
  // Sets a new length, then resets.
  virtual void Reset(float newTargetElapsedTime);
  // Finished from this moment, with no time left.
  virtual void Finish();
  // Game seconds since the last reset.
  virtual float GetElapsedTime() const;
  // Game seconds until finished; negative once the cooldown has run out.
  virtual float GetTimeLeft() const;

  float TargetElapsedTime() const { return _tagetElapsedTime; }
  void SetTargetElapsedTime(float seconds) { _tagetElapsedTime = seconds; }
  // Game time of the last reset, seconds.
  float ResetTime_() const { return static_cast<float>(resetTime_); }

  void Describe(platform::FieldVisitor& v) override;

 private:
  void SetResetTime_(double time) { resetTime_ = time; }
  double ElapsedSinceReset() const;

  float _tagetElapsedTime = 0.0f;  // game seconds, >= 0
  // Held in double: the difference of two floats is exact there, so after
  // Finish() the elapsed time equals the target exactly instead of falling
  // a rounding step short of it (finished, with no time left).
  double resetTime_ = 0.0;
};

}  // namespace Hypercasual::Core
