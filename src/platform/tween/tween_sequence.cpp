/*
 * Lays out tweens and calls on one timeline and plays it as a single tween. The builder calls add
 * items and stretch the length; once the sequence starts, Begin sorts the items and no more can be
 * added. Each frame the base class turns its clock into a loop number and progress, Render
 * converts these to seconds on the timeline, and Move brings the tweens there and fires the calls
 * passed on the way. The last loop and position carry over between frames, so each run continues
 * where the previous one stopped.
 */
#include "platform/tween/tween_sequence.h"

#include <algorithm>
#include <cassert>

namespace platform {
namespace detail {

// The owners are walked too, because a cycle would make TargetGone recurse without end and leave
// the shared pointers keeping each other alive.
void SequenceCore::Insert(double at, const std::shared_ptr<TweenCore>& tween) {
  for (const TweenCore* o = this; o; o = o->owner_) {
    if (o == tween.get()) {
      assert(false && "a sequence cannot hold itself");
      return;
    }
  }
  if (tween->Endless()) {
    assert(false && "an endless tween cannot play inside a sequence");
    // Where asserts are compiled out the tween plays once; an infinite duration would make the
    // timeline's length infinite.
    tween->SetLoops(1);
  }
  at = std::max(0.0, at);
  tween->owner_ = this;
  items_.push_back({at, tween, {}});
  lastInsertion_ = at;
  // A tween at 2 s with a 0.5 s delay and two loops of 1 s extends the timeline to 4.5 s.
  length_ = std::max(length_, at + tween->delay + tween->TotalDuration());
  duration = static_cast<float>(length_);
}

void SequenceCore::InsertCallback(double at, TweenCallback callback) {
  at = std::max(0.0, at);
  items_.push_back({at, nullptr, std::move(callback)});
  lastInsertion_ = at;
  length_ = std::max(length_, at);
  duration = static_cast<float>(length_);
}

void SequenceCore::Extend(double seconds) {
  length_ += std::max(0.0, seconds);
  duration = static_cast<float>(length_);
}

bool SequenceCore::TargetGone() const {
  if (OwnTargetGone()) return true;
  for (const Item& item : items_) {
    if (item.tween && item.tween->TargetGone()) return true;
  }
  return false;
}

void SequenceCore::Begin() {
  // Items run in time order; items at the same time in the order added.
  std::stable_sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) { return a.at < b.at; });
  // Settings of the inner tweens may have changed after they were added.
  for (const Item& item : items_) {
    // The length only grows here and the other items keep their times, so lengthening a tween
    // makes it overlap what was appended after it.
    if (item.tween) length_ = std::max(length_, item.at + item.tween->delay + item.tween->TotalDuration());
  }
  duration = static_cast<float>(length_);
  lastCycle_ = 0;
  lastPosition_ = -1;
}

void SequenceCore::Render(long long cycle, double position, float eased) {
  const unsigned v = version_;
  // Linear keeps the clock's full precision, so that items meet their times.
  const double progress = ease == Ease::Linear ? position : static_cast<double>(eased);
  const double p = std::clamp(progress, 0.0, 1.0) * length_;
  if (cycle != lastCycle_) {
    // Finish the loop that ended, in its direction, so that its last tweens
    // complete and its last calls run.
    const bool wasBack = loopType == LoopType::Yoyo && lastCycle_ % 2 != 0;
    const double oldEnd = wasBack ? 0.0 : length_;
    Move(lastPosition_, oldEnd);
    if (v != version_) return;
    lastCycle_ = cycle;
    if (loopType == LoopType::Restart) {
      RewindItems();
      lastPosition_ = -1;
    } else {
      // After a turn the next run starts on the turning point, which Move leaves out of its range,
      // so a call placed exactly there does not fire twice.
      lastPosition_ = oldEnd;
    }
  }
  Move(lastPosition_, p);
  // A callback that restarted the sequence has set the position back to -1; storing p over it
  // would skip the calls at time 0.
  if (v == version_) lastPosition_ = p;
}

void SequenceCore::Move(double from, double to) {
  const unsigned v = version_;
  if (to >= from) {
    // Calls fire on (from, to]; tweens are brought to `to`.
    for (std::size_t i = 0; i < items_.size(); ++i) {
      Item& item = items_[i];
      // Relies on the order made by Begin.
      if (item.at > to) break;
      if (item.tween) {
        // A tween past its end is clamped to it and, once written there, returns early, so it does
        // not overwrite a later tween of the same value.
        item.tween->GotoNested(to - item.at, true);
      } else if (item.at > from) {
        Fire(item.callback);
      }
      if (v != version_) return;
    }
  } else {
    // Backward, calls fire on [to, from).
    for (std::size_t i = items_.size(); i-- > 0;) {
      Item& item = items_[i];
      if (item.tween) {
        // No early exit in this direction: a started tween lying after `to` gets a negative time,
        // clamped to 0, and so returns to its start values.
        item.tween->GotoNested(to - item.at, false);
      } else if (item.at >= to && item.at < from) {
        Fire(item.callback);
      }
      if (v != version_) return;
    }
  }
}

void SequenceCore::RewindItems() {
  // Latest first, so that the earliest tween's start value is what stays
  // when several tweens drive the same value.
  for (std::size_t i = items_.size(); i-- > 0;) {
    if (items_[i].tween) items_[i].tween->Rewind();
  }
}

void SequenceCore::RewindValues() {
  RewindItems();
  lastCycle_ = 0;
  lastPosition_ = -1;
}

}  // namespace detail

std::shared_ptr<detail::SequenceCore> TweenSequence::Editable() const {
  auto s = sequence_.lock();
  if (!s || !s->Alive()) return nullptr;
  assert(s->Editable() && "a sequence is built before it starts");
  return s->Editable() ? s : nullptr;
}

std::shared_ptr<detail::TweenCore> TweenSequence::Insertable(const Tween& tween) {
  auto c = tween.Core();
  if (!c) return nullptr;
  assert(!c->Nested() && !c->Started() && "a tween joins one sequence, before it starts");
  if (c->Nested() || c->Started()) return nullptr;
  return c;
}

TweenSequence& TweenSequence::Append(const Tween& tween) {
  auto s = Editable();
  auto c = Insertable(tween);
  if (s && c) s->Insert(s->Length(), c);
  return *this;
}

TweenSequence& TweenSequence::Join(const Tween& tween) {
  auto s = Editable();
  auto c = Insertable(tween);
  // Intervals do not move the last insertion: after a 2 s tween at 0 and a 1 s interval, Join
  // places its tween at 0, while Append would place it at 3.
  if (s && c) s->Insert(s->LastInsertion(), c);
  return *this;
}

TweenSequence& TweenSequence::Insert(float seconds, const Tween& tween) {
  auto s = Editable();
  auto c = Insertable(tween);
  if (s && c) s->Insert(seconds, c);
  return *this;
}

TweenSequence& TweenSequence::AppendInterval(float seconds) {
  if (auto s = Editable()) s->Extend(seconds);
  return *this;
}

TweenSequence& TweenSequence::AppendCallback(TweenCallback callback) {
  if (auto s = Editable()) s->InsertCallback(s->Length(), std::move(callback));
  return *this;
}

TweenSequence& TweenSequence::InsertCallback(float seconds, TweenCallback callback) {
  if (auto s = Editable()) s->InsertCallback(seconds, std::move(callback));
  return *this;
}

TweenSequence::operator Tween() const { return Tween(Live()); }

}  // namespace platform
