// The engine side of one tween: its settings, its clock and its callbacks.
// Game code reaches it through the handles of tween.h only.
//
// A tween plays `loops` loops of `duration` seconds after `delay` seconds.
// It reads its start values when it starts playing (after the delay), not
// when it is made. Every loop runs the eased progress 0 -> 1 (Yoyo: every
// second loop 1 -> 0). A tween inside a sequence is driven by the sequence's
// clock instead of the frame's and cannot be controlled on its own.
//
// Callbacks may kill, complete or restart any tween, this one included, and
// start new ones: every loop that runs callbacks checks `version_` after each
// call and stops when the tween's state has jumped.
#pragma once

#include <functional>
#include <memory>

#include "platform/scene/object.h"
#include "platform/tween/ease.h"

namespace platform {

class TweenSystem;

enum class LoopType {
  Restart,  // every loop runs from the start to the end
  Yoyo,     // every second loop runs back from the end to the start
};

using TweenCallback = std::function<void()>;

namespace detail {

class SequenceCore;

class TweenCore {
 public:
  explicit TweenCore(Ease curve) : ease(curve) {}
  virtual ~TweenCore() = default;
  TweenCore(const TweenCore&) = delete;
  TweenCore& operator=(const TweenCore&) = delete;

  // --- Settings
  float duration = 0;  // seconds of one loop, >= 0
  float delay = 0;     // seconds before the first loop, >= 0
  Ease ease;
  LoopType loopType = LoopType::Restart;
  bool unscaled = false;  // advances by real time instead of game time
  // Advances before each physics step by the fixed step instead of once a
  // frame: what it moves or scales meets the physics at the same pose on the
  // same step at any frame rate. Game time; `unscaled` does not apply.
  bool inPhysicsSteps = false;
  bool autoKill = true;   // removed once complete; otherwise kept for Restart
  bool relative = false;  // end value = start value + the given end value
  // The object the tween works on: once it tests absent the tween stops
  // without touching it and without any callback.
  std::shared_ptr<ObjectLife> target;
  TweenCallback onStart, onUpdate, onStepComplete, onComplete, onKill;

  // 1 or more; -1 without end.
  void SetLoops(int count) { loops_ = count < 0 ? -1 : (count == 0 ? 1 : count); }
  int Loops() const { return loops_; }

  // --- State
  bool Alive() const { return !killed_; }
  bool Nested() const { return owner_ != nullptr; }
  bool Started() const { return started_; }
  bool Completed() const { return completed_; }
  bool Paused() const { return paused_; }
  // Seconds played after the delay, over all loops.
  double Elapsed() const { return elapsed_; }
  long long CompletedLoops() const { return completedLoops_; }
  // Without end: loops forever on a positive duration.
  bool Endless() const { return loops_ < 0 && duration > 0; }
  // Seconds of all loops (infinite when endless), without the delay.
  double TotalDuration() const;
  // This tween or one it drives has lost its target.
  virtual bool TargetGone() const { return OwnTargetGone(); }

  // --- Control; each does nothing on a nested or killed tween
  void Kill(bool complete);
  // Jumps to the end (the end of the current loop when endless).
  void Complete();
  void SetPaused(bool paused);
  // Back to the start values (written at once when started), replaying the
  // delay when asked; also revives a completed tween that is kept.
  void Restart(bool includeDelay);

  // --- Driving
  // By the system, once a frame, for a top-level tween. `now` is the clock
  // the tween runs on (game or real seconds since the world began).
  void Advance(double dt, double now);
  // By the owning sequence: the tween at `localTime` seconds from its
  // insertion point, reached moving forward or backward.
  void GotoNested(double localTime, bool forward);
  // By the owning sequence: back to the state at local time 0, no callbacks.
  void Rewind();
  // Stops at once without callbacks (the target is gone).
  void Drop();
  // Marks the clock reading at which the tween was made or restarted: the
  // first frame then advances it only by the time that passed since.
  void StampStart(double gameNow, double realNow, double physicsNow);

 protected:
  // Reads the start values; the target is present.
  virtual void Begin() = 0;
  // Writes the values at `position` (0..1 of the way through the loop, after
  // the yoyo turn) eased to `eased`; the target is present.
  virtual void Render(long long cycle, double position, float eased) = 0;
  // Writes the start values; the target is present.
  virtual void RewindValues() = 0;

  bool OwnTargetGone() const { return target && !target->alive; }
  // Calls a callback; it may replace itself or kill this tween meanwhile.
  static void Fire(TweenCallback& callback);
  long long LoopCount() const { return loops_ > 0 ? loops_ : 1; }

  // Changes whenever the state jumps from outside the normal playing.
  unsigned version_ = 0;
  bool killed_ = false;
  bool started_ = false;

 private:
  void StartPlaying();
  void Step(double e, bool forward);
  void Finish(long long cycle, double endElapsed);
  void RenderCycle(long long cycle, double fraction);

  SequenceCore* owner_ = nullptr;
  int loops_ = 1;
  bool completed_ = false;
  bool paused_ = false;
  bool rendered_ = false;  // values written at `elapsed_` since the last start or rewind
  bool firstAdvance_ = true;
  bool delayDone_ = false;
  double delayElapsed_ = 0;
  double elapsed_ = 0;
  long long completedLoops_ = 0;
  double stampGame_ = 0;
  double stampReal_ = 0;
  double stampPhysics_ = 0;

  friend class SequenceCore;
  friend class platform::TweenSystem;
};

// A tween without values: a delayed call, a step of waiting.
class CallCore final : public TweenCore {
 public:
  CallCore() : TweenCore(Ease::Linear) {}

 protected:
  void Begin() override {}
  void Render(long long, double, float) override {}
  void RewindValues() override {}
};

}  // namespace detail
}  // namespace platform
