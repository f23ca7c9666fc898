// A component's place for its one running tween of a kind. Starting a new
// tween kills the one in the slot first. A copied component starts with an
// empty slot, so a copy never drives (or kills) its original's tween.
#pragma once

#include "platform/tween/tween.h"

struct TweenSlot {
  platform::Tween tween;

  TweenSlot() = default;
  TweenSlot(const TweenSlot&) {}
  TweenSlot& operator=(const TweenSlot&) { return *this; }

  platform::Tween& Start(const platform::Tween& next) {
    tween.Kill();
    tween = next;
    return tween;
  }
  void Kill() { tween.Kill(); }
  bool IsActive() const { return tween.IsActive(); }
};
