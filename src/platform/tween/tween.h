// Handles to tweens. A handle stays safe to keep, copy and call after its
// tween has ended: it then tests absent (`if (slot)`), and every operation on
// it does nothing. The usual pattern for a component's tween slot:
//
//   slot.Kill();
//   slot = Tweens::MoveY(transform, 1.0f, 0.2f).OnComplete([this] { up = true; });
//
// Settings return the handle for chaining; change them before the tween
// starts (in the frame it is made) unless a setting says otherwise.
#pragma once

#include <cassert>
#include <memory>
#include <type_traits>
#include <utility>

#include "platform/scene/object.h"
#include "platform/tween/ease.h"
#include "platform/tween/tween_core.h"
#include "platform/tween/value_tween.h"

namespace platform {

template <class Self>
class BasicTween {
 public:
  // Exists: not killed, and not removed after completing. A kept tween
  // (SetAutoKill(false)) still exists once complete.
  bool IsActive() const { return Live() != nullptr; }
  explicit operator bool() const { return IsActive(); }
  bool IsPlaying() const {
    auto c = Live();
    return c && !c->Paused() && !c->Completed();
  }
  bool IsComplete() const {
    auto c = Live();
    return c && c->Completed();
  }
  // Seconds played after the delay, all loops together.
  float Elapsed() const {
    auto c = Live();
    return c ? static_cast<float>(c->Elapsed()) : 0.0f;
  }
  // Seconds of one loop.
  float Duration() const {
    auto c = Live();
    return c ? c->duration : 0.0f;
  }
  long long CompletedLoops() const {
    auto c = Live();
    return c ? c->CompletedLoops() : 0;
  }

  // The curve of every loop. Tweens start with the default ease
  // (Tweens::DefaultEase()), sequences and punches with Linear.
  Self& SetEase(Ease ease) {
    return Edit([&](detail::TweenCore& c) { c.ease = ease; });
  }
  // `loops` plays in all (1 = once); -1 without end. Yoyo plays every second loop backward.
  Self& SetLoops(int loops, LoopType type = LoopType::Restart) {
    return Edit([&](detail::TweenCore& c) {
      c.SetLoops(loops);
      c.loopType = type;
    });
  }
  // Seconds before the first loop; played again by Restart.
  Self& SetDelay(float seconds) {
    return Edit([&](detail::TweenCore& c) { c.delay = seconds > 0 ? seconds : 0; });
  }
  // true: runs on real time, ignoring the time scale. Default false: game time.
  Self& SetUpdate(bool unscaledTime) {
    return Edit([&](detail::TweenCore& c) { c.unscaled = unscaledTime; });
  }
  // true: advances before each physics step by the fixed step (game time),
  // for tweens that move or scale bodies: the physics then meets them at the
  // same pose on the same step at any frame rate. Default false: once a frame.
  Self& SetUpdateInPhysicsSteps(bool on = true) {
    return Edit([&](detail::TweenCore& c) { c.inPhysicsSteps = on; });
  }
  // The end value is an offset from the start value read when the tween starts.
  Self& SetRelative(bool relative = true) {
    return Edit([&](detail::TweenCore& c) { c.relative = relative; });
  }
  // false: the tween is kept once complete, for Restart and the Change calls.
  // Default true. A kept tween lives until killed or its target is destroyed.
  Self& SetAutoKill(bool autoKill) {
    return Edit([&](detail::TweenCore& c) { c.autoKill = autoKill; });
  }
  // Stops the tween, silently, once `target` is destroyed. Tweens of a
  // transform target its scene object already.
  Self& SetTarget(const Object& target) {
    return Edit([&](detail::TweenCore& c) { c.target = target.Life(); });
  }

  // Callbacks. A callback may kill, complete or restart tweens (this one
  // too) and start new ones. None is called once the target is gone.
  Self& OnStart(TweenCallback f) {
    return Edit([&](detail::TweenCore& c) { c.onStart = std::move(f); });
  }
  // After the values were written, every frame the tween plays.
  Self& OnUpdate(TweenCallback f) {
    return Edit([&](detail::TweenCore& c) { c.onUpdate = std::move(f); });
  }
  // At the end of each loop (at most once a frame).
  Self& OnStepComplete(TweenCallback f) {
    return Edit([&](detail::TweenCore& c) { c.onStepComplete = std::move(f); });
  }
  Self& OnComplete(TweenCallback f) {
    return Edit([&](detail::TweenCore& c) { c.onComplete = std::move(f); });
  }
  // When killed, and when removed after completing.
  Self& OnKill(TweenCallback f) {
    return Edit([&](detail::TweenCore& c) { c.onKill = std::move(f); });
  }

  // Stops the tween. With `complete` it first jumps to its end, with its
  // completion callbacks. Does nothing on an absent handle or a tween inside
  // a sequence (its sequence drives it).
  void Kill(bool complete = false) {
    if (auto c = Live()) c->Kill(complete);
  }
  // Jumps to the end, with the completion callbacks (an endless tween: to
  // the end of its current loop).
  void Complete() {
    if (auto c = Live()) c->Complete();
  }
  void Pause() {
    if (auto c = Live()) c->SetPaused(true);
  }
  void Play() {
    if (auto c = Live()) c->SetPaused(false);
  }
  // Plays again from the start values it read when it first started.
  void Restart(bool includeDelay = true) {
    if (auto c = Live()) c->Restart(includeDelay);
  }

  friend bool operator==(const BasicTween& a, const BasicTween& b) { return a.Live() == b.Live(); }

 protected:
  BasicTween() = default;
  explicit BasicTween(std::weak_ptr<detail::TweenCore> core) : core_(std::move(core)) {}

  std::shared_ptr<detail::TweenCore> Live() const {
    auto c = core_.lock();
    return c && c->Alive() ? c : nullptr;
  }
  template <class F>
  Self& Edit(F&& edit) {
    if (auto c = Live()) edit(*c);
    return static_cast<Self&>(*this);
  }

  std::weak_ptr<detail::TweenCore> core_;
};

class Tween : public BasicTween<Tween> {
 public:
  Tween() = default;
  // Engine use: the handle of a tween just made.
  explicit Tween(const std::shared_ptr<detail::TweenCore>& core) : BasicTween(core) {}

  // Value changes for tweens of a value (To, Move, Scale, Fade, ...). Each
  // plays the tween again from its (new) start at once, without the delay,
  // and revives a kept tween that has completed. `T` must be the tween's
  // value type; arithmetic values convert between int, float and double.
  template <class T>
  Tween& ChangeStartValue(const T& start) {
    return ChangeValue<T>([&](auto& v, auto cast) { v.ChangeStart(cast(start)); });
  }
  // With `startFromCurrent` the start is the value as it stands now.
  template <class T>
  Tween& ChangeEndValue(const T& end, bool startFromCurrent = false) {
    return ChangeValue<T>([&](auto& v, auto cast) { v.ChangeEnd(cast(end), startFromCurrent); });
  }
  // New start and end, and a new loop length when `duration` >= 0.
  template <class T>
  Tween& ChangeValues(const T& start, const T& end, float duration = -1) {
    return ChangeValue<T>([&](auto& v, auto cast) {
      v.ChangeStart(cast(start));
      v.ChangeEnd(cast(end), false);
      if (duration >= 0) v.duration = duration;
    });
  }

 private:
  friend class TweenSequence;
  std::shared_ptr<detail::TweenCore> Core() const { return Live(); }

  template <class T, class F>
  Tween& ChangeValue(F&& change) {
    auto c = Live();
    if (!c || c->Nested()) return *this;
    bool changed = false;
    if constexpr (std::is_arithmetic_v<T>) {
      changed = TryChange<float>(*c, change) || TryChange<int>(*c, change) || TryChange<double>(*c, change);
    } else {
      changed = TryChange<T>(*c, change);
    }
    assert(changed && "the value type does not match the tween's");
    if (changed) c->Restart(false);
    return *this;
  }
  template <class U, class F>
  static bool TryChange(detail::TweenCore& core, F& change) {
    auto* v = dynamic_cast<detail::ValueTween<U>*>(&core);
    if (!v) return false;
    change(*v, [](const auto& x) { return static_cast<U>(x); });
    return true;
  }
};

}  // namespace platform
