// Routines that run across frames, as C++20 coroutines:
//
//   Routine Blink(Label* label) {
//     co_await WaitSeconds{0.5f};
//     label->SetAlpha(0);
//   }
//   StartRoutine(Blink(label));
//
// A routine is owned by the component that started it and ends with it.
#pragma once

#include <functional>
#include <memory>
#include <variant>

#include "platform/scene/coro.h"

namespace platform {

class Component;

// Waits a routine can co_await.
struct WaitSeconds {  // seconds of scaled game time
  float seconds = 0;
};
struct WaitRealSeconds {  // seconds of real time, whatever the time scale
  float seconds = 0;
};
struct NextFrame {};
struct WaitEndOfFrame {};
struct WaitUntil {  // polled once a frame until it returns true
  std::function<bool()> done;
};

using Wait = std::variant<WaitSeconds, WaitRealSeconds, NextFrame, WaitEndOfFrame, WaitUntil>;

struct RoutineState;
class RoutineHandle;

class Routine {
 public:
  struct promise_type;
  using Handle = coro::coroutine_handle<promise_type>;

  struct promise_type {
    RoutineState* state = nullptr;
    Wait wait;

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    coro::suspend_always initial_suspend() noexcept { return {}; }
    coro::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    // Nothing in the game catches exceptions: let them reach the frame loop.
    void unhandled_exception() { throw; }

    coro::suspend_always await_transform(const Wait& w) {
      wait = w;
      return {};
    }
    coro::suspend_always await_transform(WaitSeconds w) { return await_transform(Wait(w)); }
    coro::suspend_always await_transform(WaitRealSeconds w) { return await_transform(Wait(w)); }
    coro::suspend_always await_transform(NextFrame w) { return await_transform(Wait(w)); }
    coro::suspend_always await_transform(WaitEndOfFrame w) { return await_transform(Wait(w)); }
    coro::suspend_always await_transform(WaitUntil w) { return await_transform(Wait(std::move(w))); }
    // Waits until another routine has ended.
    coro::suspend_always await_transform(const RoutineHandle& other);
  };

  Routine() = default;
  Routine(Routine&& other) noexcept : handle_(other.handle_) { other.handle_ = {}; }
  Routine& operator=(Routine&& other) noexcept;
  Routine(const Routine&) = delete;
  ~Routine();

  bool Valid() const { return static_cast<bool>(handle_); }
  Handle Release() {
    Handle h = handle_;
    handle_ = {};
    return h;
  }

 private:
  explicit Routine(Handle handle) : handle_(handle) {}
  Handle handle_;
};

// Engine-side record of a started routine.
struct RoutineState {
  Routine::Handle handle;
  Component* owner = nullptr;
  bool running = true;
  bool executing = false;
  bool stopRequested = false;
  // When the current wait began.
  int waitFrame = 0;
  double waitUntil = 0;

  ~RoutineState();
  void Destroy();
};

class RoutineHandle {
 public:
  RoutineHandle() = default;
  explicit RoutineHandle(std::shared_ptr<RoutineState> state) : state_(std::move(state)) {}
  bool Running() const { return state_ && state_->running; }
  const std::shared_ptr<RoutineState>& State() const { return state_; }
  friend bool operator==(const RoutineHandle& a, const RoutineHandle& b) { return a.state_ == b.state_; }

 private:
  std::shared_ptr<RoutineState> state_;
};

inline coro::suspend_always Routine::promise_type::await_transform(const RoutineHandle& other) {
  return await_transform(WaitUntil{[other] { return !other.Running(); }});
}

}  // namespace platform
