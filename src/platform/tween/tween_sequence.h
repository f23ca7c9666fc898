// Sequences: tweens, waits and calls laid out on one timeline and played as
// one tween (with its own loops, delay, callbacks and kill).
//
//   TweenSequence s = Tweens::Sequence();
//   s.Append(Tweens::MoveX(t, 5, 3).SetEase(Ease::Linear))
//    .Append(Tweens::MoveX(t, 0, 3).SetEase(Ease::Linear));
//   s.SetLoops(-1);
//
// Build a sequence in the frame it is made, before it starts. A tween put
// into a sequence belongs to it: the sequence reads its start values when its
// timeline reaches it, and drives it from then on. On each Restart loop the
// timeline goes back to time 0 and replays the same values.
//
// A sequence stops as a whole, silently, as soon as the target of any tween
// inside it is destroyed.
#pragma once

#include <memory>
#include <vector>

#include "platform/tween/tween.h"

namespace platform {
namespace detail {

class SequenceCore final : public TweenCore {
 public:
  SequenceCore() : TweenCore(Ease::Linear) {}

  // `at` seconds from the start of the timeline.
  void Insert(double at, const std::shared_ptr<TweenCore>& tween);
  void InsertCallback(double at, TweenCallback callback);
  void Extend(double seconds);
  double Length() const { return length_; }
  double LastInsertion() const { return lastInsertion_; }
  bool Editable() const { return !started_ && !killed_; }

  bool TargetGone() const override;

 protected:
  void Begin() override;
  void Render(long long cycle, double position, float eased) override;
  void RewindValues() override;

 private:
  struct Item {
    double at = 0;
    std::shared_ptr<TweenCore> tween;  // or, when null, a call
    TweenCallback callback;
  };
  // Runs the timeline from `from` to `to` seconds, either way.
  void Move(double from, double to);
  void RewindItems();

  std::vector<Item> items_;
  // The timeline's length in double, so that the last item ends exactly on
  // it; `duration` carries it rounded for the loop clock.
  double length_ = 0;
  double lastInsertion_ = 0;
  long long lastCycle_ = 0;
  // Timeline position last rendered; -1 before the start, so that calls
  // at time 0 run when the timeline enters it.
  double lastPosition_ = -1;
};

}  // namespace detail

class TweenSequence : public BasicTween<TweenSequence> {
 public:
  TweenSequence() = default;
  // Engine use: the handle of a sequence just made.
  explicit TweenSequence(const std::shared_ptr<detail::SequenceCore>& core) : BasicTween(core), sequence_(core) {}

  // At the end of the timeline.
  TweenSequence& Append(const Tween& tween);
  // At the start of the item appended or inserted last, to play with it.
  TweenSequence& Join(const Tween& tween);
  // At `seconds` from the start of the timeline.
  TweenSequence& Insert(float seconds, const Tween& tween);
  // A wait at the end of the timeline.
  TweenSequence& AppendInterval(float seconds);
  TweenSequence& AppendCallback(TweenCallback callback);
  TweenSequence& InsertCallback(float seconds, TweenCallback callback);

  // The sequence as a plain tween handle, for a tween slot.
  operator Tween() const;  // NOLINT: a sequence is a tween

 private:
  std::shared_ptr<detail::SequenceCore> Editable() const;
  static std::shared_ptr<detail::TweenCore> Insertable(const Tween& tween);

  std::weak_ptr<detail::SequenceCore> sequence_;
};

}  // namespace platform
