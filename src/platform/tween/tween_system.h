// The engine system that advances a world's tweens once a frame, in the
// tweens phase (after routines, before the after-frame calls).
//
// Made on first use in each world and destroyed with it (no callbacks run
// then); handles to its tweens test absent from then on. Tweens advance in
// the order they were made. A tween made during a frame starts counting
// time from that frame's clock, so a one-second tween made at game time T
// ends in the first frame whose clock reads T + 1 or more, like a routine's
// one-second wait; a tween made in a callback of another tween first
// advances in the next frame.
//
// Tweens set to advance in physics steps skip the tweens phase and advance
// by the fixed step at every physics step instead, counting from the step
// after the one they were made in (or from the next step, when made between
// steps).
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "platform/scene/world.h"
#include "platform/tween/ease.h"
#include "platform/tween/tween_core.h"

namespace platform {

class TweenSystem final : public FrameSystem {
 public:
  // Registers with the current world. Use Current() rather than making one.
  TweenSystem();
  ~TweenSystem() override;
  TweenSystem(const TweenSystem&) = delete;
  TweenSystem& operator=(const TweenSystem&) = delete;

  // The current world's system, made on first use.
  static TweenSystem& Current();

  // The ease of tweens that set none: OutQuad unless changed. Applies to
  // tweens made from then on.
  Ease DefaultEase() const { return defaultEase_; }
  void SetDefaultEase(Ease ease) { defaultEase_ = ease; }

  // Takes a tween just made; it starts advancing with the next tweens phase.
  void Add(const std::shared_ptr<detail::TweenCore>& tween);

  // Kills the top-level tweens (and sequences) whose target is `target`.
  // Returns how many.
  int Kill(const Object& target, bool complete);
  int KillAll(bool complete);
  // Top-level tweens that exist: playing, waiting, paused or kept complete.
  std::size_t Count() const;

  void OnPhase(FramePhase phase, float dt) override;

 private:
  void AdvanceInPhysicsStep(float dt);

  World* world_;
  Ease defaultEase_ = Ease::OutQuad;
  // Killed and nested tweens are removed after each tweens phase; entries
  // are never removed while the phase runs, so a tween being advanced
  // stays alive whatever its callbacks do.
  std::vector<std::shared_ptr<detail::TweenCore>> tweens_;
  std::vector<std::shared_ptr<detail::TweenCore>> removed_;
};

}  // namespace platform
