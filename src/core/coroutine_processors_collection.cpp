/*
 * Each public form reduces its delay to a wait and passes through Checked, which makes sure there
 * is an action to call before it creates the one coroutine, WaitThenRun.
 */
#include "core/coroutine_processors_collection.h"

#include <cassert>
#include <utility>

namespace Hypercasual::Core {

namespace {

// Parameters are taken by value: the coroutine frame keeps its own copies.
platform::Routine WaitThenRun(platform::Wait wait, std::function<void()> action) {
  co_await wait;
  action();
}

// Not a coroutine itself, so a missing action is caught at the call that made it, not later when
// the routine runs.
platform::Routine Checked(platform::Wait wait, std::function<void()> action) {
  assert(action && "a delayed call needs an action");
  // Where asserts are compiled out, calling an empty std::function would throw once the wait
  // ended; the routine then waits and does nothing.
  if (!action) action = [] {};
  return WaitThenRun(std::move(wait), std::move(action));
}

}  // namespace

platform::Routine CoroutineProcessorsCollection::InvokeAfterInline(platform::Wait wait, std::function<void()> action) {
  return Checked(std::move(wait), std::move(action));
}

platform::Routine CoroutineProcessorsCollection::InvokeAfter(platform::Wait wait, std::function<void()> action) {
  return Checked(std::move(wait), std::move(action));
}

platform::Routine CoroutineProcessorsCollection::InvokeAfter(float seconds, std::function<void()> action) {
  return Checked(platform::WaitSeconds{seconds}, std::move(action));
}

platform::Routine CoroutineProcessorsCollection::InvokeAfterRealtime(float seconds, std::function<void()> action) {
  return Checked(platform::WaitRealSeconds{seconds}, std::move(action));
}

}  // namespace Hypercasual::Core
