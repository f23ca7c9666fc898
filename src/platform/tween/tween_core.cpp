#include "platform/tween/tween_core.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/scene/world.h"

namespace platform::detail {
namespace {

// Sums of frame times that should meet a tween's end exactly must not miss
// it by a rounding error: the same tolerance as the routines' waits.
constexpr double kEpsilon = 1e-6;

}  // namespace

double TweenCore::TotalDuration() const {
  if (Endless()) return std::numeric_limits<double>::infinity();
  return static_cast<double>(std::max(0.0f, duration)) * static_cast<double>(LoopCount());
}

void TweenCore::Fire(TweenCallback& callback) {
  if (!callback) return;
  // Moved out for the call, so that a callback replacing itself does not
  // destroy the function it is running in.
  TweenCallback call = std::move(callback);
  callback = nullptr;
  call();
  if (!callback) callback = std::move(call);
}

void TweenCore::StampStart(double gameNow, double realNow, double physicsNow) {
  stampGame_ = gameNow;
  stampReal_ = realNow;
  stampPhysics_ = physicsNow;
  firstAdvance_ = true;
}

void TweenCore::Drop() {
  if (killed_) return;
  ++version_;
  killed_ = true;
}

void TweenCore::Kill(bool complete) {
  if (killed_ || owner_) return;
  if (TargetGone()) {
    Drop();
    return;
  }
  if (complete && !completed_) {
    Complete();
    if (killed_) return;
  }
  ++version_;
  killed_ = true;
  Fire(onKill);
}

void TweenCore::Complete() {
  if (killed_ || owner_ || completed_) return;
  if (TargetGone()) {
    Drop();
    return;
  }
  ++version_;
  const unsigned v = version_;
  delayDone_ = true;
  if (!started_) {
    StartPlaying();
    if (v != version_) return;
  }
  if (Endless()) {
    Finish(completedLoops_, static_cast<double>(completedLoops_ + 1) * duration);
  } else {
    Finish(LoopCount() - 1, TotalDuration());
  }
}

void TweenCore::SetPaused(bool paused) {
  if (killed_ || owner_) return;
  paused_ = paused;
}

void TweenCore::Restart(bool includeDelay) {
  if (killed_ || owner_) return;
  if (TargetGone()) {
    Drop();
    return;
  }
  ++version_;
  paused_ = false;
  completed_ = false;
  delayElapsed_ = 0;
  delayDone_ = !includeDelay;
  elapsed_ = 0;
  completedLoops_ = 0;
  if (started_) {
    rendered_ = true;
    RewindValues();
  }
  if (World* world = World::CurrentOrNull()) StampStart(world->GameTime(), world->RealTime(), world->PhysicsTime());
}

void TweenCore::Advance(double dt, double now) {
  if (killed_ || owner_ || completed_ || paused_) return;
  if (TargetGone()) {
    Drop();
    return;
  }
  if (firstAdvance_) {
    firstAdvance_ = false;
    // Made during this frame, after the frame's clock had moved on: none of
    // the frame's time belongs to the tween, as for a routine's wait.
    const double stamp = inPhysicsSteps ? stampPhysics_ : unscaled ? stampReal_ : stampGame_;
    if (now - stamp < dt * 0.5) dt = 0;
  }
  const unsigned v = version_;
  if (!delayDone_) {
    // The delay is read while it runs, so that a change to it still counts.
    delayElapsed_ += dt;
    if (delayElapsed_ + kEpsilon < delay) return;
    dt = std::max(0.0, delayElapsed_ - delay);
    delayDone_ = true;
  }
  if (!started_) {
    StartPlaying();
    if (v != version_) return;
  }
  Step(elapsed_ + dt, true);
}

void TweenCore::GotoNested(double localTime, bool forward) {
  if (killed_) return;
  if (!started_) {
    if (!forward || localTime + kEpsilon < delay) return;
    const unsigned v = version_;
    StartPlaying();
    if (v != version_) return;
  }
  const double e = std::clamp(localTime - delay, 0.0, TotalDuration());
  if (rendered_ && e == elapsed_) return;
  Step(e, forward);
}

void TweenCore::Rewind() {
  if (!started_) return;
  elapsed_ = 0;
  completedLoops_ = 0;
  completed_ = false;
  rendered_ = true;
  if (!OwnTargetGone()) RewindValues();
}

void TweenCore::StartPlaying() {
  started_ = true;
  if (OwnTargetGone()) return;
  Begin();
  Fire(onStart);
}

void TweenCore::Step(double e, bool forward) {
  const double total = TotalDuration();
  const unsigned v = version_;
  if (e + kEpsilon >= total) {
    if (forward && !completed_) {
      Finish(LoopCount() - 1, total);
      return;
    }
    // Moving back onto the end inside a sequence: the end state, no completion.
    elapsed_ = total;
    rendered_ = true;
    RenderCycle(LoopCount() - 1, 1.0);
    if (v == version_) Fire(onUpdate);
    return;
  }
  // Here duration > 0: a tween of no length is always at its end.
  const double length = duration;
  const auto cycle = static_cast<long long>(std::floor((e + kEpsilon) / length));
  const double fraction = std::clamp((e - static_cast<double>(cycle) * length) / length, 0.0, 1.0);
  completed_ = false;
  elapsed_ = e;
  rendered_ = true;
  if (cycle > completedLoops_) {
    // Close the loop that ended before the next one begins: its end values
    // are written and its calls run first.
    RenderCycle(completedLoops_, 1.0);
    if (v != version_) return;
    completedLoops_ = cycle;
    Fire(onStepComplete);
    if (v != version_) return;
  } else if (cycle < completedLoops_) {
    completedLoops_ = cycle;
  }
  RenderCycle(cycle, fraction);
  if (v != version_) return;
  Fire(onUpdate);
}

void TweenCore::Finish(long long cycle, double endElapsed) {
  const unsigned v = version_;
  elapsed_ = endElapsed;
  rendered_ = true;
  RenderCycle(cycle, 1.0);
  if (v != version_) return;
  Fire(onUpdate);
  if (v != version_) return;
  if (completedLoops_ < cycle + 1) {
    completedLoops_ = cycle + 1;
    Fire(onStepComplete);
    if (v != version_) return;
  }
  completed_ = true;
  Fire(onComplete);
  if (v != version_) return;
  if (!owner_ && autoKill) {
    ++version_;
    killed_ = true;
    Fire(onKill);
  }
}

void TweenCore::RenderCycle(long long cycle, double fraction) {
  // Every write is preceded by this check with no callback in between: a
  // callback may have destroyed the target just before.
  if (OwnTargetGone()) return;
  const bool back = loopType == LoopType::Yoyo && cycle % 2 != 0;
  const double position = back ? 1.0 - fraction : fraction;
  Render(cycle, position, EaseValue(ease, static_cast<float>(position)));
}

}  // namespace platform::detail
