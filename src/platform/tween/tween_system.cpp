#include "platform/tween/tween_system.h"

#include <algorithm>
#include <utility>

namespace platform {

TweenSystem::TweenSystem() : world_(&World::Current()) {
  // Hundreds of tweens at a time are normal.
  tweens_.reserve(256);
  world_->AddSystem(this);
}

TweenSystem::~TweenSystem() { world_->RemoveSystem(this); }

TweenSystem& TweenSystem::Current() { return World::Current().Statics<TweenSystem>(); }

void TweenSystem::Add(const std::shared_ptr<detail::TweenCore>& tween) {
  tween->StampStart(world_->GameTime(), world_->RealTime(), world_->PhysicsTime());
  tweens_.push_back(tween);
}

int TweenSystem::Kill(const Object& target, bool complete) {
  int killed = 0;
  // By index: completion callbacks may add tweens, which then survive.
  const std::size_t count = tweens_.size();
  for (std::size_t i = 0; i < count; ++i) {
    detail::TweenCore* t = tweens_[i].get();
    if (t->Alive() && !t->Nested() && t->target == target.Life()) {
      t->Kill(complete);
      ++killed;
    }
  }
  return killed;
}

int TweenSystem::KillAll(bool complete) {
  int killed = 0;
  const std::size_t count = tweens_.size();
  for (std::size_t i = 0; i < count; ++i) {
    detail::TweenCore* t = tweens_[i].get();
    if (t->Alive() && !t->Nested()) {
      t->Kill(complete);
      ++killed;
    }
  }
  return killed;
}

std::size_t TweenSystem::Count() const {
  return static_cast<std::size_t>(
      std::count_if(tweens_.begin(), tweens_.end(), [](const auto& t) { return t->Alive() && !t->Nested(); }));
}

void TweenSystem::OnPhase(FramePhase phase, float dt) {
  if (phase == FramePhase::PhysicsStep) {
    AdvanceInPhysicsStep(dt);
    return;
  }
  if (phase != FramePhase::Tweens) return;
  const double gameNow = world_->GameTime();
  const double realNow = world_->RealTime();
  const float realDt = world_->UnscaledDeltaTime();
  // Tweens added by callbacks meanwhile wait for the next frame.
  const std::size_t count = tweens_.size();
  for (std::size_t i = 0; i < count; ++i) {
    detail::TweenCore* t = tweens_[i].get();
    if (!t->Alive() || t->Nested() || t->inPhysicsSteps) continue;
    if (t->TargetGone()) {
      // Kept and paused tweens of a destroyed object go too.
      t->Drop();
      continue;
    }
    if (t->unscaled) {
      t->Advance(realDt, realNow);
    } else {
      t->Advance(dt, gameNow);
    }
  }
  std::size_t kept = 0;
  for (std::size_t i = 0; i < tweens_.size(); ++i) {
    auto& t = tweens_[i];
    if (t->Alive() && !t->Nested()) {
      if (kept != i) tweens_[kept] = std::move(t);
      ++kept;
    } else {
      removed_.push_back(std::move(t));
    }
  }
  tweens_.resize(kept);
  // Freed only now that the list is whole again: the captures' destructors
  // may reach the tween system.
  removed_.clear();
}

void TweenSystem::AdvanceInPhysicsStep(float dt) {
  const double now = world_->PhysicsTime();
  const std::size_t count = tweens_.size();
  for (std::size_t i = 0; i < count; ++i) {
    detail::TweenCore* t = tweens_[i].get();
    if (!t->inPhysicsSteps || !t->Alive() || t->Nested()) continue;
    if (t->TargetGone()) {
      t->Drop();
      continue;
    }
    t->Advance(dt, now);
  }
  // The tweens phase drops the finished ones from the list.
}

}  // namespace platform
